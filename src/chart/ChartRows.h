#pragma once

#include "chart/ChartIndex.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace kest::db { class Database; }

// What is charted on the teeth of a course: one `ChartTreatment` row per
// course, tooth and graphic. Pressing the same graphic on the same tooth
// plans it, completes it, then takes it away again.
namespace kest::chart {

struct ChartRow {
    int id = 0;
    int course = 0;
    int form = 0;
    QString tooth;               // "UR1".."LR8"
    TreatmentIndex index;
    QString nhsCode;
    QString privateCode;
    bool completed = false;
    QString surfaceInfo;
    QDateTime created;
    QString reason;              // on the reason row (8101)
    QString watchNotes;          // on the watch-notes row (4301)
};

// The course's rows, oldest first.
std::vector<ChartRow> courseChartRows(db::Database &db, int course);
// The course's rows on one tooth.
std::vector<ChartRow> toothChartRows(db::Database &db, int course, const QString &tooth);
// The history under a course: completed rows of the form's earlier courses.
std::vector<ChartRow> historyChartRows(db::Database &db, int form, int course);

// The two codes a row keeps: the chart mode's code, and "-1" for the other
// mode; in private mode an empty code is kept as "??".
struct StoredCodes {
    QString nhs;
    QString privateCode;
};
StoredCodes storedCodes(const QString &code, ChartMode mode);

// A graphic placed on a tooth of a course.
struct Placement {
    int course = 0;
    int form = 0;
    QString tooth;
    TreatmentIndex index;
    StoredCodes codes;
    QString surfaceInfo;         // fillings and inlays that carry surfaces
    QString annotation;          // the reason or watch notes of a new annotation row
};

enum class RowChange { Planned, Completed, Removed };
// Plans the graphic on the tooth, completes a planned one, removes a completed one.
RowChange storeChartRow(db::Database &db, const Placement &placement, const QDateTime &now);

// The tooth's rows of a graphic in any material (a picker's delete button).
qint64 removeGraphicRows(db::Database &db, int course, const QString &tooth, int graphic);
// The course's rows of one graphic and material on the teeth of one arch
// ('U' or 'L'): taking away a whole-arch denture. Other graphics stay,
// whatever code they charge.
qint64 removeArchRows(db::Database &db, int course, TreatmentIndex index, QChar arch);
// Every chart row of a claim form; the treatment items stay.
qint64 removeFormChart(db::Database &db, int form);

// The reason and the watch notes written against a tooth; empty when none.
QString reasonText(db::Database &db, int course, const QString &tooth);
QString watchText(db::Database &db, int course, const QString &tooth);
// Rewrites the text of the tooth's reason or watch-notes row, when it has one.
bool updateAnnotation(db::Database &db, int course, const QString &tooth, TreatmentIndex index, const QString &text);

} // namespace kest::chart
