/*
 * Rebuilds a course's print rows and the totals printed with them. Short descriptions missing on
 * the course's items are first filled from the fee scale. The items are then staged in
 * `tblcourseestimatesprint2`, one row per code or per planned item, with the clinical data set's
 * codes removed. The staged rows are read back as numbered `PrintRow`s, wrapped in NHS and private
 * sections for that layout, and written to `tblCourseEstimatesPrint` in `ct2` order. The answered
 * rows are what that table holds afterwards. All table work runs in one transaction, after the
 * course's header row is locked.
 */
#include "estimates/PrintRows.h"

#include "chart/FeeScales.h"
#include "chart/ToothNotation.h"
#include "chart/TreatmentItems.h"
#include "claims/Charges.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "practice/Services.h"

namespace kest::estimates {

namespace {

// The clinical data set's codes are part of the claim, never of the patient's bill.
const QString ClinicalDataCodes = QStringLiteral("'9320', '9321', '9322', '9323', '9324', '9325'");
// The `Cat Code` of fee scale entries whose items show their quantity in brackets after the
// description.
const QString QuantityCategory = QStringLiteral("B");
// Planned and completed treatment; the clinical data set's rows have no state.
const QString OrdinaryItems = chart::itemFilter(false) + QStringLiteral(" AND Status IN (1, 2)");

// What each staged row is built from: the course's items by code, or its planned items one by one.
QString stagedItems(ItemSource source)
{
    // One row per code and type. Fees and charges are summed with Null as 0 and quantities with
    // Null as 1. The distinct two-character tooth prefixes are joined by spaces in sorted order.
    // For example, code items on "36P" and "46" at 10 each stage as one row of 20 with Tooth "36
    // 46". The literals fill `ct`, `ct2`, `DenFees` and `PatChg`, which are not used before
    // layout.
    if (source == ItemSource::Course)
        return QStringLiteral("TreatmentCode, DummyIndex, SUM(IFNULL(`Patient Charges`, 0)), SUM(IFNULL(`Dentist Fee`, 0)), "
                              "MAX(`Short Msg`), Type, SUM(IFNULL(TeethNotationCount, 0)), '1', 1, "
                              "GROUP_CONCAT(DISTINCT LEFT(Tooth, 2) ORDER BY LEFT(Tooth, 2) SEPARATOR ' '), '1', '1', "
                              "SUM(IFNULL(qty, 1)) FROM TreatmentNew WHERE DummyIndex = ? AND ")
            + OrdinaryItems + QStringLiteral(" GROUP BY TreatmentCode, Type");
    // One row per planned item that is not processed, ungrouped, with the same Null defaults as
    // the course query.
    return QStringLiteral("TreatmentCode, DummyIndex, IFNULL(`Patient Charges`, 0), IFNULL(`Dentist Fee`, 0), "
                          "`Short Msg`, Type, IFNULL(TeethNotationCount, 0), '1', 1, LEFT(Tooth, 2), '1', '1', "
                          "IFNULL(qty, 1) FROM TreatmentNew WHERE DummyIndex = ? AND Status = 1 AND Processed = 0 AND ")
        + OrdinaryItems;
}

// Fills only Null `Short Msg` values, in both treatment tables and for this course only, by
// matching the code in `FeeScales`. It runs before staging so that the staged `ShortCode` picks
// them up. Codes with no fee scale entry stay Null, and `stagedRows` then shows the code instead.
void fillShortDescriptions(db::Database &db, int course)
{
    for (const char *table : {"Treatment", "TreatmentNew"})
        db.exec(QStringLiteral("UPDATE %1 INNER JOIN FeeScales ON %1.TreatmentCode = FeeScales.Code "
                               "SET %1.`Short Msg` = FeeScales.ShortCode "
                               "WHERE %1.`Short Msg` IS NULL AND %1.DummyIndex = ?")
                    .arg(db::quoteIdentifier(QLatin1String(table))),
                {course});
}

void stageRows(db::Database &db, int course, ItemSource source)
{
    // Clears the course's earlier staged rows, so a second print does not add to them.
    db.exec(u"DELETE FROM `tblcourseestimatesprint2` WHERE `DummyIndex` = ?", {course});
    db.exec(QStringLiteral("INSERT INTO `tblcourseestimatesprint2` (TreatmentCode, DummyIndex, `Patient Charges`, "
                           "`Dentist Fee`, ShortCode, Type, theTstCount, ct, ct2, Tooth, DenFees, PatChg, Qty) SELECT ")
                + stagedItems(source),
            {course});
    // Removing these codes after the insert keeps them off the print-out whichever source staged
    // the rows.
    db.exec(QStringLiteral("DELETE FROM `tblcourseestimatesprint2` WHERE DummyIndex = ? AND TreatmentCode IN (%1)")
                .arg(ClinicalDataCodes),
            {course});
}

// The staged rows as items, in `Type` order, numbered.
std::vector<PrintRow> stagedRows(db::Database &db, int course)
{
    // `byQuantity` is worked out per row from the fee scale. Ordering by `Type` puts the NHS "0"
    // rows before the private "1" rows.
    const db::ResultSet rows = db.query(
        u"SELECT p.TreatmentCode, p.`Patient Charges`, p.`Dentist Fee`, p.ShortCode, p.Type, p.Tooth, p.Qty, "
        u"EXISTS (SELECT 1 FROM FeeScales f WHERE f.Code = p.TreatmentCode AND f.`Cat Code` = ?) AS byQuantity "
        u"FROM `tblcourseestimatesprint2` p WHERE p.DummyIndex = ? ORDER BY p.Type, p.TreatmentCode, p.Tooth",
        {QuantityCategory, course});
    std::vector<PrintRow> items;
    for (const db::Row row : rows) {
        PrintRow item;
        item.kind = row.text(u"Type").trimmed();
        // Staged rows whose trimmed `Type` is neither "0" nor "1" are dropped and take no number.
        if (!item.isItem())
            continue;
        item.code = row.text(u"TreatmentCode");
        item.patientCharge = row.money(u"Patient Charges");
        item.dentistFee = row.money(u"Dentist Fee");
        item.quantity = row.int32(u"Qty");
        item.description = row.text(u"ShortCode").trimmed();
        if (item.description.isEmpty())
            item.description = item.code;
        // For example, a counted item with quantity 3 reads "description (3)".
        if (row.flag(u"byQuantity"))
            item.description += QStringLiteral(" (%1)").arg(item.quantity);
        item.teeth = teethList(row.text(u"Tooth").split(QLatin1Char(' '), Qt::SkipEmptyParts));
        item.feeText = item.dentistFee.toDisplay();
        item.chargeText = item.patientCharge.toDisplay();
        // Numbers run from 1 in read order, counting only the rows kept.
        item.number = QString::number(items.size() + 1);
        items.push_back(item);
    }
    return items;
}

// What the planned items come to.
CourseTotals plannedTotals(const std::vector<PrintRow> &items)
{
    // Each staged row goes to `CourseTotals::add`, flagged as NHS by its `Type` of "0".
    CourseTotals totals;
    for (const PrintRow &item : items)
        totals.add(item.kind == NhsItemType, item.dentistFee, item.patientCharge);
    return totals;
}

// When the course or its claim form cannot be found, it loads the course's fee scale and answers
// zero totals. Otherwise the claim's NHS and private totals come from `workOutFormCharges`, run
// with quiet cap warnings.
CourseTotals courseTotals(const practice::Services &services, int course)
{
    const std::optional<claims::Course> found = claims::findCourse(services.db, course);
    const std::optional<claims::ClaimForm> form =
        found ? claims::loadClaimFormById(services.db, found->formId) : std::nullopt;
    if (!form) {
        chart::loadCourseFeeScale(services, course);
        return {};
    }
    const claims::CourseTotals totals =
        claims::workOutFormCharges(services, *form, course, claims::CapWarnings::Quiet).charges.totals;
    return {{totals.nhsDentistFee, totals.nhsPatientCharge}, {totals.privateDentistFee, totals.privatePatientCharge}};
}

// A non-item row: only its kind, description and charge text are set, and the amount goes in the
// charge column.
PrintRow layoutRow(const QString &kind, const QString &description, const QString &amount = {})
{
    PrintRow row;
    row.kind = kind;
    row.description = description;
    row.chargeText = amount;
    return row;
}

// The NHS-and-private print-out: each part under its heading, closed by its sub-total and a space.
std::vector<PrintRow> withSections(const std::vector<PrintRow> &items, const CourseTotals &totals)
{
    std::vector<PrintRow> rows;
    // Each section is its heading, then the items of that type in their incoming order, then a
    // sub-total of the patient charges and a space row carrying the underline.
    const auto section = [&](const QString &type, const QString &heading, const QString &headingText,
                             const QString &subTotal, const Totals &sum, const QString &space,
                             const QString &underline) {
        rows.push_back(layoutRow(heading, headingText));
        for (const PrintRow &item : items)
            if (item.kind == type)
                rows.push_back(item);
        rows.push_back(layoutRow(subTotal, QStringLiteral("Sub Total"), sum.patientCharge.toDisplay()));
        rows.push_back(layoutRow(space, {}, underline));
    };
    // Both sections are added even when one has no items, so the print-out always shows both
    // headings.
    section(NhsItemType, NhsHeadingRow, QStringLiteral("NHS"), NhsSubTotalRow, totals.nhs, NhsSpaceRow,
            QStringLiteral("______________"));
    section(PrivateItemType, PrivateHeadingRow, QStringLiteral("Private Treatment"), PrivateSubTotalRow,
            totals.privateTreatment, PrivateSpaceRow, QStringLiteral("________________"));
    return rows;
}

void writeRows(db::Database &db, int course, std::vector<PrintRow> &rows)
{
    // Replaces the course's earlier rows. `ct2` is numbered from 1 in vector order and written
    // back into each row.
    db.exec(u"DELETE FROM `tblCourseEstimatesPrint` WHERE `DummyIndex` = ?", {course});
    int order = 0;
    for (PrintRow &row : rows) {
        row.order = ++order;
        // The quantity fills `TeethNotationCount`, `theTstCount` and the text `Qty`. `readRows`
        // takes it back from `theTstCount`.
        db.exec(u"INSERT INTO `tblCourseEstimatesPrint` (TreatmentCode, DummyIndex, `Patient Charges`, "
                u"TeethNotationCount, `Dentist Fee`, ShortCode, Type, theTstCount, ct, ct2, Tooth, DenFees, PatChg, "
                u"Qty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {db::SqlValue::textOrNull(row.code), course, row.patientCharge, row.quantity, row.dentistFee,
                 row.description, row.kind, row.quantity, row.number, row.order, row.teeth, row.feeText,
                 row.chargeText, QString::number(row.quantity)});
    }
}

std::vector<PrintRow> readRows(db::Database &db, int course)
{
    std::vector<PrintRow> rows;
    // Reads in `ct2` order, so the rows come back in the order `writeRows` numbered them.
    for (const db::Row row : db.query(u"SELECT * FROM `tblCourseEstimatesPrint` WHERE `DummyIndex` = ? ORDER BY ct2",
                                      {course})) {
        PrintRow read;
        read.kind = row.text(u"Type");
        read.number = row.text(u"ct");
        read.order = row.int32(u"ct2");
        read.code = row.text(u"TreatmentCode");
        read.description = row.text(u"ShortCode");
        read.teeth = row.text(u"Tooth");
        read.dentistFee = row.money(u"Dentist Fee");
        read.patientCharge = row.money(u"Patient Charges");
        read.quantity = row.int32(u"theTstCount");
        read.feeText = row.text(u"DenFees");
        read.chargeText = row.text(u"PatChg");
        rows.push_back(read);
    }
    return rows;
}

// "36" -> "LL6", the deciduous "75" -> "LLE".
QString toothName(const QString &number)
{
    const QString designation = chart::designationFromToothNumber(number);
    // A position counts as deciduous when its number has a designation and a first digit of 5 or
    // more. The first two characters of the designation are kept, and the rest becomes a letter.
    // Entries with no designation give an empty name.
    const bool deciduous = !designation.isEmpty() && number.trimmed().at(0) >= u'5';
    return deciduous ? designation.left(2) + chart::deciduousLetterFor(designation.mid(2)) : designation;
}

} // namespace

Layout layoutOf(db::Database &db, int course, bool privateCourse)
{
    // When the course is not found, a private course prints as private.
    if (privateCourse) {
        const std::optional<claims::Course> found = claims::findCourse(db, course);
        return found && people::carePlanOf(db, found->patientNo) != 0 ? Layout::CarePlan : Layout::Private;
    }
    // Counts only ordinary planned or completed items of private type. A single one is enough to
    // give the course sections.
    const qint64 privateItems = db.scalarInteger(
        QStringLiteral("SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND Type = ? AND ") + OrdinaryItems,
        {course, PrivateItemType});
    return privateItems > 0 ? Layout::NhsAndPrivate : Layout::Nhs;
}

QString teethList(const QStringList &toothNumbers)
{
    QStringList names;
    for (const QString &number : toothNumbers)
        if (const QString name = toothName(number); !name.isEmpty() && !names.contains(name))
            names << name;
    return names.join(QStringLiteral(", "));
}

PrintRows rebuildPrintRows(const practice::Services &services, int course, ItemSource source, Layout layout)
{
    db::Database &db = services.db;
    // The working fee scale is built before the transaction: its table is the connection's own.
    CourseTotals totals = source == ItemSource::Course ? courseTotals(services, course) : CourseTotals{};
    // The estimate screen's totals come from the staged rows below, so only the fee scale is
    // loaded here.
    if (source == ItemSource::PlannedItems)
        chart::loadCourseFeeScale(services, course);

    // Read committed takes no gap locks: prints of other courses never wait for this one.
    if (db.transactionDepth() == 0)
        db.exec(u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
    db::Transaction transaction(db);
    // A second print of the same course waits here until the first has read its rows.
    db.query(u"SELECT `id` FROM `Treatment Header` WHERE `id` = ? FOR UPDATE", {course});
    // Short descriptions are filled before staging, since staging copies `Short Msg`.
    fillShortDescriptions(db, course);
    stageRows(db, course, source);
    std::vector<PrintRow> rows = stagedRows(db, course);
    if (source == ItemSource::PlannedItems)
        totals = plannedTotals(rows);
    // Only the NHS-and-private layout gets headings and sub-totals. The other layouts print the
    // numbered items alone.
    if (layout == Layout::NhsAndPrivate)
        rows = withSections(rows, totals);
    writeRows(db, course, rows);
    // The rows are read back before commit, inside the same lock. The totals are the ones worked
    // out above.
    PrintRows printed{readRows(db, course), totals};
    transaction.commit();
    return printed;
}

} // namespace kest::estimates
