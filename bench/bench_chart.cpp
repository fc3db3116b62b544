// Figures for the fee scales and the chart index on the embedded server, with
// a fee year and both chart sets of about 5,000 rows:
//   building the NHS and the private working fee scale;
//   building the working chart index (adult and child);
//   one FeeFor, one banded fee and one chart code lookup.
#include "chart/ChartIndex.h"
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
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
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kest;

namespace {

constexpr int YearRows = 5000;
constexpr int BuildSamples = 60;
constexpr int LookupSamples = 5000;

// No one answers: the figures are taken on an installed year.
class SilentPrompter final : public platform::Prompter {
public:
    void inform(const QString &, const QString &, platform::PromptIcon) override {}
    bool askYesNo(const QString &, const QString &, platform::PromptIcon) override { return false; }
    platform::Answer askYesNoCancel(const QString &, const QString &, platform::PromptIcon) override
    {
        return platform::Answer::Cancel;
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
    std::printf("%-52s median %8.3f ms   p90 %8.3f ms\n", what, figures.median, figures.p90);
}

// Codes C0000.. with two rows each (a count band and an open band), on the NHS
// list, the practice's list, a contract list and the every-list type.
void fillFeeYear(db::Database &db, const QString &table)
{
    db.exec(QStringLiteral("CREATE TABLE %1 LIKE FeeScales").arg(db::quoteIdentifier(table)));
    const char *types[] = {"0", "0", "0", "1", "1", "2", "2", "0", "0", "99"};
    constexpr int Batch = 500;
    for (int first = 0; first < YearRows; first += Batch) {
        QStringList rows;
        db::Params values;
        for (int i = first; i < first + Batch; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?, ?, ?, 'T')");
            const QString code = QStringLiteral("C%1").arg(i / 2, 4, 10, QLatin1Char('0'));
            values.insert(values.end(), {code, Money::fromPence(1000 + i), Money::fromPence(500 + i),
                                         QString::fromLatin1(i % 2 ? "CB>03" : "CB>00<04"), types[(i / 2) % 10],
                                         QStringLiteral("Item %1").arg(i)});
        }
        db.exec(QStringLiteral("INSERT INTO %1 (Code, `Dentist Fee`, `patient Charges`, ScaleCode, Type, ShortCode, "
                               "`Cat Code`) VALUES %2")
                    .arg(db::quoteIdentifier(table), rows.join(QLatin1Char(','))),
                values);
    }
}

// Graphics 100 to 150 in materials 1 to 99 beside the practice's own rows.
void fillChartSets(db::Database &db)
{
    for (const char *table : {"ChartIndexBK", "ChartIndexChild"})
        for (int graphic = 100; graphic <= 150; ++graphic) {
            QStringList rows;
            db::Params values;
            for (int material = 1; material <= 99; ++material) {
                rows << QStringLiteral("(?, ?, ?, ?, 0, 1, 'T')");
                values.insert(values.end(), {graphic, material, QStringLiteral("P%1").arg(graphic * 100 + material),
                                             QStringLiteral("N%1").arg(graphic * 100 + material)});
            }
            db.exec(QStringLiteral("INSERT INTO %1 (GraphicNu, Materal, PrivateCode, NHSCode, Surface, ChartNu, Type) "
                                   "VALUES %2")
                        .arg(QLatin1String(table), rows.join(QLatin1Char(','))),
                    values);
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
        fillFeeYear(*db, QStringLiteral("FeeScales2030"));
        fillChartSets(*db);

        shell::WorkstationSettings workstation(folder.filePath(QStringLiteral("kestsysconfig.json")));
        SilentPrompter prompter;
        platform::SystemClock clock;
        platform::QtDesktop desktop;
        platform::QtHttpClient http;
        platform::HostSystemInfo system;
        db::DiagnosticLog log(folder.filePath(QStringLiteral("diagnostic.log")));
        shell::Session session;
        const shell::Services services{*db, workstation, prompter, clock, desktop, http, system, log, session};

        std::printf("fee year: %lld rows; adult chart set: %lld rows\n",
                    db->scalarInteger(u"SELECT COUNT(*) FROM FeeScales2030"),
                    db->scalarInteger(u"SELECT COUNT(*) FROM ChartIndexBK"));
        report("build the NHS working fee scale (LoadFeeScale)",
               measure(BuildSamples, [&](int) { chart::loadFeeScale(services, 2030, 1); }));
        std::printf("  rows in the NHS working copy: %lld\n", db->scalarInteger(u"SELECT COUNT(*) FROM feescales"));
        report("build the private working fee scale (LoadPrivateFeeScale)",
               measure(BuildSamples, [&](int) { chart::loadPrivateFeeScale(services, 2030, QStringLiteral("2"), 1); }));
        std::printf("  rows in the private working copy: %lld\n", db->scalarInteger(u"SELECT COUNT(*) FROM feescales"));
        report("build the working chart index, adult (LoadChartSet)",
               measure(BuildSamples, [&](int) { chart::loadChartSet(*db, log, false); }));
        report("build the working chart index, child (LoadChartSet)",
               measure(BuildSamples, [&](int) { chart::loadChartSet(*db, log, true); }));

        chart::loadFeeScale(services, 2030, 1);
        QRandomGenerator random(7);
        std::vector<QString> codes;
        for (int i = 0; i < LookupSamples; ++i)
            codes.push_back(QStringLiteral("C%1").arg(random.bounded(YearRows / 2), 4, 10, QLatin1Char('0')));
        int found = 0;
        report("SELECT 1 (the floor of one statement)", measure(LookupSamples, [&](int) { db->query(u"SELECT 1"); }));
        report("FeeFor one code", measure(LookupSamples, [&](int i) { found += bool(chart::feeFor(*db, codes[size_t(i)])); }));
        report("BandedFeeFor one code and count", measure(LookupSamples, [&](int i) {
                   chart::bandedFeeFor(*db, codes[size_t(i)], 1 + i % 6, chart::FeeSide::Patient);
               }));
        report("ChartCodeFor one graphic", measure(LookupSamples, [&](int i) {
                   chart::chartCodeFor(*db, {100 + i % 51, 1 + i % 99}, chart::ChartMode::Nhs);
               }));
        std::printf("  codes found: %d of %d\n", found, LookupSamples);
    }
    db::shutdownEmbeddedServer();
    return 0;
}
