/*
 * Tests the claim-details functions on the ItemsFixture's adult and child courses. setDetailBox
 * turns part 7A box values into items. sectionItems splits a course's items into the part 7A, part
 * 7B and charge-free lists. addCodeOnTeeth and removeTeethFromItem attach and detach teeth. The
 * course-date functions set and delete dates behind confirmation prompts, and prepareClaimDetails
 * and saveClaimDetails seed and tidy the course's rows. init adds fee rows for 1001, 9161 and
 * three 9150 rows before each test, and cleanup drops the fixture.
 */
#include "chart/ItemsFixture.h"
#include "claims/ClaimDetails.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::ItemsFixture;

namespace {

using BoxValues = std::map<QString, int>;

QStringList codesOf(const std::vector<chart::TreatmentItem> &items)
{
    // Codes come out in the same order as the items.
    QStringList codes;
    for (const chart::TreatmentItem &item : items)
        codes << item.code;
    return codes;
}

} // namespace

// The claim details of a course: the part 7A boxes, the item lists with their
// teeth, the course's dates, and what opening and saving do.
class ClaimDetailsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ItemsFixture> f;

    int course() const { return f->adultCourse; }
    const practice::Services &services() { return f->services(); }
    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    std::vector<chart::TreatmentItem> lines(int onCourse, bool freeItems = false)
    {
        return f->items(onCourse, chart::ItemTable::Treatment, freeItems);
    }
    QString money(const char *table, const char *code)
    {
        return f->db()
            .scalar(QStringLiteral("SELECT CONCAT_WS('|', qty, `Dentist Fee`, `Patient Charges`) FROM %1 "
                                   "WHERE DummyIndex = ? AND TreatmentCode = ?")
                        .arg(QLatin1String(table)),
                    {course(), code})
            .value_or(QStringLiteral("<none>"));
    }

private slots:
    void init()
    {
        f = std::make_unique<ItemsFixture>();
        f->addFee("1001", "1", "26.80", "NHS+B+1", "A");
        f->addFee("9161", "0", "0", "0", "B");
        f->addFee("9150", "1", "26.80", "NHS+B+1+9150", "B");
        f->addFee("9150", "3", "73.50", "NHS+B+2+9150", "B");
        // The 9150 rows differ only by scale code, so each band can be read back with its own
        // price.
        f->addFee("9150", "12", "319.10", "NHS+B+3+9150", "B");
    }
    void cleanup() { f.reset(); }

    void boxesAddChangeAndRemoveTheirItems()
    {
        // Boxes 0101 and 1001 take the value 1, as a tick would. Setting 0201 to 2 and then 3
        // changes the one item rather than adding another.
        QVERIFY(setDetailBox(services(), course(), "0101", 1));
        QVERIFY(setDetailBox(services(), course(), "1001", 1));
        QVERIFY(prompter().shown().empty()); // a tick gives no quantity to refuse
        QVERIFY(setDetailBox(services(), course(), "0201", 2));
        QVERIFY(setDetailBox(services(), course(), "0201", 3));
        QVERIFY(setDetailBox(services(), course(), "9161", 2));
        QCOMPARE(detailBoxValues(f->db(), course()), (BoxValues{{"0101", 1}, {"1001", 1}, {"0201", 3}, {"9161", 2}}));
        // The item list keeps the order the boxes were first set, so index 2 is 0201, now with
        // quantity 3.
        QCOMPARE(lines(course()).at(2).quantity, 3);

        // A value of 0 removes the box's item from both the box values and the item list.
        QVERIFY(setDetailBox(services(), course(), "0101", 0));
        QVERIFY(setDetailBox(services(), course(), "0201", 0));
        QCOMPARE(detailBoxValues(f->db(), course()), (BoxValues{{"1001", 1}, {"9161", 2}}));
        QCOMPARE(codesOf(lines(course())), (QStringList{"1001", "9161"}));
    }

    void theBandItemCarriesTheBandsPrice()
    {
        // Setting 9150 to 2 prices it from the band-2 row, giving quantity 2 at 3 / 73.50 in both
        // TreatmentNew and Treatment. Setting it to 3 changes both rows to 12 / 319.10.
        QVERIFY(setDetailBox(services(), course(), "9150", 2));
        QCOMPARE(money("TreatmentNew", "9150"), QStringLiteral("2|3.0000|73.5000"));
        QCOMPARE(money("Treatment", "9150"), QStringLiteral("2|3.0000|73.5000"));
        QVERIFY(setDetailBox(services(), course(), "9150", 3));
        QCOMPARE(money("TreatmentNew", "9150"), QStringLiteral("3|12.0000|319.1000"));
        QCOMPARE(money("Treatment", "9150"), QStringLiteral("3|12.0000|319.1000"));
    }

    void aBoxWhoseCodeTheScaleLacksAddsNothing()
    {
        // 9015 has no fee row in this fixture, so the call returns false, shows the not-found text
        // and adds no line.
        QVERIFY(!setDetailBox(services(), course(), "9015", 4));
        QCOMPARE(prompter().texts(),
                 QStringList{"Treatment Code not found. Please checked that you have entered the code correctly."});
        QVERIFY(lines(course()).empty());
    }

    void boxesThatNeedAValueSaySoWhenLeftEmpty_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("aesthetic component") << "9015" << "A value is needed for Aesthetic Component"
                                             << "Additional data needed";
        QTest::newRow("IOTN") << "9165" << "Please enter a value for IOTN" << "Missing information";
        // A radiographs box left empty gives no prompt at all.
        QTest::newRow("radiographs") << "0201" << "" << "";
    }
    void boxesThatNeedAValueSaySoWhenLeftEmpty()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, title);
        warnWhenLeftEmpty(prompter(), code);
        QCOMPARE(prompter().texts(), text.isEmpty() ? QStringList() : QStringList{text});
        if (!text.isEmpty())
            QCOMPARE(prompter().shown()[0].title, title);
    }

    void itemsAreListedBySection()
    {
        // 1421 on tooth 36 goes to part 7A, the private PFA to part 7B, and 1811 added with the
        // free flag to the charge-free list. The 9301 row inserted directly appears in none of the
        // three lists.
        QCOMPARE(f->add(course(), "1421", "36"), chart::AddResult::Added);
        QCOMPARE(f->add(course(), "PFA", "46"), chart::AddResult::Added);
        QCOMPARE(f->add(course(), "1811", "", 1, true), chart::AddResult::Added);
        f->db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, Type, qty, FreeBees) VALUES (?, '9301', '0', 1, 0)",
                     {course()});
        QCOMPARE(codesOf(sectionItems(f->db(), course(), DetailSection::Part7A)), QStringList{"1421"});
        QCOMPARE(codesOf(sectionItems(f->db(), course(), DetailSection::Part7B)), QStringList{"PFA"});
        QCOMPARE(codesOf(sectionItems(f->db(), course(), DetailSection::ChargeFree)), QStringList{"1811"});
    }

    void codesGoOnTheChosenTeethAndComeOffThem()
    {
        // UR6 and LL6 become 16P and 36P on a single item, while TreatmentNew holds one row per
        // tooth.
        QCOMPARE(addCodeOnTeeth(services(), course(), "1421", {"UR6", "LL6"}, false), chart::AddResult::Added);
        QCOMPARE(lines(course()).front().teeth, (QStringList{"16P", "36P"}));
        QCOMPARE(f->items(course(), chart::ItemTable::TreatmentNew).size(), size_t(2));
        // A child's position 1 to 5 is a deciduous tooth.
        QCOMPARE(addCodeOnTeeth(services(), f->childCourse, "1421", {"UR4"}, false), chart::AddResult::Added);
        QCOMPARE(lines(f->childCourse).front().teeth, QStringList{"54P"});

        // UL1 is not on the item, so only LL6 is removed and the count is 1.
        QCOMPARE(removeTeethFromItem(services(), course(), lines(course()).front(), {"LL6", "UL1"}), 1);
        QCOMPARE(lines(course()).front().teeth, QStringList{"16P"});
        QCOMPARE(f->items(course(), chart::ItemTable::TreatmentNew).front().tooth, QStringLiteral("16P"));
    }

    void aCodeWithoutTeethGoesOnOnce()
    {
        // Given two teeth, 0201 still goes on once, with quantity 1 and no teeth, after the
        // refusal prompt. That is why front() below is 0201.
        QCOMPARE(addCodeOnTeeth(services(), course(), "0201", {"UR6", "UR7"}, false), chart::AddResult::Added);
        QCOMPARE(prompter().texts(), QStringList{"You cannot treat a tooth on this treatment code"});
        // With the free flag set, 1501 lands only in the free list, also without teeth.
        QCOMPARE(addCodeOnTeeth(services(), course(), "1501", {}, true), chart::AddResult::Added);
        QCOMPARE(lines(course()).front().quantity, 1);
        QVERIFY(lines(course()).front().teeth.isEmpty());
        QCOMPARE(codesOf(lines(course(), true)), QStringList{"1501"});
        QVERIFY(lines(course(), true).front().teeth.isEmpty());
    }

    void courseDatesAreSetAndDeleted()
    {
        setCourseDate(f->db(), course(), CourseDateKind::Referral, QDate(2026, 10, 1));
        QCOMPARE(courseDate(f->db(), course(), CourseDateKind::Referral), QDate(2026, 10, 1));
        // Deleting an absent date shows "No Date present", asks nothing and returns false.
        QVERIFY(!deleteCourseDate(services(), course(), CourseDateKind::Assessment));
        QCOMPARE(prompter().texts(), QStringList{"No Date present"});
        prompter().clear();
        // The answers are used in order: the first delete is refused and keeps the date, the
        // second goes ahead. The child course's referral date stays empty, so dates belong to each
        // course.
        prompter().answerNo().answerYes();
        QVERIFY(!deleteCourseDate(services(), course(), CourseDateKind::Referral));
        QCOMPARE(courseDate(f->db(), course(), CourseDateKind::Referral), QDate(2026, 10, 1));
        QVERIFY(deleteCourseDate(services(), course(), CourseDateKind::Referral));
        QCOMPARE(courseDate(f->db(), course(), CourseDateKind::Referral), QDate());
        QCOMPARE(prompter().texts(), QStringList(2, QStringLiteral("Are you sure you wish to delete Date")));
        QCOMPARE(courseDate(f->db(), f->childCourse, CourseDateKind::Referral), QDate());
    }

    void openingSeedsTheChartIndexAndSavingDerivesTheDataSet()
    {
        prepareClaimDetails(services(), course());
        // Opening the details is expected to leave two ChartIndexBK rows with these GraphicNu and
        // Materal values.
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM ChartIndexBK WHERE (GraphicNu = 34 OR GraphicNu = 86) "
                                       u"AND Materal = 1"),
                 qint64(2));
        QCOMPARE(f->add(course(), "1421", "36"), chart::AddResult::Added);
        // A row with an empty code is inserted so the test can check that saving removes it.
        f->db().exec(u"INSERT INTO TreatmentNew (DummyIndex, TreatmentCode, TeethNotationCount) VALUES (?, '', 1)",
                     {course()});
        // Saving is expected to add a 9306 row with qty 1 alongside the 1421 item.
        saveClaimDetails(services(), course());
        QCOMPARE(f->db().scalar(u"SELECT qty FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = '9306'",
                                {course()}),
                 QStringLiteral("1"));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = ''",
                                       {course()}),
                 qint64(0));
    }
};

KEST_TEST(ClaimDetailsTest)
#include "ClaimDetailsTest.moc"
