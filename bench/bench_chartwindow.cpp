// Figures for the dental chart on the embedded server, in the demo practice:
//   opening a course's chart whose claim form holds 300 completed rows of
//   earlier courses (the domain path: course, labels, BPE, records, rows,
//   history, perio and the pictures of every tooth);
//   one press of a graphic on a tooth: the chart row, both item tables priced,
//   and the tooth's picture read back for redrawing (cycling planned ->
//   completed -> removed);
//   the same two through the chart window itself (offscreen), a few times.
#include "BenchSupport.h"
#include "chart/ChartOpening.h"
#include "chart/Charting.h"
#include "chart/Perio.h"
#include "chart/ui/MouthWindow.h"
#include "chart/ui/QuadrantChart.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "practice/ui/ModuleRegistry.h"

#include <QAbstractButton>
#include <QApplication>

using namespace kest;
using namespace kest::bench;
using namespace kest::chart;

namespace {

constexpr int HistoryRows = 300;
constexpr int Opens = 60;
constexpr int Presses = 300;

// Completed fillings, crowns, root fillings and notes over three earlier
// courses of the form, on every tooth, until the form holds HistoryRows rows.
void chartHistory(const practice::Services &services, claims::ClaimForm &form)
{
    const int graphics[] = {10, 11, 12, 13, 14, 15, 17, 28, 33, 35};
    int stored = 0;
    for (int c = 0; c < 3; ++c) {
        const int course = claims::startNewCourse(services.db, form, QDateTime(QDate(2024, 5, 1 + c), QTime(9, 0)));
        ChartState state;
        state.course = *loadChartCourse(services.db, course);
        prepareCharting(services, state);
        for (int graphic : graphics)
            for (const QString &tooth : chartDesignations()) {
                if (stored == HistoryRows || stored >= (c + 1) * HistoryRows / 3)
                    break;
                state.tooth = tooth;
                pressGraphic(services, state, {graphic, 1, {}, {}, {}});
                pressGraphic(services, state, {graphic, 1, {}, {}, {}});
                ++stored;
            }
    }
}

void openChart(const practice::Services &services, int course, ChartState &state)
{
    state.course = *loadChartCourse(services.db, course);
    state.dateOfBirth = dateOfBirthOnForm(services.db, state.course.form);
    prepareChart(services);
    prepareCharting(services, state);
    loadBpe(services.db, state.course);
    chartHeading(services.db, state.course);
    chartRecords(services.db, state.course.form);
    const std::vector<ChartRow> history = historyChartRows(services.db, state.course.form, course);
    const ChartPicture picture = chartPicture(courseChartRows(services.db, course), history);
    perioTeeth(services.db, course);
    if (picture.empty())
        std::printf("no pictures?\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        BenchPractice practice(BenchPractice::Content::Demo, true);
        practice::Services services{*practice.db,    practice.workstation, practice.prompter,
                                 practice.clock,  practice.desktop,     practice.http,
                                 practice.system, practice.log,         practice.session};
        db::Database &db = *practice.db;
        claims::ClaimForm form = *claims::loadClaimForm(db, 150);
        db.exec(u"UPDATE `FP17B Header` SET PDOB = '1975-03-02' WHERE id = ?", {form.id()});
        chartHistory(services, form);
        const int course = claims::startNewCourse(db, form, QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        std::printf("form %d: %lld completed chart rows before course %d\n", form.id(),
                    db.scalarInteger(u"SELECT COUNT(*) FROM ChartTreatment WHERE FP17Index = ? AND Completed = 1",
                                     {form.id()}),
                    course);

        ChartState state;
        report("open a chart: 300 rows of history (domain)", measure(Opens, [&](int) { openChart(services, course, state); }));

        const QString teeth[] = {QStringLiteral("UR6"), QStringLiteral("UL4"), QStringLiteral("LL7"), QStringLiteral("LR5")};
        report("one press: chart row, both item tables, the tooth read back", measure(Presses, [&](int i) {
                   state.tooth = teeth[(i / 3) % 4];
                   const PressOutcome outcome = pressGraphic(services, state, {11, 2, {}, {}, {}});
                   for (const QString &tooth : outcome.teeth)
                       toothPicture(toothChartRows(db, course, tooth), {}, tooth);
               }));

        practice::ModuleRegistry modules;
        report("the window: open on the same course (offscreen)", measure(10, [&](int) {
                   MouthWindow window(services, modules, course);
                   window.show();
                   QApplication::processEvents();
               }));
        MouthWindow window(services, modules, course);
        window.show();
        QApplication::processEvents();
        window.selectTooth(QStringLiteral("LL6"));
        auto *button = window.findChild<QAbstractButton *>(QStringLiteral("Graphic13"));
        QuadrantChart *ll = window.quadrantChart(Quadrant::LowerLeft);
        report("the window: a palette click, stored and the tooth repainted", measure(30, [&](int) {
                   button->click();
                   ll->repaint(ll->columnRect(6));
               }));
        report("the window: painting a whole quadrant", measure(30, [&](int) { ll->repaint(); }));
    }
    db::shutdownEmbeddedServer();
    return 0;
}
