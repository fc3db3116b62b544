/*
 * Keeps a patient's sundry sales and their lines in the database, and keeps the account's postings
 * in step with them. startSale creates sales and findSale looks them up. addSundryLine,
 * deleteAllSundryLines and setPackage each change a sale inside one transaction and then call
 * settleSale. settleSale recomputes the sale's total from its lines and adds one posting for
 * whatever the sale's charge now differs from what postedCharge finds already posted. The read
 * functions sum or list lines by sale, course or patient, or sum the sales' charges per course.
 */
#include "accounts/Sundries.h"

#include "accounts/Ledger.h"
#include "accounts/PaymentLists.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"

namespace kest::accounts {

namespace {

const QString SaleDescription = QStringLiteral("Sundry items purchased by patient");
const QString SaleItem = QStringLiteral("Sundry Items Sold to patient ");
// The `Event` value that marks a sale's postings; postedCharge filters on it, so only postings
// written by settleSale count toward what a sale has already posted.
const QString SaleEvent = QStringLiteral("Sold");
const QString LineType = QStringLiteral("Sundry");
constexpr int SoldStatus = 1;

// Maps a `tblsundryhdr` row onto SundrySale; `posting` comes from `transaction_idx`, which
// settleSale fills only while it is still empty.
SundrySale saleFromRow(const db::Row &row)
{
    SundrySale s;
    s.id = row.int32(u"id");
    s.patient = row.int32(u"Patid");
    s.course = row.int32(u"treatmnt_idx");
    s.posting = row.int32(u"transaction_idx");
    s.description = row.text(u"Description");
    s.total = row.money(u"total");
    s.packageTotal = row.money(u"pkg_total");
    s.date = row.date(u"Date");
    s.costPool = row.text(u"CostPool");
    s.package = row.flag(u"ispackage");
    s.dentist = row.int32(u"DentistId");
    return s;
}

// Every line whose `column` equals `value`, in id order; the column name is quoted into the SQL
// text while the value stays a bound parameter.
std::vector<SundryLine> linesWhere(db::Database &db, const QString &column, int value)
{
    std::vector<SundryLine> lines;
    for (const db::Row row : db.query(QStringLiteral("SELECT * FROM `tblSundry_det` WHERE %1 = ? ORDER BY `id`")
                                          .arg(db::quoteIdentifier(column)),
                                      {value}))
        lines.push_back({row.int32(u"id"), row.int32(u"sundry_idx"), row.int32(u"treatmnt_idx"), row.int32(u"patid"),
                         row.text(u"product_code"), row.text(u"product_desc"), row.int32(u"qty"), row.money(u"price"),
                         row.money(u"discount"), row.date(u"Date"), row.text(u"Notes")});
    return lines;
}

// Returns an empty string when the entry may be sold, otherwise the first problem found, in this
// order. For a unit price of 5.00 and a quantity of 2, a discount of 10.00 passes and gives a line
// price of 0.00, while 10.01 is refused.
QString lineProblem(const LineEntry &entry)
{
    if (entry.quantity < 1)
        return QStringLiteral("Quantity: please sell at least one item.");
    if (entry.discount < Money())
        return QStringLiteral("Discount: a discount can not be less than 0.");
    if (entry.discount > entry.product.unitPrice * entry.quantity)
        return QStringLiteral("Discount: a discount can not be more than the price of the items.");
    return {};
}

// Brings the sale's total and postings up to what its lines and package now
// charge: one posting for the difference, if there is one.
void settleSale(db::Database &db, int saleId, const QDate &today, const QString &note)
{
    // The header total is recomputed from the lines first, so charge() below sees the lines as
    // they are now; COALESCE makes it 0 when the sale has no lines left.
    db.exec(u"UPDATE `tblsundryhdr` SET `total` = (SELECT COALESCE(SUM(`price`), 0) FROM `tblSundry_det` "
            u"WHERE `sundry_idx` = ?) WHERE `id` = ?",
            {saleId, saleId});
    const SundrySale sale = *findSale(db, SaleKey::Sale, saleId);
    // Example: lines summing 30.00 with 20.00 already posted give a change of 10.00; as a package
    // at 25.00 the change would be 5.00 instead. A zero change writes nothing.
    const Money change = sale.charge() - postedCharge(db, sale);
    if (change.isZero())
        return;
    Posting posting;
    posting.accountHolder = sale.patient;
    posting.course = sale.course;
    posting.typeRef = sale.id;
    posting.item = SaleItem;
    // Both amounts carry the change negated; postedCharge negates the summed `Cinout` when it
    // reads the postings back.
    posting.patient = -change;
    posting.dentist = -change;
    posting.date = today;
    posting.type = costPoolDescription(db, SundriesPool);
    posting.costPool = SundriesPool;
    posting.dentistId = sale.dentist;
    posting.event = SaleEvent;
    posting.notes = note;
    const int id = addPosting(db, posting);
    // Only rows with no posting yet are stamped: the header keeps the first posting made for the
    // sale, and lines added since the last settle take this one.
    db.exec(u"UPDATE `tblsundryhdr` SET `transaction_idx` = ? WHERE `id` = ? AND `transaction_idx` IS NULL",
            {id, sale.id});
    db.exec(u"UPDATE `tblSundry_det` SET `transaction_idx` = ? WHERE `sundry_idx` = ? AND `transaction_idx` IS NULL",
            {id, sale.id});
}

} // namespace

// Products of the sundry group, ordered by English name, to choose what to sell.
std::vector<Product> sundryProducts(db::Database &db)
{
    std::vector<Product> products;
    for (const db::Row row : db.query(u"SELECT `Product Id`, `Product Name`, `English Name`, `Unit Price` FROM Products "
                                      u"WHERE (Products.`group id`=?) order by Products.`English Name`",
                                      {SundryProductGroup}))
        products.push_back({row.int32(u"Product Id"), row.text(u"Product Name"), row.text(u"English Name"),
                            row.money(u"Unit Price")});
    return products;
}

std::optional<SundrySale> findSale(db::Database &db, SaleKey key, int value)
{
    // Indexed by SaleKey, so this order must match the enum's: Patient, Course, Posting, Sale.
    static const QString columns[] = {QStringLiteral("Patid"), QStringLiteral("treatmnt_idx"),
                                      QStringLiteral("transaction_idx"), QStringLiteral("id")};
    // Only the newest match is returned: when a patient or course has several sales, the highest
    // id wins.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT * FROM `tblsundryhdr` WHERE %1 = ? ORDER BY `id` DESC LIMIT 1")
            .arg(db::quoteIdentifier(columns[int(key)])),
        {value});
    if (rows.isEmpty())
        return std::nullopt;
    return saleFromRow(rows.first());
}

SundrySale startSale(db::Database &db, const NewSale &sale)
{
    // A new sale starts with a zero total, a zero package price and not as a package; course and
    // dentist go through idOrNull, since 0 means none in NewSale.
    db.exec(u"INSERT INTO `tblsundryhdr` (`Patid`, `treatmnt_idx`, `Description`, `total`, `pkg_total`, `Date`, "
            u"`CostPool`, `ispackage`, `DentistId`) VALUES (?, ?, ?, 0, 0, ?, ?, 0, ?)",
            {sale.patient, db::SqlValue::idOrNull(sale.course), SaleDescription, sale.date, SundriesPool, db::SqlValue::idOrNull(sale.dentist)});
    // Reads the row back by its new id, so the caller gets the values as stored.
    return *findSale(db, SaleKey::Sale, int(db.lastInsertId()));
}

std::optional<int> addSundryLine(db::Database &db, platform::Prompter &prompter, const SundrySale &sale,
                                 const LineEntry &entry, const QDateTime &now)
{
    // Checked before the transaction opens, so a refused entry writes nothing.
    if (const QString problem = lineProblem(entry); !problem.isEmpty()) {
        prompter.inform(problem, SundryTitle, platform::PromptIcon::Warning);
        return std::nullopt;
    }
    // Example: 3 items at 4.00 less a 2.00 discount stores 10.00 as the line's price.
    const Money price = entry.product.unitPrice * entry.quantity - entry.discount;
    db::Transaction transaction(db);
    db.exec(u"INSERT INTO `tblSundry_det` (`sundry_idx`, `treatmnt_idx`, `patid`, `product_code`, `product_desc`, "
            u"`qty`, `price`, `Type`, `status`, `Date`, `CostPool`, `Notes`, `theDateCreated`, `DentistId`, `discount`) "
            u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {sale.id, db::SqlValue::idOrNull(sale.course), sale.patient, entry.product.code, entry.product.name, entry.quantity,
             price, LineType, SoldStatus, now.date(), SundriesPool, db::SqlValue::textOrNull(entry.notes), now,
             db::SqlValue::idOrNull(sale.dentist), entry.discount});
    // Taken before settleSale, whose posting insert would change lastInsertId.
    const int line = int(db.lastInsertId());
    settleSale(db, sale.id, now.date(),
               QStringLiteral("%1 x %2 added to sale %3").arg(entry.quantity).arg(entry.product.name).arg(sale.id));
    // The line and its posting are committed together.
    transaction.commit();
    return line;
}

bool deleteAllSundryLines(db::Database &db, platform::Prompter &prompter, const SundrySale &sale, const QDate &today)
{
    // A No leaves the sale untouched and returns false.
    if (!prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), SundryTitle))
        return false;
    db::Transaction transaction(db);
    db.exec(u"Delete From tblSundry_det where sundry_idx = ?", {sale.id});
    // With no lines left the total drops to 0, so the posting reverses what was posted. A package
    // sale is the exception: its charge stays at its package price.
    settleSale(db, sale.id, today, QStringLiteral("All items of sale %1 deleted").arg(sale.id));
    transaction.commit();
    return true;
}

void setPackage(db::Database &db, const SundrySale &sale, bool package, Money packageTotal, const QDate &today)
{
    db::Transaction transaction(db);
    // The package price is stored even when package is false; charge() then ignores it and uses
    // the lines' total.
    db.exec(u"UPDATE `tblsundryhdr` SET `ispackage` = ?, `pkg_total` = ? WHERE `id` = ?",
            {db::SqlValue::flag(package), packageTotal, sale.id});
    settleSale(db, sale.id, today,
               package ? QStringLiteral("Sale %1 sold as a package for %2").arg(sale.id).arg(packageTotal.toDisplay())
                       : QStringLiteral("Sale %1 no longer a package").arg(sale.id));
    transaction.commit();
}

Money saleTotal(db::Database &db, int sale)
{
    // Sums the line prices directly rather than reading the header's `total`.
    return db.query(u"SELECT SUM(`price`) AS total FROM `tblSundry_det` WHERE `sundry_idx` = ?", {sale})
        .first()
        .money(u"total");
}

Money patientSundryTotal(db::Database &db, int patient)
{
    // Spans every sale of the patient, whatever the course.
    return db.query(u"SELECT SUM(`price`) AS total FROM `tblSundry_det` WHERE `patid` = ?", {patient})
        .first()
        .money(u"total");
}

std::vector<SundryLine> saleLines(db::Database &db, int sale)
{
    return linesWhere(db, QStringLiteral("sundry_idx"), sale);
}

std::vector<SundryLine> courseLines(db::Database &db, int course)
{
    return linesWhere(db, QStringLiteral("treatmnt_idx"), course);
}

std::vector<SundryLine> patientLines(db::Database &db, int patient)
{
    return linesWhere(db, QStringLiteral("patid"), patient);
}

Money courseSundryCharge(db::Database &db, int course)
{
    // Per sale, the package price when the sale is flagged as a package, otherwise the lines'
    // total; null columns count as 0.
    return db.query(u"SELECT SUM(IF(COALESCE(`ispackage`, 0) <> 0, COALESCE(`pkg_total`, 0), COALESCE(`total`, 0))) "
                    u"AS charge FROM `tblsundryhdr` WHERE `treatmnt_idx` = ?",
                    {course})
        .first()
        .money(u"charge");
}

Money postedCharge(db::Database &db, const SundrySale &sale)
{
    // Counts only the sale's own postings: the same account holder, the sale's id as `TypeRef`,
    // the sundries pool and the Sold event.
    return -db.query(u"SELECT SUM(COALESCE(`Cinout`, 0)) AS posted FROM `Transaction` WHERE `AccountHolder` = ? "
                     u"AND `TypeRef` = ? AND `CostPool` = ? AND `Event` = ?",
                     {sale.patient, sale.id, SundriesPool, SaleEvent})
                .first()
                .money(u"posted");
}

} // namespace kest::accounts
