#include "people/ContactDetails.h"
#include "people/NhsNumber.h"
#include "people/People.h"
#include "people/PreviousAddress.h"
#include "people/PreviousDentist.h"
#include "practice/PracticeSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;

// The demo practice gives the people windows something to show.
class DemoPeopleTest : public QObject {
    Q_OBJECT

private slots:
    void demoPatientsHaveAddressesDentistsAndDetails()
    {
        test::TestDatabase demo(test::TestDatabase::Content::Demo);
        db::Database &db = demo.db();
        QCOMPARE(people::previousAddressOf(db, 101).address.town, QStringLiteral("York"));
        const auto dentist = people::previousDentist(db, people::previousDentistOf(db, 101));
        QVERIFY(dentist.has_value());
        QVERIFY(!dentist->fullName.isEmpty());
        QCOMPARE(people::previousDentists(db).size(), size_t(4));
        QVERIFY(people::contactDetailsOf(db, 100).saved);
        QVERIFY(people::contactDetailsOf(db, 100).categoryId != 0);
        QVERIFY(people::carePlanOf(db, 105) != 0);
        // The rows taken for the demo came from PatNo: the next one is free.
        const int next = people::nextPayrollId(db);
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Payroll ID` >= ?", {next}), qint64(0));
        QVERIFY(people::practitionersSetUp(db));
        // Every demo patient's NHS number passes the check the patient details make.
        const db::ResultSet numbers = db.query(u"SELECT `Payroll ID`, `Health Service Number` FROM `Employee Data` "
                                               u"WHERE `Type` = 'Patient'");
        QVERIFY(!numbers.isEmpty());
        for (const db::Row row : numbers)
            QVERIFY2(people::isNhsNumber(row.text(u"Health Service Number")),
                     qPrintable(QString::number(row.int32(u"Payroll ID"))));
    }
};

KEST_TEST(DemoPeopleTest)
#include "DemoPeopleTest.moc"
