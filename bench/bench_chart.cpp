// Figures for the fee scales and the chart index on the embedded server, with
// a fee year and both chart sets of about 5,000 rows:
//   building the NHS and the private working fee scale;
//   building the working chart index (adult and child);
//   one FeeFor, one banded fee and one chart code lookup.
#include "BenchSupport.h"
#include "chart/ChartIndex.h"
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"

#include <QCoreApplication>
#include <QRandomGenerator>

using namespace kest;
using namespace kest::bench;

namespace {

constexpr int YearRows = 5000;
constexpr int BuildSamples = 60;
constexpr int LookupSamples = 5000;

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
    {
        // No one answers: the figures are taken on an installed year.
        BenchPractice practice;
        db::Database *db = practice.db.get();
        const practice::Services &services = practice.services;
        db::DiagnosticLog &log = practice.log;
        fillFeeYear(*db, QStringLiteral("FeeScales2030"));
        fillChartSets(*db);

        std::printf("fee year: %lld rows; adult chart set: %lld rows\n",
                    db->scalarInteger(u"SELECT COUNT(*) FROM FeeScales2030"),
                    db->scalarInteger(u"SELECT COUNT(*) FROM ChartIndexBK"));
        report("build the NHS working fee scale (LoadFeeScale)",
               measure(BuildSamples, [&](int) { chart::loadFeeScale(services, 2030, 1); }));
        std::printf("  rows in the NHS working copy: %lld\n", db->scalarInteger(u"SELECT COUNT(*) FROM FeeScales"));
        report("build the private working fee scale (LoadPrivateFeeScale)",
               measure(BuildSamples, [&](int) { chart::loadPrivateFeeScale(services, 2030, QStringLiteral("2"), 1); }));
        std::printf("  rows in the private working copy: %lld\n", db->scalarInteger(u"SELECT COUNT(*) FROM FeeScales"));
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
