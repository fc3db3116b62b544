/*
 * Reads and writes the `Transaction` table as the patient's account. Every row read goes through
 * postingFromRow, and every sum through balanceFromRow over the shared select list. Each sum and
 * filter wraps the amounts in COALESCE, so a Null side counts as 0; zeroNullAmounts rewrites such
 * Nulls in the table itself. addPosting is the only insert, and it passes ids, dates and texts
 * through the SqlValue OrNull helpers. courseBalance matches course 0 against a Null `Ref`.
 * accountNames reads `Employee Data` rather than the ledger.
 */
#include "accounts/Ledger.h"

#include "db/Database.h"

#include <QStringList>

namespace kest::accounts {

namespace {

// Other programs of the practice may leave an amount Null: it counts as 0.
const QString PatientAmount = QStringLiteral("COALESCE(`Cinout`, 0)");
// Both sides are wrapped the same way, so a row with one Null side still counts in the filters and
// sums below.
const QString DentistAmount = QStringLiteral("COALESCE(`DCinout`, 0)");

// The width of `Item`: descriptions built from others are cut to it.
constexpr int ItemWidth = 255;

Posting postingFromRow(const db::Row &row)
{
    Posting p;
    p.id = row.int32(u"id");
    p.accountHolder = row.int32(u"AccountHolder");
    p.course = row.int32(u"Ref");
    p.typeRef = row.int32(u"TypeRef");
    p.item = row.text(u"Item");
    p.patient = row.money(u"Cinout");
    p.dentist = row.money(u"DCinout");
    p.date = row.date(u"Date");
    p.type = row.text(u"Type");
    p.costPool = row.text(u"CostPool");
    p.dentistId = row.int32(u"DentistId");
    p.paymentMethod = row.text(u"Payment Method");
    p.event = row.text(u"Event");
    p.notes = row.text(u"Notes");
    return p;
}

Balance balanceFromRow(const db::Row &row)
{
    return {row.money(u"Patient"), row.money(u"Dentist")};
}

// One select list serves every balance query, so balanceFromRow can always read the `Patient` and
// `Dentist` aliases.
QString sums()
{
    return QStringLiteral("SUM(%1) AS Patient, SUM(%2) AS Dentist").arg(PatientAmount, DentistAmount);
}

// Joins title, forenames and surname with single spaces and drops blank parts, so a row with only
// a surname gives just that surname. The prefix "d" reads the dentist's aliased columns dTitle,
// dForenames and dSurname.
QString personName(const db::Row &row, const QString &prefix)
{
    QStringList parts;
    for (const char *column : {"Title", "Forenames", "Surname"})
        if (const QString part = row.text(prefix + QLatin1String(column)).trimmed(); !part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString referenceText(int id)
{
    return id ? QString::number(id) : QString();
}

int addPosting(db::Database &db, const Posting &p)
{
    // The item is cut to ItemWidth (255) characters. Course, record and dentist ids go through
    // idOrNull, and the date and texts through their own OrNull helpers.
    db.exec(u"INSERT INTO `Transaction` (`AccountHolder`, `Ref`, `TypeRef`, `Item`, `Cinout`, `DCinout`, `Date`, "
            u"`Type`, `CostPool`, `DentistId`, `Payment Method`, `Event`, `Notes`) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {p.accountHolder, db::SqlValue::idOrNull(p.course), db::SqlValue::idOrNull(p.typeRef), p.item.left(ItemWidth), p.patient, p.dentist,
             db::SqlValue::dateOrNull(p.date), db::SqlValue::textOrNull(p.type),
             db::SqlValue::textOrNull(p.costPool), db::SqlValue::idOrNull(p.dentistId), db::SqlValue::textOrNull(p.paymentMethod),
             db::SqlValue::textOrNull(p.event), db::SqlValue::textOrNull(p.notes)});
    return int(db.lastInsertId());
}

std::optional<Posting> findPosting(db::Database &db, int id)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM `Transaction` WHERE `id` = ?", {id});
    if (rows.isEmpty())
        return std::nullopt;
    return postingFromRow(rows.first());
}

std::vector<Posting> postingsOf(db::Database &db, int patient)
{
    std::vector<Posting> postings;
    // Leaves out rows whose two sides are both 0. `id` orders postings of the same date, so the
    // list keeps a stable order.
    const QString sql = QStringLiteral("SELECT * FROM `Transaction` WHERE `AccountHolder` = ? AND (%1 <> 0 OR %2 <> 0) "
                                       "ORDER BY `Date`, `id`")
                            .arg(PatientAmount, DentistAmount);
    for (const db::Row row : db.query(sql, {patient}))
        postings.push_back(postingFromRow(row));
    return postings;
}

std::vector<CourseBalance> courseBalances(db::Database &db, int patient)
{
    // Groups by course and originating record. HAVING drops a group only when both sides sum to 0.
    // Example: -40/-40 and +40/+40 in one group is dropped, but -40/-40 and +40/+35 stays with 0
    // and -5.
    const QString sql = QStringLiteral("SELECT `AccountHolder`, `Ref`, `TypeRef`, %1 FROM `Transaction` "
                                       "WHERE `AccountHolder` = ? GROUP BY `AccountHolder`, `Ref`, `TypeRef` "
                                       "HAVING SUM(%2) <> 0 OR SUM(%3) <> 0 ORDER BY `Ref`, `TypeRef`")
                            .arg(sums(), PatientAmount, DentistAmount);
    std::vector<CourseBalance> balances;
    for (const db::Row row : db.query(sql, {patient}))
        balances.push_back({row.int32(u"AccountHolder"), row.int32(u"Ref"), row.int32(u"TypeRef"), balanceFromRow(row)});
    return balances;
}

Balance accountBalance(db::Database &db, int patient)
{
    // An aggregate without GROUP BY answers one row even for a patient with no postings, so
    // first() has a row to read.
    return balanceFromRow(
        db.query(QStringLiteral("SELECT %1 FROM `Transaction` WHERE `AccountHolder` = ?").arg(sums()), {patient})
            .first());
}

// Adds in memory what the SUM queries add in SQL, so totals built from postingsOf match the listed
// rows.
Balance balanceOf(const std::vector<Posting> &postings)
{
    Balance total;
    for (const Posting &p : postings) {
        total.patient += p.patient;
        total.dentist += p.dentist;
    }
    return total;
}

Balance courseBalance(db::Database &db, int patient, int course)
{
    const QString sql = QStringLiteral("SELECT %1 FROM `Transaction` WHERE `AccountHolder` = ? AND %2").arg(sums());
    // A course of 0 stands for none, so it matches postings whose `Ref` is Null rather than
    // comparing with 0.
    return balanceFromRow(course ? db.query(sql.arg(QStringLiteral("`Ref` = ?")), {patient, course}).first()
                                 : db.query(sql.arg(QStringLiteral("`Ref` IS NULL")), {patient}).first());
}

Balance coursePoolBalance(db::Database &db, int patient, int course, const QString &costPool)
{
    return balanceFromRow(
        db.query(QStringLiteral("SELECT %1 FROM `Transaction` WHERE `AccountHolder` = ? AND `Ref` = ? AND `CostPool` = ?")
                     .arg(sums()),
                 {patient, course, costPool})
            .first());
}

int dentistOfCourse(db::Database &db, int course)
{
    // Takes the earliest posting of the course, by id, that names a dentist.
    return int(db.scalarInteger(u"SELECT `DentistId` FROM `Transaction` WHERE `Ref` = ? AND `DentistId` IS NOT NULL "
                                u"ORDER BY `id` LIMIT 1",
                                {course}));
}

void zeroNullAmounts(db::Database &db)
{
    // Each Null amount on its own: the other side of the posting keeps its amount.
    db.exec(u"UPDATE `Transaction` SET `Cinout` = COALESCE(`Cinout`, 0), `DCinout` = COALESCE(`DCinout`, 0) "
            u"WHERE `Cinout` IS NULL OR `DCinout` IS NULL");
}

AccountNames accountNames(db::Database &db, int patient)
{
    // The LEFT JOIN keeps the patient when `TheDentist` names no employee; the d columns are then
    // Null and the dentist name comes out empty.
    const db::ResultSet rows = db.query(
        u"SELECT p.`Title`, p.`Forenames`, p.`Surname`, d.`Title` AS dTitle, d.`Forenames` AS dForenames, "
        u"d.`Surname` AS dSurname FROM `Employee Data` p LEFT JOIN `Employee Data` d ON d.`Payroll ID` = p.`TheDentist` "
        u"WHERE p.`Payroll ID` = ?",
        {patient});
    // No patient row gives default names with found left false.
    if (rows.isEmpty())
        return {};
    const db::Row row = rows.first();
    return {personName(row, {}), personName(row, QStringLiteral("d")), true};
}

} // namespace kest::accounts
