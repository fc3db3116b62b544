#pragma once

#include <QString>
#include <map>
#include <vector>

namespace kest::db { class Database; }

// The prior-approval chart of a course: a notation per tooth built from the
// practice's charting rules, kept in `Approval Charting` (one row per course).
namespace kest::chart {

struct DependencyRule {
    int id = 0;
    QString code;
    QString description;
};
// The rules in list order; the first eight carry the letters of the notation.
std::vector<DependencyRule> dependencyRules(db::Database &db);

// The notation of the rules chosen by their places in the list (0 based):
// "+M:" for the first, "+Z:" for the second ... "+BP:" for the eighth, in
// list order; places beyond the eighth add nothing.
QString approvalNotation(std::vector<int> chosenPlaces);

// The course's notation by tooth ("UR1" .. "LR8"); teeth without one are left out.
std::map<QString, QString> approvalChart(db::Database &db, int course);
// Writes a tooth's notation (the course's row is added when missing) and
// marks the course as having an approval chart. False for anything that is
// not a chart tooth.
bool setApprovalNotation(db::Database &db, int course, const QString &tooth, const QString &notation);
// Removes the course's approval chart and clears its mark.
void removeAllApprovals(db::Database &db, int course);

} // namespace kest::chart
