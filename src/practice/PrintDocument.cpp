/*
 * Builds the practice's letterhead from its row of `Employee Data`, collecting the name and
 * address columns into non-empty parts and trimming the contact fields.
 */
#include "practice/PrintDocument.h"

#include "core/TextParts.h"
#include "db/Database.h"

namespace kest::practice {

namespace {

QStringList nonEmpty(const db::Row &row, std::initializer_list<const char *> columns, const QString &separator = {})
{
    QStringList parts;
    for (const char *column : columns)
        parts << row.text(QString::fromLatin1(column));
    // Without a separator the columns stay separate lines for nonEmptyParts; with one they become
    // a single joined string, which practiceLetterhead takes with value(0).
    return separator.isEmpty() ? nonEmptyParts(parts) : QStringList{joinNonEmpty(parts, separator)};
}

} // namespace

Letterhead practiceLetterhead(db::Database &db)
{
    // When several rows have `Type` Practice, the one with the lowest `Payroll ID` is used.
    const db::ResultSet rows =
        db.query(u"SELECT * FROM `Employee Data` WHERE `Type` = 'Practice' ORDER BY `Payroll ID` LIMIT 1");
    if (rows.isEmpty())
        return {};
    const db::Row row = rows.first();
    Letterhead head;
    head.name = nonEmpty(row, {"Title", "Forenames", "Surname"}, QStringLiteral(" ")).value(0);
    head.address = nonEmpty(row, {"Address1", "Address2", "Address3", "Town", "County", "Post Code"});
    head.telephone = row.text(u"Telephone No").trimmed();
    head.fax = row.text(u"Fax").trimmed();
    head.email = row.text(u"E-Mail").trimmed();
    return head;
}

} // namespace kest::practice
