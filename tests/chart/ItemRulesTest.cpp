/*
 * Exercises the 36 claim tooth columns, how one tooth's mark steps from one state to the next, how
 * teeth and completed teeth are counted from the marks, and priceOf's fee and charge built from a
 * unit price. The pricing cases all use a unit of 40.00 fee and 30.00 charge, with FeeRow values
 * built by scaleRow.
 */
#include "chart/ItemPricing.h"
#include "chart/TeethNotation.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

namespace {

// Dereferences the parsed Money, so only valid amounts may be passed.
Money pounds(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Sets only the scale code and the two maxima; every other FeeRow field keeps its default.
FeeRow scaleRow(const char *scaleCode, const char *dentistMax, const char *patientMax)
{
    FeeRow row;
    row.scaleCode = ScaleCode(QString::fromLatin1(scaleCode));
    row.dentistMax = pounds(dentistMax);
    row.patientMax = pounds(patientMax);
    return row;
}

} // namespace

// The rules of one item that need no database: the claim line's teeth and the money.
class ItemRulesTest : public QObject {
    Q_OBJECT

private slots:
    void toothColumnsAreTheThirtySixPositionsInClaimOrder()
    {
        // Four quadrants of nine in the order UR, UL, LL, LR: UL1 sits at index 9, LL9 at 26 and
        // LR9 at 35.
        QCOMPARE(toothColumns().size(), 36);
        QCOMPARE(toothColumns().first(), QStringLiteral("UR1"));
        QCOMPARE(toothColumns().at(9), QStringLiteral("UL1"));
        QCOMPARE(toothColumns().at(26), QStringLiteral("LL9"));
        QCOMPARE(toothColumns().last(), QStringLiteral("LR9"));
        QVERIFY(isToothColumn(QStringLiteral("LL6")));
        // Only exact names pass: LL0 and extra text after a valid name are both refused.
        QVERIFY(!isToothColumn(QStringLiteral("LL0")));
        QVERIFY(!isToothColumn(QStringLiteral("UR1; DROP")));
    }

    void aToothStepsPlannedCompletedCleared_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        // Empty becomes planned 36P, planned becomes completed 36X, and a completed mark or any
        // other mark clears the tooth.
        QTest::newRow("empty") << "" << "36P";
        QTest::newRow("planned") << "36P" << "36X";
        QTest::newRow("completed") << "36X" << "";
        QTest::newRow("other mark") << "36T" << "";
        // A bare P steps like a planned mark, and a bare T clears like any other mark.
        QTest::newRow("bare planned mark") << "P" << "36X";
        QTest::newRow("bare T") << "T" << "";
    }
    void aToothStepsPlannedCompletedCleared()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QCOMPARE(steppedToothValue(current, QStringLiteral("36")), next);
    }

    void teethAreCountedFromTheMarks_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("teeth");
        QTest::addColumn<int>("completed");
        QTest::newRow("none") << QStringList{"", "", ""} << "1501" << 0 << 0;
        // 36P, 46X and T make three teeth; only 46X is completed, so T counts as a tooth but not
        // as done.
        QTest::newRow("planned and completed") << QStringList{"36P", "", "46X", "T"} << "1501" << 3 << 1;
        // Each of these three codes counts one tooth however many are marked; for 1421 that one
        // tooth is also completed.
        QTest::newRow("1421 counts one") << QStringList{"36P", "46X", "16X"} << "1421" << 1 << 1;
        QTest::newRow("1426 counts one") << QStringList{"36P", "46P"} << "1426" << 1 << 0;
        QTest::newRow("1431 counts one") << QStringList{"74X", "84X"} << "1431" << 1 << 1;
    }
    void teethAreCountedFromTheMarks()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, code);
        QFETCH(int, teeth);
        QFETCH(int, completed);
        const TeethCounts counts = countTeeth(values, code);
        QCOMPARE(counts.teeth, teeth);
        QCOMPARE(counts.completed, completed);
    }

    void priceIsCountTimesUnitWithCapsAndThreshold_data()
    {
        QTest::addColumn<QString>("scaleCode");
        QTest::addColumn<QString>("dentistMax");
        QTest::addColumn<QString>("patientMax");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("freeItem");
        QTest::addColumn<QString>("dentist");
        QTest::addColumn<QString>("patient");
        // unit: 40.00 fee, 30.00 charge; full amounts always 40 x count and 30 x count
        QTest::newRow("no maxima") << "" << "0" << "0" << 3 << false << "120" << "90";
        // Three units make 120 and 90, so maxima of 100 and 50 cap both.
        QTest::newRow("both capped") << "" << "100" << "50" << 3 << false << "100" << "50";
        QTest::newRow("under the caps") << "" << "100" << "50" << 1 << false << "40" << "30";
        // Maxima of 6.55 and 5.24 leave 80 and 60 alone, while 6.56 and 5.25 cap them down to
        // exactly those amounts.
        QTest::newRow("maxima at 6.55 and 5.24 do not cap") << "" << "6.55" << "5.24" << 2 << false << "80" << "60";
        QTest::newRow("just above them do") << "" << "6.56" << "5.25" << 2 << false << "6.56" << "5.25";
        // A free item charges the patient nothing, while the dentist fee is still capped at 100.
        QTest::newRow("free item") << "" << "100" << "50" << 3 << true << "100" << "0";
        // CB>02 with 3 items passes the threshold, so the maxima of 70 and 45 apply.
        QTest::newRow("above the threshold") << "CB>02" << "70" << "45" << 3 << false << "70" << "45";
        QTest::newRow("threshold not passed") << "CB>02" << "200" << "100" << 2 << false << "80" << "60";
        // A below band such as CB<09 is no threshold, and zero maxima leave 120 and 90.
        QTest::newRow("below-band is no threshold") << "CB<09" << "0" << "0" << 3 << false << "120" << "90";
        QTest::newRow("threshold without maxima") << "CB>02" << "0" << "0" << 3 << false << "120" << "90";
    }
    void priceIsCountTimesUnitWithCapsAndThreshold()
    {
        QFETCH(QString, scaleCode);
        QFETCH(QString, dentistMax);
        QFETCH(QString, patientMax);
        QFETCH(int, count);
        QFETCH(bool, freeItem);
        QFETCH(QString, dentist);
        QFETCH(QString, patient);
        const ItemPrice price =
            priceOf(scaleRow(qPrintable(scaleCode), qPrintable(dentistMax), qPrintable(patientMax)),
                    UnitFee{pounds("40"), pounds("30")}, count, freeItem);
        // Compared as SQL text, so the stored forms must match exactly.
        QCOMPARE(price.dentistFee.toSqlText(), pounds(qPrintable(dentist)).toSqlText());
        QCOMPARE(price.patientCharges.toSqlText(), pounds(qPrintable(patient)).toSqlText());
        // The full amounts ignore caps, thresholds and the free flag: always 40 and 30 times the
        // count.
        QCOMPARE(price.fullDentistFee.toSqlText(), (pounds("40") * count).toSqlText());
        QCOMPARE(price.fullPatientCharges.toSqlText(), (pounds("30") * count).toSqlText());
    }
};

KEST_TEST(ItemRulesTest)
#include "ItemRulesTest.moc"
