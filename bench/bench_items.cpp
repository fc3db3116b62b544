// Figures for treatment items on the embedded server, in the demo practice with
// the 2024 working fee scale and the adult chart set, on a course that already
// holds 200 items on both tables:
//   the floor of one statement and of one committed write, for scale;
//   one chart click (TreatmentNew toggled, the claim line stepped, both priced,
//   in one transaction), cycling planned -> completed -> removed on each tooth;
//   one code typed on the course (found and added to).
#include "BenchSupport.h"
#include "chart/ChartIndex.h"
#include "chart/FeeScales.h"
#include "chart/TeethNotation.h"
#include "chart/TreatmentItems.h"

#include <QCoreApplication>

using namespace kest;
using namespace kest::bench;

namespace {

constexpr int CourseItems = 200;
constexpr int Clicks = 900;
constexpr int TypedCodes = 300;

// Fillings, root canals, sealants, extractions, more fillings and crowns on
// every position, each completed, until the course holds `CourseItems`
// TreatmentNew rows.
void fillCourse(const practice::Services &services, int course)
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
    {
        // The recall question is answered Yes.
        BenchPractice practice(BenchPractice::Content::Demo, true);
        db::Database *db = practice.db.get();
        const practice::Services &services = practice.services;

        const int course = int(db->scalarInteger(u"SELECT id FROM `Treatment Header` WHERE Patid = 150 AND Processed = 0"));
        db->exec(u"DELETE FROM TreatmentNew WHERE DummyIndex = ?", {course});
        db->exec(u"DELETE FROM Treatment WHERE DummyIndex = ?", {course});
        chart::loadFeeScale(services, 2024, course);
        chart::loadChartSet(*db, practice.log, false);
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
