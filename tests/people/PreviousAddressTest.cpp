/*
 * Tests saving, reading and deleting a patient's previous address. The address is kept as its own
 * row in Employee Data and linked from the patient's Verify New Pin column, which holds that row's
 * payroll ID. Before each test, init clears the fixture, putting PatNo back to 100, and adds
 * patient 120, so the first new address key is 100.
 */
#include "people/PreviousAddress.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;

class PreviousAddressTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }
    practice::Services &services() { return f().services.services; }

    // Address2 is filled so a later test can clear it and check that the saved line becomes empty.
    static people::PreviousAddress anAddress()
    {
        people::PreviousAddress previous;
        previous.address.address1 = QStringLiteral("7 St John's Close");
        previous.address.address2 = QStringLiteral("Flat 2");
        previous.address.town = QStringLiteral("York");
        previous.address.postCode = QStringLiteral("YO1 7HH");
        return previous;
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }
    void init()
    {
        f().clear();
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán")});
    }

    void savingANewAddressTakesAKeyAndLinksThePatient()
    {
        const int id = people::savePreviousAddress(services(), 120, anAddress());
        // The key comes from PatNo, reset to 100 by clear.
        QCOMPARE(id, 100);
        QCOMPARE(f().textOf(120, QStringLiteral("Verify New Pin")), QStringLiteral("100"));
        const people::PreviousAddress shown = people::previousAddressOf(db(), 120);
        QCOMPARE(shown.addressId, 100);
        QCOMPARE(shown.address.address1, QStringLiteral("7 St John's Close"));
        QCOMPARE(shown.address.postCode, QStringLiteral("YO1 7HH"));
        // A successful save shows exactly one confirmation message.
        QCOMPARE(f().services.prompter.shown().size(), size_t(1));
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Saved successfully"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Save record"));
    }

    void savingAgainChangesTheSameRowAndEmptiesClearedLines()
    {
        const int id = people::savePreviousAddress(services(), 120, anAddress());
        people::PreviousAddress changed = people::previousAddressOf(db(), 120);
        changed.address.address2.clear();
        changed.address.county = QStringLiteral("North Yorkshire");
        // Saving an address that already has a key updates that row and returns the same key.
        QCOMPARE(people::savePreviousAddress(services(), 120, changed), id);
        const people::PreviousAddress shown = people::previousAddressOf(db(), 120);
        QCOMPARE(shown.address.address2, QString());
        QCOMPARE(shown.address.county, QStringLiteral("North Yorkshire"));
        // Only two rows exist, the patient and one address, so the second save inserted nothing.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Employee Data`"), qint64(2));
    }

    void anAddressTakenByNewIsAddedUnderThatKey()
    {
        people::PreviousAddress address = anAddress();
        // A preset key with no row behind it is inserted under that key rather than one taken from
        // PatNo.
        address.addressId = 4321;
        QCOMPARE(people::savePreviousAddress(services(), 120, address), 4321);
        QCOMPARE(people::previousAddressOf(db(), 120).address.town, QStringLiteral("York"));
    }

    void deletingLeavesTheLinkAndTheWindowShowsEmptyBoxes()
    {
        const int id = people::savePreviousAddress(services(), 120, anAddress());
        people::deletePreviousAddress(db(), id);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Payroll ID` = ?", {id}), qint64(0));
        // The patient's link still holds the deleted key after the delete.
        QCOMPARE(f().textOf(120, QStringLiteral("Verify New Pin")), QString::number(id));
        const people::PreviousAddress shown = people::previousAddressOf(db(), 120);
        // With the row gone, the read gives key 0 and empty lines.
        QCOMPARE(shown.addressId, 0);
        QCOMPARE(shown.address.address1, QString());
        QCOMPARE(shown.address.town, QString());
        // Saving again takes a new key: a removed one is never reused.
        QCOMPARE(people::savePreviousAddress(services(), 120, anAddress()), id + 1);
    }

    void aLinkToAPersonIsNeitherShownNorDeleted()
    {
        f().add({121, QStringLiteral("Patient"), QStringLiteral("Smith"), QStringLiteral("Ava"), {},
                 QStringLiteral("1 High Street")});
        // Links 120 to another patient's row: previousAddressOf shows nothing for it, and
        // deletePreviousAddress leaves that row in place.
        f().set(120, QStringLiteral("Verify New Pin"), 121);
        QCOMPARE(people::previousAddressOf(db(), 120).address.address1, QString());
        people::deletePreviousAddress(db(), 121);
        QCOMPARE(f().textOf(121, QStringLiteral("Surname")), QStringLiteral("Smith"));
    }
};

KEST_TEST(PreviousAddressTest)
#include "PreviousAddressTest.moc"
