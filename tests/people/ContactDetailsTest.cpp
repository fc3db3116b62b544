/*
 * Exercises the contact-details functions against a real fixture database: reading a patient's
 * row, loading pick lists, saving, deleting and the recall-only save. The fixture is built once
 * per run. Before every test, init empties it and adds patient 120, so each test starts with no
 * tblContacts2 row. Prompts go to a scripted prompter. The tests compare its shown texts, and
 * cleanup requires every queued answer to be used.
 */
#include "people/ContactDetails.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;

class ContactDetailsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }
    practice::Services &services() { return f().services.services; }

    // Takes the id of the first entry of a pick list; front() relies on the list not being empty.
    int firstOf(people::ContactPickList list) { return people::contactPickList(db(), list).front().id; }

    // Builds a record that passes validation: category and position, the marked fields, hold real
    // pick-list ids rather than 0.
    people::ContactDetails someDetails()
    {
        people::ContactDetails details;
        details.accountNo = QStringLiteral("ACC-120");
        details.categoryId = firstOf(people::ContactPickList::Category);
        details.positionId = firstOf(people::ContactPickList::Position);
        details.directLine = QStringLiteral("0113 000 0000");
        details.lastMail = QDate(2026, 1, 15);
        details.recallLevel = 0;
        details.recallFrequency = 6;
        return details;
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    // Fails a test that queued an answer the code under test never asked for.
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }
    void init()
    {
        f().clear();
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2),
                  QStringLiteral("3 Queen's Road"), QStringLiteral("Leeds")});
    }

    void patientDetailsComeFromThePatientsRow()
    {
        // Sets the E-Mail and TheDentist columns after add, so the checks below show that
        // patientDetails reads them from the patient's row.
        f().set(120, QStringLiteral("E-Mail"), QStringLiteral("sean@example.org"));
        f().set(120, QStringLiteral("TheDentist"), 2);
        const auto details = people::patientDetails(db(), 120);
        QVERIFY(details.has_value());
        QCOMPARE(details->surname, QStringLiteral("O'Neil"));
        QCOMPARE(details->dateOfBirth, QDate(1970, 1, 2));
        QCOMPARE(details->email, QStringLiteral("sean@example.org"));
        QCOMPARE(details->dentistId, 2);
        // An id with no row gives an empty optional rather than a blank record.
        QVERIFY(!people::patientDetails(db(), 999).has_value());
    }

    void pickListsComeInNameOrder()
    {
        QStringList categories;
        for (const auto &item : people::contactPickList(db(), people::ContactPickList::Category))
            categories << item.text;
        QCOMPARE(categories, (QStringList{"Adult", "Child", "Exempt", "Private"}));
    }

    void savingAddsTheRowOnceAndWritesEveryColumn()
    {
        QVERIFY(!people::contactDetailsOf(db(), 120).saved);
        people::ContactDetails details = someDetails();
        QVERIFY(people::saveContactDetails(services(), 120, details));
        // The second save changes one value and empties another, so the reads below show that a
        // save replaces every column rather than keeping old values.
        details.recallFrequency = 12;
        details.directLine.clear();
        QVERIFY(people::saveContactDetails(services(), 120, details));
        // Saving an existing record updates its one row instead of inserting a second.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblContacts2 WHERE patientIndex = 120"), qint64(1));
        // Only the first 16 characters, the date plus hours and minutes, are compared, so seconds
        // do not matter.
        QCOMPARE(db().scalar(u"SELECT theDateCreated FROM tblContacts2")->left(16), QStringLiteral("2026-12-04 10:30"));
        const people::ContactDetails saved = people::contactDetailsOf(db(), 120);
        QVERIFY(saved.saved);
        QCOMPARE(saved.accountNo, QStringLiteral("ACC-120"));
        QCOMPARE(saved.categoryId, details.categoryId);
        QCOMPARE(saved.directLine, QString());
        QCOMPARE(saved.lastMail, QDate(2026, 1, 15));
        QCOMPARE(saved.recallLevel, std::optional<int>(0));
        QCOMPARE(saved.recallFrequency, std::optional<int>(12));
        // Fields the record never set come back as nullopt for optional ones and 0 for ids.
        QCOMPARE(saved.campaignId, std::nullopt);
        QCOMPARE(saved.departmentId, 0);
        QCOMPARE(f().services.prompter.texts(),
                 (QStringList{"Patient details now Saved", "Patient details now Saved"}));
    }

    void markedFieldsMustBeEntered_data()
    {
        QTest::addColumn<bool>("category");
        QTest::addColumn<bool>("position");
        QTest::newRow("no category") << false << true;
        QTest::newRow("no position") << true << false;
    }
    // Each data row leaves one marked field at 0, so the save must fail with the single message
    // and write nothing.
    void markedFieldsMustBeEntered()
    {
        QFETCH(bool, category);
        QFETCH(bool, position);
        people::ContactDetails details = someDetails();
        details.categoryId = category ? details.categoryId : 0;
        details.positionId = position ? details.positionId : 0;
        QVERIFY(!people::saveContactDetails(services(), 120, details));
        QCOMPARE(f().services.prompter.texts(), QStringList{"Items marked * must be entered"});
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblContacts2"), qint64(0));
    }

    void deletingAsksFirst()
    {
        QVERIFY(people::saveContactDetails(services(), 120, someDetails()));
        // Drops the save confirmation so that shown()[0] below is the delete question.
        f().services.prompter.clear();
        // Answers are used in order: No for the first delete, which must return false and leave
        // the row, then Yes for the second.
        f().services.prompter.answerNo().answerYes();
        QVERIFY(!people::deleteContactDetails(services(), 120));
        QVERIFY(people::contactDetailsOf(db(), 120).saved);
        QVERIFY(people::deleteContactDetails(services(), 120));
        QVERIFY(!people::contactDetailsOf(db(), 120).saved);
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Are you sure?"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Delete Contact details"));
    }

    void recallDetailsWriteOnlyTheirColumns()
    {
        QVERIFY(people::saveContactDetails(services(), 120, someDetails()));
        // The braces give level, frequency, last mail and last visit in that order, as the checks
        // below read them back.
        people::saveRecallDetails(services(), 120, {3, 9, QDate(2026, 11, 1), QDate(2026, 10, 20)});
        const people::ContactDetails saved = people::contactDetailsOf(db(), 120);
        QCOMPARE(saved.recallLevel, std::optional<int>(3));
        QCOMPARE(saved.recallFrequency, std::optional<int>(9));
        QCOMPARE(saved.lastMail, QDate(2026, 11, 1));
        QCOMPARE(saved.lastVisit, QDate(2026, 10, 20));
        // A column outside the recall set keeps the value the full save wrote.
        QCOMPARE(saved.accountNo, QStringLiteral("ACC-120"));
    }

    void recallDetailsAddTheRowWhenMissing()
    {
        // No full save comes first, so the recall save must insert the row itself; the level given
        // as nullopt stays null.
        people::saveRecallDetails(services(), 120, {std::nullopt, 6, {}, {}});
        const people::ContactDetails saved = people::contactDetailsOf(db(), 120);
        QVERIFY(saved.saved);
        QCOMPARE(saved.recallFrequency, std::optional<int>(6));
        QCOMPARE(saved.recallLevel, std::nullopt);
    }
};

KEST_TEST(ContactDetailsTest)
#include "ContactDetailsTest.moc"
