/*
 * Reads the audit trail table: the fixed area names, the distinct users, and a filtered,
 * newest-first list of entries. readAuditTrail builds its WHERE clause only from the filter's set
 * parts, each bound as a parameter.
 */
#include "shell/AuditTrail.h"

#include "db/Database.h"

namespace kest::shell {

const QStringList &auditAreas()
{
    // Built once, on the first call.
    static const QStringList areas{QStringLiteral("Claim"), QStringLiteral("Posting"), QStringLiteral("Note"),
                                   QStringLiteral("Medical history")};
    return areas;
}

QStringList auditUsers(db::Database &db)
{
    QStringList users;
    for (const db::Row row : db.query(u"SELECT DISTINCT `User` FROM `tblAuditTrail` ORDER BY `User`"))
        users << row.text(u"User");
    return users;
}

std::vector<AuditEntry> readAuditTrail(db::Database &db, const AuditFilter &filter, int limit)
{
    // "WHERE 1 = 1" lets every condition be appended as " AND ..." whether or not one came before
    // it.
    QString sql = QStringLiteral("SELECT * FROM `tblAuditTrail` WHERE 1 = 1");
    db::Params params;
    // Keeps the SQL text and the parameters in step: each condition's placeholder gets the value
    // pushed with it, in the same order.
    const auto narrow = [&](const char *condition, db::SqlValue value) {
        sql += QLatin1String(condition);
        params.push_back(std::move(value));
    };
    if (filter.from.isValid())
        narrow(" AND `When` >= ?", filter.from);
    // The end date covers its whole day: a filter to 7 March becomes When < 8 March.
    if (filter.to.isValid())
        narrow(" AND `When` < ?", filter.to.addDays(1));
    if (!filter.area.isEmpty())
        narrow(" AND `Area` = ?", filter.area);
    if (!filter.user.isEmpty())
        narrow(" AND `User` = ?", filter.user);
    if (filter.patient != 0)
        narrow(" AND `Patient` = ?", filter.patient);
    // INSTR finds the text anywhere in the change's wording; case follows the database's
    // comparison rules.
    if (!filter.text.isEmpty())
        narrow(" AND INSTR(`Change`, ?) > 0", filter.text);
    // id breaks ties between entries with the same When; the limit is bound as the last parameter,
    // after all the filter values.
    sql += QStringLiteral(" ORDER BY `When` DESC, `id` DESC LIMIT ?");
    params.push_back(limit);

    std::vector<AuditEntry> entries;
    for (const db::Row row : db.query(sql, params))
        entries.push_back({row.dateTime(u"When"), row.text(u"User"), row.text(u"Workstation"), row.text(u"Area"),
                           row.int32(u"Record"), row.int32(u"Patient"), row.text(u"Change")});
    return entries;
}

} // namespace kest::shell
