/*
 * Checks the patient-age rules on claim forms against a fixed reference day, so every expected age
 * stays the same whatever the real date is. The wholeYears rows give ageInYears a birth date and
 * an optional reference date. The patientDetailsChecks rows give runPatientAgeChecks a form whose
 * tick boxes are preset, then compare the boxes it leaves behind. A last test shows that a form
 * with no birth date keeps its entries.
 */
#include "claims/AgeChecks.h"
#include "claims/ClaimForm.h"
#include "practice/Regions.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
namespace region = kest::practice::region;

class AgeChecksTest : public QObject {
    Q_OBJECT
    const QDate today{2026, 12, 4};

private slots:
    void wholeYears_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<int>("age");
        // The birthday is on the 3rd, so on the 2nd the age is still 17. The age only goes up on
        // or after the birthday itself.
        QTest::newRow("18th birthday the day after") << QDate(2008, 11, 3) << QDate(2026, 11, 2) << 17;
        QTest::newRow("on the 18th birthday") << QDate(2008, 11, 2) << QDate(2026, 11, 2) << 18;
        QTest::newRow("birth month, later day") << QDate(2000, 12, 5) << QDate(2026, 12, 4) << 25;
        // Born 29 February 2008, the patient is still 17 on 28 February 2026: a non-leap year does
        // not count the 28th as the birthday.
        QTest::newRow("leap day birthday, not yet") << QDate(2008, 2, 29) << QDate(2026, 2, 28) << 17;
        // A null reference date makes ageInYears fall back to its third argument. Born 2008-12-04
        // against today 2026-12-04 gives 18.
        QTest::newRow("empty reference means today") << QDate(2008, 12, 4) << QDate() << 18;
    }

    void wholeYears()
    {
        QFETCH(QDate, born);
        QFETCH(QDate, on);
        QFETCH(int, age);
        QCOMPARE(ageInYears(born, on, today), age);
    }

    void patientDetailsChecks_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<int>("region");
        QTest::addColumn<bool>("under18");
        QTest::addColumn<bool>("partNhs");
        QTest::newRow("17, England") << QDate(2009, 12, 5) << region::England << true << false;
        QTest::newRow("18 today") << QDate(2008, 12, 4) << region::England << false << false;
        QTest::newRow("20, England") << QDate(2006, 1, 1) << region::England << false << false;
        // In Wales "Part NHS" is expected ticked at 20 and at 61, but not at 18 or 25. In England
        // it is never expected ticked.
        QTest::newRow("20, Wales") << QDate(2006, 1, 1) << region::Wales << false << true;
        QTest::newRow("25, Wales") << QDate(2001, 1, 1) << region::Wales << false << false;
        QTest::newRow("61, Wales") << QDate(1965, 1, 1) << region::Wales << false << true;
        QTest::newRow("18, Wales") << QDate(2008, 1, 1) << region::Wales << false << false;
    }

    void patientDetailsChecks()
    {
        QFETCH(QDate, born);
        QFETCH(int, region);
        QFETCH(bool, under18);
        QFETCH(bool, partNhs);
        ClaimForm form;
        // Under-18 always starts opposite to the expected result, so a check that leaves it alone
        // fails. Part NHS starts opposite only in Wales; elsewhere it starts at the expected
        // false, so those rows show only that it is not ticked.
        form.setTicked(u"Patient under18"_qs, !under18);
        form.setTicked(u"Part NHS"_qs, region == region::Wales ? !partNhs : partNhs);
        form.setDate(u"PDOB"_qs, born);
        runPatientAgeChecks(form, region, today);
        QCOMPARE(form.isTicked(u"Patient under18"_qs), under18);
        QCOMPARE(form.isTicked(u"Part NHS"_qs), partNhs);
    }

    void noBirthDateLeavesTheEntries()
    {
        ClaimForm form;
        form.setTicked(u"Patient under18"_qs, true);
        // With a region number of 6 and no PDOB date, the under-18 tick must survive and Part NHS
        // must stay unticked.
        runPatientAgeChecks(form, 6, today);
        QVERIFY(form.isTicked(u"Patient under18"_qs));
        QVERIFY(!form.isTicked(u"Part NHS"_qs));
    }
};
KEST_TEST(AgeChecksTest)

#include "AgeChecksTest.moc"
