#include "people/PatientSearch.h"

#include "db/Database.h"
#include "people/PostalAddress.h"
#include "platform/Prompter.h"
#include "shell/Services.h"

#include <QStringList>

namespace kest::people {

namespace {

const QString ByName = QStringLiteral(" ORDER BY `Surname`, `Forenames`, `Payroll ID`");

db::ResultSet surnameContains(db::Database &db, const QString &text)
{
    // The text is looked for once per distinct surname (a loose scan of the
    // Surname index), then the patients of the surnames found are read by index:
    // far fewer rows than testing every patient.
    return db.query(QStringLiteral("SELECT e.`Payroll ID`, e.`Title`, e.`Forenames`, e.`Surname`, e.`Date of Birth`, "
                                   "e.`Address1` FROM (SELECT `Surname` FROM `Employee Data` "
                                   "WHERE INSTR(`Surname`, ?) <> 0 GROUP BY `Surname`) AS found "
                                   "INNER JOIN `Employee Data` AS e ON e.`Surname` = found.`Surname`")
                        + ByName,
                    {text});
}

db::ResultSet streetContains(db::Database &db, const QString &text)
{
    QStringList tests;
    db::Params params;
    for (const char *column : {"Address1", "Address2", "Address3", "Town", "County", "Post Code"}) {
        tests << QStringLiteral("INSTR(%1, ?) <> 0").arg(db::quoteIdentifier(QString::fromLatin1(column)));
        params.emplace_back(text);
    }
    return db.query(QStringLiteral("SELECT `Payroll ID`, `Title`, `Forenames`, `Surname`, `Date of Birth`, ")
                        + QString::fromLatin1(PostalAddressColumns) + QStringLiteral(" FROM `Employee Data` WHERE ")
                        + tests.join(QStringLiteral(" OR ")) + ByName,
                    params);
}

db::ResultSet accountIs(db::Database &db, const QString &text)
{
    bool isNumber = false;
    const int payrollId = text.toInt(&isNumber);
    if (!isNumber)
        return {};
    return db.query(QStringLiteral("SELECT `Payroll ID`, `Title`, `Forenames`, `Surname`, `Date of Birth`, `Address1` "
                                   "FROM `Employee Data` WHERE `Payroll ID` = ?"),
                    {payrollId});
}

} // namespace

std::optional<std::vector<PersonFound>> findPeople(shell::Services &services, SearchBy by, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("You have not entered anything"), QStringLiteral("Kest Dental"));
        return std::nullopt;
    }
    return findPeople(services.db, by, text);
}

std::vector<PersonFound> findPeople(db::Database &db, SearchBy by, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return {};
    const db::ResultSet rows = by == SearchBy::Surname ? surnameContains(db, wanted)
                               : by == SearchBy::Street ? streetContains(db, wanted)
                                                        : accountIs(db, wanted);
    std::vector<PersonFound> found;
    found.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows) {
        found.push_back({row.int32(u"Payroll ID"), row.text(u"Title"), row.text(u"Forenames"), row.text(u"Surname"),
                         row.date(u"Date of Birth"),
                         by == SearchBy::Street ? PostalAddress::of(row).lines().join(QStringLiteral(", "))
                                                : row.text(u"Address1")});
    }
    return found;
}

std::vector<SurnameEntry> surnamesStartingWith(db::Database &db, const QString &prefix)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Payroll ID`, `Surname`, `Forenames` FROM `Employee Data` "
                       "WHERE `Surname` LIKE ? ESCAPE '!' ORDER BY `Surname`, `Forenames`, `Payroll ID`"),
        {startsWithPattern(prefix)});
    std::vector<SurnameEntry> entries;
    entries.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows)
        entries.push_back({row.int32(u"Payroll ID"), row.text(u"Surname"), row.text(u"Forenames")});
    return entries;
}

QString startsWithPattern(const QString &prefix)
{
    QString pattern;
    pattern.reserve(prefix.size() + 2);
    for (const QChar c : prefix) {
        if (c == u'!' || c == u'%' || c == u'_')
            pattern += u'!';
        pattern += c;
    }
    return pattern + u'%';
}

} // namespace kest::people
