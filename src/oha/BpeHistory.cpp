/*
 * Reads the patient's BPE history from the perio table in one query. The query takes the patient's
 * rows that name no tooth and leaves out the row being shown. Each row becomes a BpeExamination
 * holding six sextant scores and six markers, ordered by date and then by higher id first.
 */
#include "oha/BpeHistory.h"

#include "db/Database.h"

namespace kest::oha {

std::vector<BpeExamination> earlierBpe(db::Database &db, int patient, int shownAssessment)
{
    // A BPE row names no tooth; the chart writes it without a date, so the course's date stands in.
    const db::ResultSet rows = db.query(
        u"SELECT p.`id`, COALESCE(DATE(p.`theDateCreated`), h.`DateCreated`) AS `Taken`, "
        u"p.`Sector1`, p.`Sector2`, p.`Sector3`, p.`Sector4`, p.`Sector5`, p.`Sector6`, "
        u"p.`SColor1`, p.`SColor2`, p.`SColor3`, p.`SColor4`, p.`SColor5`, p.`SColor6` "
        u"FROM `tblPerio` p LEFT JOIN `Treatment Header` h ON h.`id` = p.`TntHdrIdx` "
        u"WHERE p.`Patid` = ? AND p.`id` <> ? AND (p.`theTooth` IS NULL OR p.`theTooth` = '') "
        u"ORDER BY `Taken` DESC, p.`id` DESC",
        {patient, shownAssessment});
    std::vector<BpeExamination> found;
    for (const db::Row row : rows) {
        BpeExamination exam;
        exam.id = row.int32(u"id");
        exam.date = row.date(u"Taken");
        // Sector1..Sector6 and SColor1..SColor6 fill index 0..5. Scores are trimmed, so a padded "
        // 3" reads as "3".
        for (int i = 0; i < 6; ++i) {
            exam.sextants[size_t(i)] = row.text(QStringLiteral("Sector%1").arg(i + 1)).trimmed();
            exam.markers[size_t(i)] = row.int32(QStringLiteral("SColor%1").arg(i + 1));
        }
        found.push_back(exam);
    }
    return found;
}

} // namespace kest::oha
