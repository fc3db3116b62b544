#pragma once

#include "chart/ChartCourse.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The gums: the six BPE sextant scores of a course, and the per-tooth
// periodontal record with six sites per tooth. Both live in `tblPerio`: the
// BPE on the course's row of Type "BPE" (which the oral health assessment
// shares), the teeth on rows that name a tooth, grouped by examination number.
namespace kest::chart {

// "0" -> "1" -> "2" -> "3" -> "4" -> "*" -> "0"; anything else starts at "1"
// as an empty box does.
QString nextBpeScore(const QString &score);

// The course's BPE: its row in `tblPerio`, else the course's own boxes.
BpeScores loadBpe(db::Database &db, const ChartCourse &course);
// Writes the scores to the course's own BPE boxes only.
void writeCourseBpe(db::Database &db, int course, const BpeScores &scores);
// Writes the boxes to the course and to its BPE row (added when missing).
void saveBpe(db::Database &db, const ChartCourse &course, const BpeScores &scores);

// What each score asks of the practice, in score order.
struct BpeGuide {
    QString score;
    QString description;
};
std::vector<BpeGuide> bpeGuide(db::Database &db);

// The practice's next examination number (the setting `Perio`, counted on).
int nextExamNumber(db::Database &db);

// The deepest pocket a periodontal probe reads, in millimetres.
inline constexpr int DeepestProbeReading = 15;
// Whether a site holds what a probe can read: nothing yet, or a whole number
// of millimetres from 0 to DeepestProbeReading.
bool isProbeReading(const QString &site);

struct PerioTooth {
    int id = 0;                 // 0: not stored yet
    int chart = 0;              // the course
    int exam = 0;
    int patient = 0;
    QString tooth;
    std::array<QString, 6> sites;
    std::array<int, 6> markers{};
    QString notes;
    QDateTime created;
};
// The stored record of a tooth, or a new one for the course's patient.
PerioTooth loadPerioTooth(db::Database &db, const ChartCourse &course, const QString &tooth);
// Every stored tooth record of a course (for the chart to draw).
std::vector<PerioTooth> perioTeeth(db::Database &db, int chart);
// Stores the record; a new one joins the chart's examination (a new number
// when the chart has none yet).
void savePerioTooth(db::Database &db, PerioTooth &tooth, const QDateTime &now);
// A site's marker switches between its two states on a click.
int toggledMarker(int marker);

// The charts with per-tooth records, as the duplication list offers them.
struct PerioChartChoice {
    int chart = 0;
    QString date;               // "dd/mm/yyyy"
};
std::vector<PerioChartChoice> perioCharts(db::Database &db);

// The patient's examinations (for bringing one into the current chart).
struct PerioExamChoice {
    int chart = 0;
    int exam = 0;
    QString date;
};
std::vector<PerioExamChoice> patientExaminations(db::Database &db, int patient);

enum class DuplicateOutcome { Copied, NoSource, TargetHasPerio, Declined, FullPerioStarted };
// Copies the source chart's examination into the target chart under a new
// examination number, after the checks and questions of the duplication.
DuplicateOutcome duplicatePerio(const practice::Services &services, int sourceChart, int targetChart, int patient);

// Starts the full periodontal charting program (the workstation setting
// `Perio`) for the patient; when it cannot start, says so and answers false.
bool openFullPerio(const practice::Services &services, int patient);

} // namespace kest::chart
