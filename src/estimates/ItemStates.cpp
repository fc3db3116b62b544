/*
 * Sorts a course's treatment rows into planned NHS, planned private, completed and billed lists by
 * their Status and Processed columns, and moves single rows between states with guarded updates.
 * completeItem takes a row from Status 1 to 2 while Processed is 0. toggleBillingMark flips
 * Processed between 0 and 1 on Status 2 rows, and billing sets 2. zeroNullStates should run first:
 * SQL comparisons such as Status = 1 never match NULL.
 */
#include "estimates/ItemStates.h"

#include "chart/TreatmentItems.h"
#include "db/Database.h"

#include <algorithm>

namespace kest::estimates {

bool EstimateLists::anyUnpriced() const
{
    // Rows that fit none of the four lists are not checked.
    for (const std::vector<EstimateItem> *list : {&plannedNhs, &plannedPrivate, &completed, &billed})
        if (std::any_of(list->begin(), list->end(), [](const EstimateItem &item) { return !item.priced; }))
            return true;
    return false;
}

void zeroNullStates(db::Database &db, int course)
{
    db.exec(u"UPDATE TreatmentNew SET Status = 0 WHERE Status IS NULL AND DummyIndex = ?", {course});
    db.exec(u"UPDATE TreatmentNew SET Processed = 0 WHERE Processed IS NULL AND DummyIndex = ?", {course});
}

EstimateLists estimateLists(db::Database &db, int course)
{
    // The ORDER BY fixes the order within each list: by type, code, tooth, then id.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT id, TreatmentCode, Tooth, `Short Msg`, Type, `Dentist Fee`, `Patient Charges`, Status, "
                       "Processed FROM TreatmentNew WHERE DummyIndex = ? AND %1 ORDER BY Type, TreatmentCode, Tooth, id")
            .arg(chart::itemFilter(false)),
        {course});
    EstimateLists lists;
    for (const db::Row row : rows) {
        EstimateItem item;
        item.id = row.int32(u"id");
        item.code = row.text(u"TreatmentCode");
        item.tooth = row.text(u"Tooth");
        item.description = row.text(u"Short Msg").trimmed();
        // An empty short message falls back to the treatment code.
        if (item.description.isEmpty())
            item.description = item.code;
        item.type = row.text(u"Type").trimmed();
        item.dentistFee = row.money(u"Dentist Fee");
        item.patientCharge = row.money(u"Patient Charges");
        // Unpriced when either money column is NULL, even if the other holds a value.
        item.priced = !row.isNull(u"Dentist Fee") && !row.isNull(u"Patient Charges");
        item.status = row.int32(u"Status");
        item.processed = row.int32(u"Processed");
        // Planned rows are split by isNhs only when not billed. Completed and billed rows go to
        // billed, and every other completed row, marked or not, goes to completed; any other
        // combination is dropped.
        if (item.status == PlannedStatus && item.processed == NotBilled)
            (item.isNhs() ? lists.plannedNhs : lists.plannedPrivate).push_back(item);
        else if (item.status == CompletedStatus && item.processed == Billed)
            lists.billed.push_back(item);
        else if (item.status == CompletedStatus)
            lists.completed.push_back(item);
    }
    return lists;
}

// Plain sums of both columns, unlike CourseTotals::add, which uses bands for NHS items.
Totals sumOf(const std::vector<EstimateItem> &items)
{
    Totals totals;
    for (const EstimateItem &item : items) {
        totals.dentistFee += item.dentistFee;
        totals.patientCharge += item.patientCharge;
    }
    return totals;
}

void CourseTotals::add(bool nhsItem, const Money &dentistFee, const Money &patientCharge)
{
    // NHS items are charged by band, so each column keeps its highest value: charges of 26.80 and
    // 73.50 give 73.50. Private items add, so 40.00 and 60.00 give 100.00. Fee and charge are
    // maxed separately and may come from different items.
    if (nhsItem) {
        nhs.dentistFee = std::max(nhs.dentistFee, dentistFee);
        nhs.patientCharge = std::max(nhs.patientCharge, patientCharge);
    } else {
        privateTreatment.dentistFee += dentistFee;
        privateTreatment.patientCharge += patientCharge;
    }
}

CourseTotals markedTotals(const std::vector<EstimateItem> &completed)
{
    CourseTotals totals;
    // Unmarked completed items count for nothing here.
    for (const EstimateItem &item : completed)
        if (item.isMarked())
            totals.add(item.isNhs(), item.dentistFee, item.patientCharge);
    return totals;
}

bool completeItem(db::Database &db, int course, int item)
{
    // True only when a row changed. A row of another course, one not at Status 1, or one already
    // marked or billed is left alone.
    return db.exec(u"UPDATE TreatmentNew SET Status = 2 WHERE id = ? AND DummyIndex = ? AND Status = 1 "
                   u"AND Processed = 0",
                   {item, course}) > 0;
}

bool toggleBillingMark(db::Database &db, int course, int item)
{
    // Billed rows (Processed 2) are excluded, so a toggle can never undo billing; 1 becomes 0 and
    // 0 becomes 1.
    return db.exec(u"UPDATE TreatmentNew SET Processed = IF(Processed = 1, 0, 1) "
                   u"WHERE id = ? AND DummyIndex = ? AND Status = 2 AND Processed IN (0, 1)",
                   {item, course}) > 0;
}

} // namespace kest::estimates
