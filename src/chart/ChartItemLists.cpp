/*
 * Queries behind the chart's item lists: a patient's history on one tooth position, a course's
 * supernumerary items, the private custom fee items, and a fee update for one item. toothHistory
 * filters in code rather than in SQL. It compares each stored tooth, folded by permanentNumberOf,
 * with the number derived from the designation.
 */
#include "chart/ChartItemLists.h"

#include "chart/ToothNotation.h"
#include "db/Database.h"

namespace kest::chart {

namespace {

// "54X" -> "14": a deciduous quadrant (5 to 8) folds onto its permanent one.
QString permanentNumberOf(const QString &tooth)
{
    // Needs two leading digits; anything else gives an empty string, which never equals a wanted
    // number.
    if (tooth.size() < 2 || !tooth.at(0).isDigit() || !tooth.at(1).isDigit())
        return {};
    const int quadrant = tooth.at(0).digitValue();
    // Quadrants 5 to 8 lose 4, so "54X" becomes "14" while "36X" stays "36".
    return QString::number(quadrant > 4 ? quadrant - 4 : quadrant) + tooth.at(1);
}

} // namespace

std::vector<HistoryItem> toothHistory(db::Database &db, int patient, const QString &designation)
{
    // An empty result here means the designation gave no number, and then every row is skipped.
    const QString wanted = toothNumberFromDesignation(designation, false);
    std::vector<HistoryItem> items;
    // Every item of the patient across all claim forms is fetched, newest first, and filtered
    // below. Items with the same date put the higher id first.
    for (const db::Row row : db.query(
             u"SELECT t.`TreatmentCode`, t.`Short Msg`, t.`Dentist Fee`, t.`Patient Charges`, t.`DateCreated`, t.`Tooth` "
             u"FROM `TreatmentNew` t INNER JOIN `FP17B Header` f ON f.`id` = t.`FP17B HeaderIndex` "
             u"WHERE f.`PatientNu` = ? ORDER BY t.`DateCreated` DESC, t.`id` DESC",
             {patient})) {
        const QString tooth = row.text(u"Tooth").trimmed();
        if (wanted.isEmpty() || permanentNumberOf(tooth) != wanted)
            continue;
        items.push_back({row.text(u"TreatmentCode"), row.text(u"Short Msg"), row.money(u"Dentist Fee"),
                         row.money(u"Patient Charges"), row.date(u"DateCreated"), tooth});
    }
    return items;
}

std::vector<SupernumeraryItem> supernumeraryItems(db::Database &db, int course)
{
    std::vector<SupernumeraryItem> items;
    // A '9' as the second character of `Tooth` marks a supernumerary position, as in "19P". The
    // course is matched on `DummyIndex`.
    for (const db::Row row : db.query(u"SELECT `id`, `TreatmentCode`, `Short Msg`, `Tooth` FROM `TreatmentNew` "
                                      u"WHERE `DummyIndex` = ? AND MID(`Tooth`, 2, 1) = '9' ORDER BY `id`",
                                      {course})) {
        const QString tooth = row.text(u"Tooth").trimmed();
        // The first two characters of the stored tooth, such as "19", give the quadrant
        // designation.
        items.push_back({row.int32(u"id"), row.text(u"TreatmentCode"), row.text(u"Short Msg"), tooth,
                         designationFromToothNumber(tooth.left(2))});
    }
    return items;
}

std::vector<CustomItem> customItems(db::Database &db)
{
    std::vector<CustomItem> items;
    // Only fee-scale rows whose Type is not '0' and whose category is 'F', ordered by code.
    for (const db::Row row : db.query(u"SELECT `Code`, `ShortCode`, `Dentist Fee` FROM FeeScales "
                                      u"WHERE Type <> '0' AND `Cat Code` = 'F' ORDER BY `Code`"))
        items.push_back({row.text(u"Code"), row.text(u"ShortCode"), row.money(u"Dentist Fee")});
    return items;
}

// The dentist fee is always written. The typed charge is kept only when `FreeBees` is 0 or Null;
// otherwise zero is stored.
void setItemFees(db::Database &db, int itemId, Money dentistFee, Money patientCharges)
{
    // A free item never carries a charge.
    db.exec(u"UPDATE `TreatmentNew` SET `Dentist Fee` = ?, `Patient Charges` = "
            u"IF(`FreeBees` <> 0 AND `FreeBees` IS NOT NULL, 0, ?) WHERE `id` = ?",
            {dentistFee, patientCharges, itemId});
}

} // namespace kest::chart
