/*
 * Checks the pure coding functions of a claim build against hand-picked tick boxes. boxes() stands
 * in for a claim's columns, answering each column name with a set text, "X" for a ticked box, or
 * an empty string. It covers the colon-separated claim type and treatment arrangement codes and
 * remission codes with and without evidence. It also covers which ticks win over others, the
 * age-65 codes by sex, and the declaration code.
 */
#include "support/TestRegistry.h"
#include "transmission/ClaimBuildCodes.h"

#include <QHash>
#include <QTest>

using namespace kest::transmission;

namespace {

// Boxes ticked by name; "RemissionEvidence" among them means evidence seen.
ClaimBoxes boxes(const QStringList &ticked, const QHash<QString, QString> &texts = {})
{
    // A set text takes precedence over a tick, so a column can hold a value such as an amount
    // rather than "X".
    return [ticked, texts](const QString &column) {
        if (texts.contains(column))
            return texts.value(column);
        return ticked.contains(column) ? QStringLiteral("X") : QString();
    };
}

// Accepted on 2024-05-01 and born in 1980, this patient is 44, well short of the age-65 codes.
const RemissionFacts Adult{QDate(2024, 5, 1), QDate(1980, 1, 1), QStringLiteral("F")};

} // namespace

class ClaimBuildCodesTest : public QObject {
    Q_OBJECT

private slots:
    void claimTypeAndArrangementPlaces()
    {
        // One place per box, with set boxes marked 1: "Initial Registration" fills the first of
        // six places. Part NHS adds a seventh place after the six.
        QCOMPARE(claimTypeCode(boxes({"Initial Registration"})), QStringLiteral("1:::::"));
        QCOMPARE(claimTypeCode(boxes({"Re-Registration", "Part NHS"})), QStringLiteral(":1::::1"));
        QCOMPARE(claimTypeCode(boxes({})), QStringLiteral(":::::"));
        // Empty arrangement boxes still give four places separated by three colons.
        QCOMPARE(treatmentArrangementCode(boxes({})), QStringLiteral(":::"));
        QCOMPARE(treatmentArrangementCode(boxes({"TContCareAt18", "Item41B"})), QStringLiteral("1:::1"));
        QCOMPARE(treatmentArrangementCode(boxes({"Trauma", "OrthoStudycasts"})), QStringLiteral(":1:1:"));
    }

    void remissionCodes_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("withoutEvidence");
        QTest::addColumn<int>("withEvidence");
        // Most pairs are n without evidence and n+1 with it. Universal credit is the other way
        // round (39 and 38), part NHS gives 37 and 36, and under 18 gives 28 either way.
        QTest::newRow("none") << QStringList{} << 0 << 0;
        QTest::newRow("full-time education") << QStringList{"Aged 18FT Education"} << 1 << 2;
        QTest::newRow("expectant mother") << QStringList{"Expectant mother"} << 3 << 4;
        QTest::newRow("nursing mother") << QStringList{"Nursing mother"} << 5 << 6;
        QTest::newRow("full remission") << QStringList{"Full remission AG2"} << 13 << 14;
        QTest::newRow("partial remission") << QStringList{"Partial remission AG3"} << 15 << 16;
        QTest::newRow("income support") << QStringList{"IncomeSupport"} << 17 << 18;
        QTest::newRow("family tax credit") << QStringList{"WFamilyTaxCredit"} << 31 << 32;
        QTest::newRow("disabled person's tax credit") << QStringList{"DPersonTaxCredit"} << 23 << 24;
        QTest::newRow("jobseeker's allowance") << QStringList{"JobSeekerAllowance"} << 25 << 26;
        QTest::newRow("pension credit") << QStringList{"PensionCredit"} << 33 << 34;
        QTest::newRow("employment and support") << QStringList{"IncomeEmpSupport"} << 83 << 84;
        QTest::newRow("universal credit") << QStringList{"universalcredit"} << 39 << 38;
        // With income support and expectant mother both ticked, the income support code comes out.
        QTest::newRow("the later box wins") << QStringList{"IncomeSupport", "Expectant mother"} << 17 << 18;
        QTest::newRow("part NHS over an exemption") << QStringList{"IncomeSupport", "Part NHS"} << 37 << 36;
        QTest::newRow("under 18 over all") << QStringList{"Part NHS", "Patient under18"} << 28 << 28;
    }
    void remissionCodes()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, withoutEvidence);
        QFETCH(int, withEvidence);
        QCOMPARE(remissionCode(boxes(ticked), Adult), withoutEvidence);
        // The same ticks again, plus RemissionEvidence, which must switch each code to its
        // with-evidence value.
        QCOMPARE(remissionCode(boxes(ticked + QStringList{"RemissionEvidence"}), Adult), withEvidence);
    }

    void partialRemissionMayHoldItsAmount()
    {
        // An amount in the partial remission column counts as that box being ticked.
        QCOMPARE(remissionCode(boxes({}, {{"Partial remission AG3", "25.50"}}), Adult), 15);
    }

    void patientsOf65AtAcceptanceByTheirSex_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<int>("expected");
        const QDate accepted(2024, 5, 1);
        // 23725 days is 65 × 365. Exactly that many days before acceptance gives 71 for a woman
        // and 72 for a man, while one day fewer gives 0.
        QTest::newRow("woman, 23725 days") << accepted.addDays(-23725) << "F" << QStringList{} << 71;
        QTest::newRow("man, 23725 days") << accepted.addDays(-23725) << "M" << QStringList{} << 72;
        QTest::newRow("a day short") << accepted.addDays(-23724) << "M" << QStringList{} << 0;
        // With the sex unknown no age code comes out, even at about 82 years.
        QTest::newRow("sex unknown") << accepted.addDays(-30000) << "" << QStringList{} << 0;
        // The age code wins over a ticked exemption, but Part NHS wins over age, giving 37.
        QTest::newRow("over an exemption") << accepted.addDays(-30000) << "F" << QStringList{"PensionCredit"} << 71;
        QTest::newRow("part NHS after age") << accepted.addDays(-30000) << "F" << QStringList{"Part NHS"} << 37;
    }
    void patientsOf65AtAcceptanceByTheirSex()
    {
        QFETCH(QDate, born);
        QFETCH(QString, sex);
        QFETCH(QStringList, ticked);
        QFETCH(int, expected);
        QCOMPARE(remissionCode(boxes(ticked), {QDate(2024, 5, 1), born, sex}), expected);
    }

    void theDeclarationSaysWhetherEvidenceWasSeen()
    {
        // Code 0 whenever there is no remission, even with evidence ticked. Otherwise 1 means
        // evidence not seen and 2 means seen.
        QCOMPARE(declarationCode(boxes({}), 0), 0);
        QCOMPARE(declarationCode(boxes({"IncomeSupport"}), 17), 1);
        QCOMPARE(declarationCode(boxes({"IncomeSupport", "RemissionEvidence"}), 18), 2);
        QCOMPARE(declarationCode(boxes({"RemissionEvidence"}), 0), 0);
    }
};

KEST_TEST(ClaimBuildCodesTest)
#include "ClaimBuildCodesTest.moc"
