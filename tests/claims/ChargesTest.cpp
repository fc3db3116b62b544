/*
 * Exercises the charge rules for a course of treatment. They cover when banded charging applies
 * for an acceptance date, fee month and region, and which band a list of items falls in. They also
 * cover how sumCourseItems splits NHS and private money, the patient-maximum warnings, and the
 * care payment level of a contract. Each test function gets a new ChargesFixture and adds only the
 * fee rows it needs. cleanup checks that every scripted prompter answer was used before dropping
 * the fixture, so queuing an answer that is never asked for fails the test.
 */
#include "ChargesFixture.h"
#include "claims/Charges.h"
#include "practice/Regions.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
namespace region = kest::practice::region;
using test::money;
using test::nhsItem;
using test::privateItem;

// Items written as "code" or "code*quantity", NHS unless the code starts with "P".
static std::vector<chart::TreatmentItem> itemsFrom(const QStringList &texts)
{
    // Splits each text on '*', so "9150*2" gives code 9150 with quantity 2 and "B1" gives quantity
    // 1. Prices stay empty, because the tests using this compare only the band.
    std::vector<chart::TreatmentItem> items;
    for (const QString &text : texts) {
        const QStringList parts = text.split(QLatin1Char('*'));
        chart::TreatmentItem item = parts[0].startsWith(QLatin1Char('P')) ? privateItem(parts[0], {}, {})
                                                                : nhsItem(parts[0], {}, {});
        // A missing quantity means 1. A non-numeric one becomes 0 through toInt.
        item.quantity = parts.size() > 1 ? parts[1].toInt() : 1;
        items.push_back(item);
    }
    return items;
}

class ChargesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChargesFixture> f;

private slots:
    // Building a new fixture for every test function and data row keeps inserted fee rows and
    // config updates from leaking into the next test.
    void init() { f = std::make_unique<test::ChargesFixture>(); }
    void cleanup()
    {
        // This runs before the reset, while the prompter still exists.
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void bandedChargingByAcceptanceDate_data()
    {
        QTest::addColumn<QDate>("accepted");
        QTest::addColumn<int>("feeMonth");
        QTest::addColumn<int>("region");
        QTest::addColumn<bool>("banded");
        // With fee month 4, 31 March 2006 is not banded but 1 April 2006 is. December 2005 is not
        // banded while January 2007 is, so the year decides when it differs.
        QTest::newRow("2006 before the fee month") << QDate(2006, 3, 31) << 4 << region::England << false;
        QTest::newRow("2006 in the fee month") << QDate(2006, 4, 1) << 4 << region::England << true;
        QTest::newRow("2005 after the fee month") << QDate(2005, 12, 1) << 4 << region::England << false;
        QTest::newRow("2007 before the fee month") << QDate(2007, 1, 10) << 4 << region::England << true;
        // For Northern Ireland the same April start applies in 2025. The Wales row is banded in
        // February 2024, before the fee month. An empty acceptance date is never banded.
        QTest::newRow("region 4, before the fee month") << QDate(2025, 1, 10) << 4 << region::NorthernIreland << false;
        QTest::newRow("region 4, from the fee month") << QDate(2025, 4, 1) << 4 << region::NorthernIreland << true;
        QTest::newRow("region 6") << QDate(2024, 2, 1) << 4 << region::Wales << true;
        QTest::newRow("no acceptance date") << QDate() << 4 << region::England << false;
    }

    void bandedChargingByAcceptanceDate()
    {
        QFETCH(QDate, accepted);
        QFETCH(int, feeMonth);
        QFETCH(int, region);
        QFETCH(bool, banded);
        QCOMPARE(isBandedCharging(accepted, feeMonth, region), banded);
    }

    void bandedChargingOfAFormReadsThePracticeFeeMonth()
    {
        f->addPatient(100, QStringLiteral("Patel"));
        ClaimForm form = f->openForm(100);
        form.setDate(u"Acceptance Date"_qs, QDate(2025, 2, 10));
        f->services->session.region = region::NorthernIreland;
        QVERIFY(!bandedChargingForForm(f->services->services, form)); // the practice's fee month is April

        // Moving FeeMonth to 2 makes the same 10 February date banded. This shows the form variant
        // reads the month from tblGlobalSysConfig.
        f->db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 2 WHERE Item = 'FeeMonth'");
        QVERIFY(bandedChargingForForm(f->services->services, form));

        // Clearing Dentist Name makes the form unbanded even though the date and fee month still
        // match.
        form.setNumber(u"Dentist Name"_qs, std::nullopt);
        QVERIFY(!bandedChargingForForm(f->services->services, form));
    }

    void courseBand_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("band");
        QTest::newRow("no items") << QStringList{} << 0;
        // The band is the highest one seen. BO, with scale code NHS+B+O, counts as 3.
        QTest::newRow("highest band wins") << QStringList{"B1", "B3", "B2"} << 3;
        QTest::newRow("O counts as band 3") << QStringList{"B1", "BO"} << 3;
        // A 9150 of quantity 2 sets band 2 even after a band-3 BO. A later B3 still raises it to
        // 3, and a later B1 does not lower it.
        QTest::newRow("O then 9150 of quantity 2") << QStringList{"BO", "9150*2"} << 2;
        QTest::newRow("9150 of 2 then a band 3 code") << QStringList{"9150*2", "B3"} << 3;
        QTest::newRow("9150 of 2 then a band 1 code") << QStringList{"9150*2", "B1"} << 2;
        // PX has type "1" and the band-3 scale code, and the row expects it to be ignored, leaving
        // band 2.
        QTest::newRow("code without an NHS row") << QStringList{"B2", "PX"} << 2;
        QTest::newRow("codes match whatever their case") << QStringList{"bo"} << 3;
    }

    void courseBand()
    {
        QFETCH(QStringList, items);
        QFETCH(int, band);
        f->addBandRows();
        f->addFee(u"B1"_qs, money("1"), money("20"), u"NHS+B+1"_qs);
        f->addFee(u"B2"_qs, money("3"), money("65"), u"NHS+B+2"_qs);
        f->addFee(u"B3"_qs, money("12"), money("200"), u"NHS+B+3"_qs);
        f->addFee(u"BO"_qs, money("21"), money("200"), u"NHS+B+O"_qs);
        f->addFee(u"PX"_qs, money("50"), money("50"), u"NHS+B+3"_qs, u"1"_qs); // a private row
        QCOMPARE(claims::courseBand(f->db(), itemsFrom(items)), band);
    }

    void bandedCourseChargesItsHighestItem_data()
    {
        QTest::addColumn<bool>("banded");
        QTest::addColumn<Money>("dentistFee");
        QTest::addColumn<Money>("patientCharge");
        // Banded, only the dearest NHS item counts (12 / 200). Unbanded, both are added: 1 + 12 =
        // 13 and 20 + 200 = 220. Private items always add up: 45 + 60 = 105 and 45 + 55.5 = 100.5.
        QTest::newRow("banded") << true << money("12") << money("200");
        QTest::newRow("not banded") << false << money("13") << money("220");
    }

    void bandedCourseChargesItsHighestItem()
    {
        QFETCH(bool, banded);
        QFETCH(Money, dentistFee);
        QFETCH(Money, patientCharge);
        const std::vector<chart::TreatmentItem> items{nhsItem(u"1001"_qs, money("1"), money("20")),
                                            nhsItem(u"2712"_qs, money("12"), money("200")),
                                            privateItem(u"PEX"_qs, money("45"), money("45")),
                                            privateItem(u"PSP"_qs, money("60"), money("55.5"))};
        const CourseTotals totals = sumCourseItems(f->db(), items, banded);
        QCOMPARE(totals.nhsDentistFee, dentistFee);
        QCOMPARE(totals.nhsPatientCharge, patientCharge);
        QCOMPARE(totals.nhsFullDentistFee, dentistFee);
        QCOMPARE(totals.nhsFullPatientCharge, patientCharge);
        QCOMPARE(totals.privateDentistFee, money("105"));
        QCOMPARE(totals.privatePatientCharge, money("100.5"));
        // The patient total adds the NHS and private patient charges, for example 200 + 100.5 =
        // 300.5 when banded.
        QCOMPARE(totals.patientTotal(), patientCharge + money("100.5"));
    }

    void codesWithARoleInTheTotals_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("bandBox");
        QTest::addColumn<Money>("dentistFee");
        QTest::addColumn<Money>("patientCharge");
        QTest::addColumn<bool>("examinationOnly");
        // Each code below is priced 3 / 65.00, except 9164 at 0 / 20.00.
        QTest::newRow("examinations only") << QStringList{"0101", "9317"} << 0 << money("3") << money("65") << true;
        QTest::newRow("examination and more") << QStringList{"0101", "1001"} << 0 << money("3") << money("65")
                                              << false;
        QTest::newRow("private items only") << QStringList{"PEX"} << 0 << Money() << Money() << false;
        // With 9164 present, the patient charge becomes 20 while the dentist fee stays 3. With
        // 9153 or 9163, the patient charge is empty.
        QTest::newRow("incomplete treatment charge") << QStringList{"2712", "9164"} << 0 << money("3") << money("20")
                                                     << false;
        QTest::newRow("guaranteed repair") << QStringList{"2712", "9153"} << 0 << money("3") << Money() << false;
        QTest::newRow("free repair") << QStringList{"9163", "2712"} << 0 << money("3") << Money() << false;
        // A band box of 3 forces the band-3 row, 12 / 200, even alongside 9153. A band box of 2
        // with 9164 gives the band-2 price 3 / 65 instead of the 20 charge.
        QTest::newRow("band chosen on the claim") << QStringList{"0101"} << 3 << money("12") << money("200") << true;
        QTest::newRow("band chosen, free repair") << QStringList{"2712", "9153"} << 3 << money("12") << money("200")
                                                  << false;
        QTest::newRow("band chosen, incomplete treatment")
            << QStringList{"2712", "9164"} << 2 << money("3") << money("65") << false;
        // Band 5 has no 9150 row, and the totals stay at the item-derived 3 / 65.
        QTest::newRow("band without a row") << QStringList{"1001"} << 5 << money("3") << money("65") << false;
    }

    void codesWithARoleInTheTotals()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, bandBox);
        QFETCH(Money, dentistFee);
        QFETCH(Money, patientCharge);
        QFETCH(bool, examinationOnly);
        f->addBandRows();
        std::vector<chart::TreatmentItem> items;
        for (const QString &code : codes) {
            if (code.startsWith(u'P'))
                items.push_back(privateItem(code, money("45"), money("45")));
            else if (code == u"9164")
                items.push_back(nhsItem(code, {}, money("20")));
            else
                items.push_back(nhsItem(code, money("3"), money("65")));
        }
        // Banded charging is always on here. The band box comes from the row, and rows with 0
        // expect totals taken from the items.
        const CourseTotals totals = sumCourseItems(f->db(), items, true, bandBox);
        QCOMPARE(totals.nhsDentistFee, dentistFee);
        QCOMPARE(totals.nhsPatientCharge, patientCharge);
        QCOMPARE(totals.examinationOnly, examinationOnly);
    }

    // 1000 items at 0.10 must give exactly 100.00 in units. Three private items at 33.3333 give
    // 99.9999. Three at 0.0001 give 3 units, so one unit is 0.0001. The total of 199.9999 is
    // displayed rounded as "200.00".
    void manyItemsSumWithoutDrift()
    {
        // 0.10 a thousand times is 99.9999999999986 in binary floating point.
        std::vector<chart::TreatmentItem> items(1000, nhsItem(u"1001"_qs, money("0.1"), money("0.1")));
        items.insert(items.end(), 3, privateItem(u"PSP"_qs, money("0.0001"), money("33.3333")));
        const CourseTotals totals = sumCourseItems(f->db(), items, false);
        QCOMPARE(totals.nhsPatientCharge.units(), qint64(100 * Money::UnitsPerPound));
        QCOMPARE(totals.nhsDentistFee.toDisplay(), u"100.00"_qs);
        QCOMPARE(totals.privatePatientCharge, money("99.9999"));
        QCOMPARE(totals.privateDentistFee.units(), qint64(3));
        QCOMPARE(totals.patientTotal().toDisplay(), u"200.00"_qs);
    }

    void capWarnings_data()
    {
        QTest::addColumn<bool>("withPatMax");
        QTest::addColumn<Money>("total");
        QTest::addColumn<QString>("message");
        const QString recommended = u"Please note that this patients charge has exceeded the recommended max limit "
                                    u"you must seek Approval first, you can do so by ticking the RPA flag"_qs;
        const QString priorApproval = u"Please note that this patient charge has exceeded the Prior Approval limit "
                                      u"to process this cliam please Tick the RPA flag"_qs;
        // With PatMax (200 / 600), totals below 200 give no message. From 200 up to 599.99 they
        // give the recommended-limit text, and from 600 the prior-approval text. Without the row,
        // even 900 gives nothing. The texts are compared character for character.
        QTest::newRow("below the maximum") << true << money("199.99") << QString();
        QTest::newRow("exactly the maximum") << true << money("200") << recommended;
        QTest::newRow("just below prior approval") << true << money("599.99") << recommended;
        QTest::newRow("prior approval limit") << true << money("600") << priorApproval;
        QTest::newRow("no PatMax row") << false << money("900") << QString();
    }

    void capWarnings()
    {
        QFETCH(bool, withPatMax);
        QFETCH(Money, total);
        QFETCH(QString, message);
        if (withPatMax)
            f->addPatMax();
        checkPatientMax(f->services->services, total);
        const auto &shown = f->services->prompter.shown();
        // Exactly one prompt is expected when a message is due, and none otherwise.
        QCOMPARE(shown.size(), message.isEmpty() ? size_t(0) : size_t(1));
        if (!message.isEmpty()) {
            QCOMPARE(shown[0].text, message);
            QCOMPARE(shown[0].title, QString());
            QCOMPARE(shown[0].icon, platform::PromptIcon::Information);
        }
    }

    void carePaymentLevelOfAContract()
    {
        f->db().exec(u"UPDATE `Employee Data` SET CarePaymentLevel = 3 WHERE `Payroll ID` = 2");
        f->addPatient(100, QStringLiteral("Patel"));
        f->db().exec(u"UPDATE `Employee Data` SET `Health Service Number` = '654321/0002', CarePaymentLevel = 9 "
                     u"WHERE `Payroll ID` = 100");
        // The number is given with spaces around it and still finds level 3. The patient's row
        // with level 9 is not treated as a contract, and an unknown number gives 0.
        QCOMPARE(carePaymentLevel(f->db(), u" 123456/0001 "_qs), 3);
        QCOMPARE(carePaymentLevel(f->db(), u"654321/0002"_qs), 0); // a patient's number, not a contract
        QCOMPARE(carePaymentLevel(f->db(), u"999999/0001"_qs), 0);
    }
};

KEST_TEST(ChargesTest)
#include "ChargesTest.moc"
