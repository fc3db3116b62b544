/*
 * Reads and writes a course's prior-approval chart. dependencyRules supplies the rule list, and
 * approvalNotation turns the chosen list places into a notation string. setApprovalNotation stores
 * that string in the tooth's own column of the course's single `Approval Charting` row, and
 * approvalChart reads those columns back. The `ApprovalCharting` mark on `Treatment Header` is set
 * to -1 on each write and back to 0 when removeAllApprovals deletes the rows.
 */
#include "chart/ApprovalCharting.h"

#include "chart/ChartCourse.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <algorithm>

namespace kest::chart {

namespace {

// Guards the tooth before setApprovalNotation turns it into a column name: only the 32 chart
// designations pass.
bool isChartTooth(const QString &tooth)
{
    const auto &all = chartDesignations();
    return std::find(all.begin(), all.end(), tooth) != all.end();
}

} // namespace

std::vector<DependencyRule> dependencyRules(db::Database &db)
{
    std::vector<DependencyRule> rules;
    for (const db::Row row : db.query(u"SELECT `id`, `Code`, `Description` FROM `Charting Dependency Rules` ORDER BY `id`"))
        rules.push_back({row.int32(u"id"), row.text(u"Code"), row.text(u"Description")});
    return rules;
}

QString approvalNotation(std::vector<int> chosenPlaces)
{
    static const char *const Letters[] = {"M", "Z", "R", "E", "A", "C", "BR", "BP"};
    // Sorting puts the letters in place order whatever order they were picked in, so {2, 0} gives
    // "+M:+R:". A place picked twice appears twice, and places outside 0..7 add nothing.
    std::sort(chosenPlaces.begin(), chosenPlaces.end());
    QString notation;
    for (int place : chosenPlaces)
        if (place >= 0 && place < 8)
            notation += QLatin1Char('+') + QLatin1String(Letters[place]) + QLatin1Char(':');
    return notation;
}

std::map<QString, QString> approvalChart(db::Database &db, int course)
{
    std::map<QString, QString> chart;
    const db::ResultSet rows = db.query(u"SELECT * FROM `Approval Charting` WHERE `TreatmentIndexHeader` = ? "
                                        u"ORDER BY `id` LIMIT 1",
                                        {course});
    // A course without a row gives an empty map rather than a chart of empty notations.
    if (rows.isEmpty())
        return chart;
    // Each tooth's notation lives in a column named by its designation, and only the lowest-id row
    // of the course is read.
    for (const QString &tooth : chartDesignations()) {
        const QString notation = rows.first().text(tooth);
        if (!notation.isEmpty())
            chart[tooth] = notation;
    }
    return chart;
}

bool setApprovalNotation(db::Database &db, int course, const QString &tooth, const QString &notation)
{
    if (!isChartTooth(tooth))
        return false;
    db::Transaction transaction(db);
    // FOR UPDATE keeps an existing row locked until commit, so two writers on the same course take
    // turns on it.
    const std::optional<QString> id = db.scalar(
        u"SELECT `id` FROM `Approval Charting` WHERE `TreatmentIndexHeader` = ? ORDER BY `id` LIMIT 1 FOR UPDATE",
        {course});
    int row = id ? id->toInt() : 0;
    if (!id) {
        db.exec(u"INSERT INTO `Approval Charting` (`TreatmentIndexHeader`) VALUES (?)", {course});
        row = int(db.lastInsertId());
    }
    // The designation goes in as a quoted identifier, which is why isChartTooth runs first. An
    // empty notation is written through textOrNull.
    db.exec(QStringLiteral("UPDATE `Approval Charting` SET %1 = ? WHERE `id` = ?").arg(db::quoteIdentifier(tooth)),
            {db::SqlValue::textOrNull(notation), row});
    db.exec(u"UPDATE `Treatment Header` SET `ApprovalCharting` = -1 WHERE `id` = ?", {course});
    transaction.commit();
    return true;
}

void removeAllApprovals(db::Database &db, int course)
{
    db::Transaction transaction(db);
    db.exec(u"DELETE FROM `Approval Charting` WHERE `TreatmentIndexHeader` = ?", {course});
    db.exec(u"UPDATE `Treatment Header` SET `ApprovalCharting` = 0 WHERE `id` = ?", {course});
    transaction.commit();
}

} // namespace kest::chart
