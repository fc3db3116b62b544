/*
 * Checks the rating helpers that need no database, mostly as data-driven QtTest slots whose _data
 * rows feed the slot of the same name. It covers the caries value of a code list, the perio cf
 * from six sextant scores and age range matching. It also covers interval display and running
 * minima, the overall rating, the two numeric codings of a rating, and splitting and toggling
 * "+"-terminated code lists.
 */
#include "oha/OptionLists.h"
#include "oha/RagRating.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::oha;

// Registers Rag with the meta-type system so it can be a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(kest::oha::Rag)

// The rules of the rating that need no database, case by case.
class RatingRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Only a digit directly followed by a plus counts. For example, "x+2+" gives 2, "1+4" gives 1
    // because the trailing 4 has no plus, and "3" or "" gives 0.
    void cariesValueIsTheLargestDigitBeforeAPlus_data()
    {
        QTest::addColumn<QString>("caripres");
        QTest::addColumn<int>("value");
        QTest::newRow("two codes") << "1+3+" << 3;
        QTest::newRow("larger first") << "3+1+" << 3;
        QTest::newRow("one code") << "2+" << 2;
        QTest::newRow("no plus") << "3" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("plus alone") << "+" << 0;
        QTest::newRow("not a digit before") << "x+2+" << 2;
        QTest::newRow("pulp") << "4+" << 4;
        QTest::newRow("trailing code without plus") << "1+4" << 1;
    }
    void cariesValueIsTheLargestDigitBeforeAPlus()
    {
        QFETCH(QString, caripres);
        QFETCH(int, value);
        QCOMPARE(cariesValue(caripres), value);
    }

    // Any 4, or at least three 3s, gives 3; one or two 3s, or a 2, gives 2; otherwise the result
    // is 1. Blanks are skipped, and texts other than these scores, such as "5" or "*", count
    // nothing.
    void perioFactorFromTheSextants_data()
    {
        QTest::addColumn<QStringList>("sextants");
        QTest::addColumn<int>("cf");
        QTest::newRow("a 2 among lower") << QStringList{"0", "1", "2", "1", "0", "0"} << 2;
        QTest::newRow("three 3s") << QStringList{"3", "3", "3", "0", "0", "0"} << 3;
        QTest::newRow("one 4") << QStringList{"0", "0", "0", "0", "4", "0"} << 3;
        QTest::newRow("a 4 beside 1s") << QStringList{"1", "1", "1", "1", "1", "4"} << 3;
        QTest::newRow("one 3") << QStringList{"3", "0", "0", "0", "0", "0"} << 2;
        QTest::newRow("two 3s rate as one") << QStringList{"0", "3", "0", "3", "1", "0"} << 2;
        QTest::newRow("healthy") << QStringList{"0", "1", "1", "0", "0", "1"} << 1;
        QTest::newRow("blanks skipped") << QStringList{"", "", "3", "3", "3", ""} << 3;
        QTest::newRow("other texts count nothing") << QStringList{"*", "x", "5", "1", "", "0"} << 1;
    }
    void perioFactorFromTheSextants()
    {
        QFETCH(QStringList, sextants);
        QFETCH(int, cf);
        // BpeScores holds six entries indexed by size_t, and each sextant string is copied in as
        // given.
        chart::BpeScores scores;
        for (int i = 0; i < 6; ++i)
            scores[size_t(i)] = sextants[i];
        QCOMPARE(perioClinicalFactor(scores), cf);
    }

    // Bounds are exclusive, so "16-25" admits only 17 to 24. Leading spaces are allowed, "< 7"
    // admits ages below 7, and "25+" admits 26 up to 199. A "<" or "+" inside the upper bound is
    // ignored, and an empty or blank range admits nothing.
    void ageRangesHaveStrictBounds_data()
    {
        QTest::addColumn<QString>("agerange");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("16-25 lower bound") << "   16-25" << 16 << false;
        QTest::newRow("16-25 inside low") << "   16-25" << 17 << true;
        QTest::newRow("16-25 inside high") << "   16-25" << 24 << true;
        QTest::newRow("16-25 upper bound") << "   16-25" << 25 << false;
        QTest::newRow("below 7: 6") << "  < 7" << 6 << true;
        QTest::newRow("below 7: 7") << "  < 7" << 7 << false;
        QTest::newRow("single-digit lower bound") << "    6-16" << 7 << true;
        QTest::newRow("open upper: 26") << "   25+" << 26 << true;
        QTest::newRow("open upper: 199") << "   25+" << 199 << true;
        QTest::newRow("open upper ends at 200") << "   25+" << 200 << false;
        QTest::newRow("< and + skipped in the upper bound") << "   16-<25+" << 24 << true;
        QTest::newRow("< skipped: upper bound holds") << "   16-<25+" << 25 << false;
        QTest::newRow("empty admits nothing") << "" << 30 << false;
        QTest::newRow("blank admits nothing") << "     " << 30 << false;
    }
    void ageRangesHaveStrictBounds()
    {
        QFETCH(QString, agerange);
        QFETCH(int, age);
        QFETCH(bool, admitted);
        QCOMPARE(ageRangeAdmits(agerange, age), admitted);
    }

    void intervalsShowNinetyNineAsTwelve()
    {
        // 99 is shown as 12, and other values pass through unchanged.
        QCOMPARE(shownInterval(99), 12);
        QCOMPARE(shownInterval(6), 6);
        QCOMPARE(shownInterval(24), 24);
    }

    void minimaTakeTheLowestIntervalOfAtLeastOne()
    {
        ReviewMinima minima;
        // With nothing folded, recallInterval gives 99.
        QCOMPARE(recallInterval(minima, 40), 99);
        RagRow row;
        row.icm = 0;        // not given: ignored
        row.ureview = 6;
        row.oreview = 12;
        // fold keeps, for each interval, the smallest value of at least 1 seen so far.
        minima.fold(row);
        row.icm = 3;
        row.ureview = 9;    // above the running value: ignored
        row.oreview = -1;
        minima.fold(row);
        QCOMPARE(minima.icm, 3);
        QCOMPARE(minima.ureview, 6);
        QCOMPARE(minima.oreview, 12);
        // Under 18 the recall comes from ureview (6); from 18 on it comes from oreview (12).
        QCOMPARE(recallInterval(minima, 17), 6);
        QCOMPARE(recallInterval(minima, 18), 12);
    }

    // Red beats amber and amber beats green; a list holding only None stays None.
    void oneRedMakesTheOverallRatingRed_data()
    {
        QTest::addColumn<std::vector<Rag>>("ratings");
        QTest::addColumn<Rag>("overall");
        QTest::newRow("red among greens") << std::vector<Rag>{Rag::Green, Rag::Red, Rag::Green} << Rag::Red;
        QTest::newRow("red beside amber") << std::vector<Rag>{Rag::Amber, Rag::Red} << Rag::Red;
        QTest::newRow("amber") << std::vector<Rag>{Rag::Green, Rag::Amber, Rag::None} << Rag::Amber;
        QTest::newRow("all green") << std::vector<Rag>{Rag::Green, Rag::Green} << Rag::Green;
        QTest::newRow("none rated") << std::vector<Rag>{Rag::None} << Rag::None;
    }
    void oneRedMakesTheOverallRatingRed()
    {
        QFETCH(std::vector<Rag>, ratings);
        QFETCH(Rag, overall);
        QCOMPARE(overallRating(ratings), overall);
    }

    void theTwoCodingsRunInOppositeDirections()
    {
        QCOMPARE(ragFromTableCode(1), Rag::Green);
        QCOMPARE(ragFromTableCode(3), Rag::Red);
        QCOMPARE(ragFromRecordCode(1), Rag::Red);
        QCOMPARE(ragFromRecordCode(3), Rag::Green);
        // Table code c and record code 4 - c name the same rating; for example, table 1 and record
        // 3 are both green.
        for (int code : {1, 2, 3})
            QCOMPARE(recordCodeOf(ragFromTableCode(code)), 4 - code);
        // 0 lies outside both codings and maps to None, and None's text is empty.
        QCOMPARE(ragFromTableCode(0), Rag::None);
        QCOMPARE(recordCodeOf(Rag::None), 0);
        QCOMPARE(ragText(Rag::Amber), QStringLiteral("Amber"));
        QCOMPARE(ragText(Rag::None), QString());
    }

    void careCodesSplitAtPlus()
    {
        QCOMPARE(careCodesOf(QStringLiteral("3801+3811+")), (QStringList{"3801", "3811"}));
        // Spaces are trimmed and empty pieces between pluses are dropped.
        QCOMPARE(careCodesOf(QStringLiteral(" 3821 ++3822")), (QStringList{"3821", "3822"}));
        QVERIFY(careCodesOf(QString()).isEmpty());
    }

    void codeListsToggleACode()
    {
        // codesOfList reads the numbers of a "+"-terminated list in order.
        QCOMPARE(codesOfList(u"1+3+"), (QList<int>{1, 3}));
        // An absent code is appended with its plus; a present one is removed together with its
        // plus.
        QCOMPARE(toggledCode(QStringLiteral("1+3+"), 2), QStringLiteral("1+3+2+"));
        QCOMPARE(toggledCode(QStringLiteral("1+3+"), 1), QStringLiteral("3+"));
        QCOMPARE(toggledCode(QString(), 4), QStringLiteral("4+"));
    }
};

KEST_TEST(RatingRulesTest)
#include "RatingRulesTest.moc"
