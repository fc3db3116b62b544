/*
 * Gets a chart ready to open and turns its stored rows into per-tooth pictures. prepareChart runs
 * the practice's optional SQL scripts from the workstation root folder, one statement at a time,
 * and logs any statement that fails instead of stopping; it then answers the additionalFillings
 * global item. chartInstructions reads the working chart index into captions keyed by the
 * treatment index value. chartPicture and toothPicture build marks from ChartRow lists, adding
 * history rows before the course's rows so that each tooth's list holds its history marks first.
 */
#include "chart/ChartOpening.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/SqlScript.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/WorkstationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <QFile>

namespace kest::chart {

namespace {

void runPracticeScript(const practice::Services &services, const QString &path)
{
    QFile file(path);
    // A script that is absent or cannot be opened is skipped without a message, so a practice
    // without its own scripts still opens the chart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString script = QString::fromUtf8(file.readAll());
    // Each statement stands alone: one that fails (a column already added)
    // does not stop the rest.
    for (const QString &statement : db::splitSqlScript(script)) {
        if (statement.trimmed().size() <= 5)
            continue;
        try {
            services.db.exec(statement);
        } catch (const db::DbError &e) {
            // The log entry names only the script's file name, not its full path, together with
            // the database error text.
            services.log.write(QStringLiteral("chart script ") + QFileInfo(path).fileName(), e.message());
        }
    }
}

// The history flag decides first, so only course rows are drawn as planned or completed by their
// own Completed value.
MarkState stateOf(const ChartRow &row, bool history)
{
    if (history)
        return MarkState::History;
    return row.completed ? MarkState::Completed : MarkState::Planned;
}

void addMarks(ChartPicture &picture, const std::vector<ChartRow> &rows, bool history)
{
    // picture[row.tooth] creates a tooth's list the first time the tooth is used, so teeth with no
    // rows never appear in the map; marks keep the order of the rows given.
    for (const ChartRow &row : rows)
        picture[row.tooth].push_back(
            makeMark(row.index.graphic, row.index.material, stateOf(row, history), row.surfaceInfo));
}

} // namespace

qint64 prepareChart(const practice::Services &services)
{
    const QDir root(services.workstation.root());
    for (const char *name : {"pgDB1.sql", "pgDB2.sql"})
        runPracticeScript(services, root.absoluteFilePath(QLatin1String(name)));
    // This runs after both scripts, so a value that a script writes to additionalFillings is
    // already seen here.
    return practice::ensureGlobalItem(services.db, QStringLiteral("additionalFillings"), {});
}

std::map<int, QString> chartInstructions(db::Database &db)
{
    std::map<int, QString> instructions;
    // Each graphic-and-material pair is keyed by TreatmentIndex's combined value; if a pair
    // appears twice, the text of the later row the query returns wins.
    for (const db::Row row : db.query(u"SELECT `GraphicNu`, `Materal`, `Instructions` FROM ChartIndex"))
        instructions[TreatmentIndex{row.int32(u"GraphicNu"), row.int32(u"Materal")}.value()] = row.text(u"Instructions");
    return instructions;
}

ChartPicture chartPicture(const std::vector<ChartRow> &courseRows, const std::vector<ChartRow> &historyRows)
{
    ChartPicture picture;
    // History goes in first, so each tooth's list holds its history marks before the course's
    // marks.
    addMarks(picture, historyRows, true);
    addMarks(picture, courseRows, false);
    return picture;
}

std::vector<ToothMark> toothPicture(const std::vector<ChartRow> &toothRows, const std::vector<ChartRow> &historyRows,
                                    const QString &tooth)
{
    std::vector<ChartRow> historyOfTooth;
    // Only the history on the asked tooth is kept. toothRows is not filtered, so a row of another
    // tooth in it lands under its own key and is dropped by the lookup below.
    std::copy_if(historyRows.begin(), historyRows.end(), std::back_inserter(historyOfTooth),
                 [&](const ChartRow &row) { return row.tooth == tooth; });
    // operator[] on the returned map gives an empty list when the tooth has no rows at all.
    return chartPicture(toothRows, historyOfTooth)[tooth];
}

} // namespace kest::chart
