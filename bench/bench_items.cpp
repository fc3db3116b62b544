// Figures for treatment items on the embedded server, in the demo practice with
// the 2024 working fee scale and the adult chart set, on a course that already
// holds 200 items on both tables:
//   the floor of one statement and of one committed write, for scale;
//   one chart click (TreatmentNew toggled, the claim line stepped, both priced,
//   in one transaction), cycling planned -> completed -> removed on each tooth;
//   one code typed on the course (found and added to).
#include "chart/ChartIndex.h"
#include "chart/FeeScales.h"
#include "chart/TeethNotation.h"
#include "chart/TreatmentItems.h"
#include "db/Database.h"
#include "db/DiagnosticLog.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "shell/PracticeInstaller.h"
#include "shell/Services.h"
#include "shell/Session.h"
#include "shell/WorkstationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kest;

namespace {

constexpr int CourseItems = 200;
constexpr int Clicks = 900;
constexpr int TypedCodes = 300;

// Messages go nowhere; the recall question is answered Yes.
class SilentPrompter final : public platform::Prompter {
public:
    void inform(const QString &, const QString &, platform::PromptIcon) override {}
    bool askYesNo(const QString &, const QString &, platform::PromptIcon) override { return true; }
    platform::Answer askYesNoCancel(const QString &, const QString &, platform::PromptIcon) override
    {
        return platform::Answer::Yes;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return {}; }
};

struct Figures {
    double median = 0;
    double p90 = 0;
};

Figures measure(int samples, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    ms.reserve(size_t(samples));
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

void report(const char *what, Figures figures)
{
    std::printf("%-60s median %8.3f ms   p90 %8.3f ms\n", what, figures.median, figures.p90);
}

// Fillings and root canals on every position (both in their completed state),
// then radiographs, until the course holds `CourseItems` TreatmentNew rows.
void fillCourse(const shell::Services &services, int course)
{
    const QStringList &teeth = chart::toothColumns();
    int added = 0;
    for (const auto &[graphic, code] : {std::pair{1001, "1421"}, std::pair{1701, "1501"}, std::pair{1801, "1801"},
                                        std::pair{2101, "2101"}, std::pair{1401, "1421"}, std::pair{2801, "2712"}})
        for (const QString &tooth : teeth) {
            if (added == CourseItems)
                return;
            const chart::ChartClick click{course, chart::TreatmentIndex::fromValue(graphic), tooth,
                                          QString::fromLatin1(code), chart::ChartMode::Nhs, false, false};
            chart::chartItem(services, click);
            chart::chartItem(services, click);
            ++added;
        }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    db::ConnectionOptions options;
    options.mode = db::ConnectionOptions::Mode::Embedded;
    options.dataDir = folder.filePath(QStringLiteral("db"));
    QDir().mkpath(options.dataDir);
    options.createDatabase = true;
    {
        auto db = db::Database::open(options);
        shell::installPracticeDatabase(*db);
        shell::loadDemoPractice(*db);

        shell::WorkstationSettings workstation(folder.filePath(QStringLiteral("kestsysconfig.json")));
        SilentPrompter prompter;
        platform::SystemClock clock;
        platform::QtDesktop desktop;
        platform::QtHttpClient http;
        platform::HostSystemInfo system;
        db::DiagnosticLog log(folder.filePath(QStringLiteral("diagnostic.log")));
        shell::Session session;
        const shell::Services services{*db, workstation, prompter, clock, desktop, http, system, log, session};

        const int course = int(db->scalarInteger(u"SELECT id FROM `Treatment Header` WHERE Patid = 150 AND Processed = 0"));
        db->exec(u"DELETE FROM TreatmentNew WHERE DummyIndex = ?", {course});
        db->exec(u"DELETE FROM Treatment WHERE DummyIndex = ?", {course});
        chart::loadFeeScale(services, 2024, course);
        chart::loadChartSet(*db, log, false);
        fillCourse(services, course);
        std::printf("course %d: %lld TreatmentNew rows, %lld Treatment rows; all items: %lld\n", course,
                    db->scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ?", {course}),
                    db->scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE DummyIndex = ?", {course}),
                    db->scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew"));

        report("the floor: SELECT 1", measure(Clicks, [&](int) { db->query(u"SELECT 1"); }));
        report("the floor of a write: one committed one-row update", measure(Clicks, [&](int i) {
                   db->exec(u"UPDATE Treatment SET `On Sheet` = ? WHERE DummyIndex = ? LIMIT 1", {i % 2, course});
               }));

        // Composite fillings (a graphic the course does not hold yet) on the 32 drawn
        // teeth, three clicks each in turn, so every state change is measured.
        QStringList drawn;
        for (const QString &tooth : chart::toothColumns())
            if (!tooth.endsWith(QLatin1Char('9')))
                drawn << tooth;
        report("one chart click, both tables priced (chartItem)", measure(Clicks, [&](int i) {
                   chart::chartItem(services, {course, {11, 2}, drawn.at((i / 3) % drawn.size()), QStringLiteral("1426"),
                                               chart::ChartMode::Nhs, false, false});
               }));
        report("one code typed on the course (addItemByCode)", measure(TypedCodes, [&](int i) {
                   chart::addItemByCode(services, {course, QStringLiteral("0201"), QString(), 1 + i % 3, false, QString()});
               }));
        report("tidy the course (tidyCourse)", measure(100, [&](int) { chart::tidyCourse(*db, course); }));
    }
    db::shutdownEmbeddedServer();
    return 0;
}
