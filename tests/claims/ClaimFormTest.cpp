/*
 * Checks ClaimForm and its free functions against a ClaimsFixture database. The column catalogue
 * must match the live `FP17B Header` table, and opening a form copies the patient record into a
 * single row that later opens reuse. Saving writes only changed columns, which read back in their
 * stored shapes, and each tick column toggles between "X" and its own cleared value. init and
 * cleanup give every slot a fresh fixture, so rows added in one slot are never seen by the next.
 */
#include "ClaimsFixture.h"
#include "claims/ClaimForm.h"
#include "claims/ClaimFormColumns.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;

class ClaimFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;

private slots:
    // QtTest calls init before and cleanup after each slot; resetting the pointer discards the
    // fixture and its database between slots.
    void init() { f = std::make_unique<test::ClaimsFixture>(); }
    void cleanup() { f.reset(); }

    void formColumnsAreTheTableColumns()
    {
        QStringList table;
        for (const db::Row row : f->db().query(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                               u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'FP17B Header' "
                                               u"AND COLUMN_NAME <> 'id' ORDER BY ORDINAL_POSITION"))
            table << row.text(u"COLUMN_NAME");
        QStringList catalogue;
        for (const FormColumn &column : claimFormColumns())
            catalogue << column.name;
        QCOMPARE(catalogue, table);
        // nino and universalcredit must be present, so an empty or truncated table cannot pass by
        // matching an empty catalogue.
        QVERIFY(table.contains(u"nino"_qs) && table.contains(u"universalcredit"_qs));
    }

    void openingMakesTheFormFromThePatientRecordOnce()
    {
        f->addPatient(100, QStringLiteral("O'Neil"));
        // Record 150 holds only an address; pointing patient 100's `Verify New Pin` at it is what
        // the test expects to fill the previous-address fields prevadrln1 and prevpc.
        f->db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Address1`, `Town`, `Post Code`) "
                     u"VALUES (150, '9 Old Road', 'Bath', 'BA1 1AA')");
        f->db().exec(u"UPDATE `Employee Data` SET `Verify New Pin` = 150 WHERE `Payroll ID` = 100");

        const ClaimForm form = f->openForm(100);
        QCOMPARE(form.text(u"PSurname"_qs), QStringLiteral("O'Neil"));
        // Forename, birth date, sex, NHS number and nino are not set here; they come from the
        // fixture's patient 100.
        QCOMPARE(form.text(u"PFirst Forename"_qs), QStringLiteral("Siân"));
        QCOMPARE(form.date(u"PDOB"_qs), QDate(1980, 5, 17));
        QCOMPARE(form.text(u"PSex"_qs), QStringLiteral("F"));
        QCOMPARE(form.text(u"PNHS Number"_qs), QStringLiteral("4010232137"));
        QCOMPARE(form.text(u"nino"_qs), QStringLiteral("QQ123456C"));
        QCOMPARE(form.text(u"prevadrln1"_qs), QStringLiteral("9 Old Road"));
        QCOMPARE(form.text(u"prevpc"_qs), QStringLiteral("BA1 1AA"));
        QCOMPARE(form.number(u"Dentist Name"_qs), qint64(test::ClaimsFixture::Dentist));
        QCOMPARE(form.text(u"Contract Number"_qs), QStringLiteral("123456/0001"));
        QCOMPARE(form.text(u"Practice Name"_qs), QStringLiteral("Kestrel Lane Dental Practice"));
        QCOMPARE(form.date(u"DateCreated"_qs), f->today);
        // A freshly opened form has nothing pending, so the copied patient values count as already
        // saved.
        QVERIFY(form.changedColumns().isEmpty());

        // A second open returns the same row id, and the count confirms that no duplicate header
        // row was made.
        QCOMPARE(f->openForm(100).id(), form.id());
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `FP17B Header` WHERE PatientNu = 100"), qint64(1));
        // A patient number with no record gives an empty result rather than a new form.
        QVERIFY(!openClaimForm(f->db(), 999, f->today));
    }

    void savedFormReadsBackAsEntered()
    {
        f->addPatient(100, QStringLiteral("Smith"));
        ClaimForm form = f->openForm(100);
        form.setText(u"PSurname"_qs, QStringLiteral("Smith-Jones"));
        form.setTicked(u"Initial Registration"_qs, true);
        form.setTicked(u"Expectant mother"_qs, false);
        form.setDate(u"Acceptance Date"_qs, QDate(2026, 11, 2));
        form.setDate(u"PDOB"_qs, QDate());
        form.setText(u"nino"_qs, QStringLiteral("AB123456D"));
        form.setNumber(u"submission"_qs, std::nullopt);
        saveClaimForm(f->db(), form);
        QVERIFY(form.changedColumns().isEmpty());

        const ClaimForm back = *loadClaimForm(f->db(), 100);
        QCOMPARE(back.text(u"PSurname"_qs), QStringLiteral("Smith-Jones"));
        // Tick columns are stored as text: "X" when ticked and three spaces when cleared.
        QCOMPARE(back.text(u"Initial Registration"_qs), QStringLiteral("X"));
        QCOMPARE(back.text(u"Expectant mother"_qs), QStringLiteral("   "));
        QCOMPARE(back.date(u"Acceptance Date"_qs), QDate(2026, 11, 2));
        QVERIFY(back.isNull(u"PDOB"_qs));
        QVERIFY(back.isNull(u"submission"_qs));
        // Formatting the value in SQL shows that the acceptance date is stored as a real date,
        // 2026-11-02.
        QCOMPARE(f->db().scalar(u"SELECT DATE_FORMAT(`Acceptance Date`, '%Y-%m-%d') FROM `FP17B Header`"),
                 QStringLiteral("2026-11-02"));
        // Saving the form's nino also writes it to the patient's `national insurance no` in
        // `Employee Data`.
        QCOMPARE(f->db().scalar(u"SELECT `national insurance no` FROM `Employee Data` WHERE `Payroll ID` = 100"),
                 QStringLiteral("AB123456D"));
    }

    void saveLeavesFieldsItDidNotChange()
    {
        f->addPatient(100, QStringLiteral("Smith"));
        ClaimForm form = f->openForm(100);
        // A second connection changes ClaimNo and submission after the form was loaded; since only
        // PTitle is changed here, a save that wrote every column would overwrite 77 and 2.
        auto other = f->database->connectAgain();
        other->exec(u"UPDATE `FP17B Header` SET ClaimNo = 77, submission = 2 WHERE PatientNu = 100");
        form.setText(u"PTitle"_qs, QStringLiteral("Dr"));
        saveClaimForm(f->db(), form);
        const ClaimForm back = *loadClaimForm(f->db(), 100);
        QCOMPARE(back.number(u"ClaimNo"_qs), qint64(77));
        QCOMPARE(back.number(u"submission"_qs), qint64(2));
        QCOMPARE(back.text(u"PTitle"_qs), QStringLiteral("Dr"));
    }

    void tickEntriesToggle_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cleared");
        // The cleared value differs by column: the remission and tax-credit ticks clear to three
        // spaces, while the others clear to a null QString.
        QTest::newRow("type of claim") << u"Part NHS"_qs << QString();
        QTest::newRow("remission") << u"Full remission AG2"_qs << u"   "_qs;
        QTest::newRow("tax credit") << u"WFamilyTaxCredit"_qs << u"   "_qs;
        QTest::newRow("other entry") << u"Trauma"_qs << QString();
    }

    void tickEntriesToggle()
    {
        QFETCH(QString, column);
        QFETCH(QString, cleared);
        ClaimForm form;
        // The form starts empty, so the first toggle ticks and the second clears.
        form.toggle(column);
        QCOMPARE(form.text(column), QStringLiteral("X"));
        QVERIFY(form.isTicked(column));
        form.toggle(column);
        QCOMPARE(form.text(column), cleared);
        QVERIFY(!form.isTicked(column));
    }

    void onlyTickEntriesTick()
    {
        ClaimForm form;
        // setTicked on a non-tick column and setText on an unknown column both throw
        // std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, form.setTicked(u"PSurname"_qs, true));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, form.setText(u"No Such Column"_qs, u"x"_qs));
    }

    void completionBeforeAcceptanceIsKnown()
    {
        ClaimForm form;
        form.setDate(u"Acceptance Date"_qs, QDate(2026, 3, 10));
        // With no completion date set, the check is false.
        QVERIFY(!completionBeforeAcceptance(form));
        form.setDate(u"Completion Date"_qs, QDate(2026, 3, 10));
        // Equal dates do not count; only a completion strictly earlier (9 March against 10 March)
        // makes it true.
        QVERIFY(!completionBeforeAcceptance(form));
        form.setDate(u"Completion Date"_qs, QDate(2026, 3, 9));
        QVERIFY(completionBeforeAcceptance(form));
    }
};
KEST_TEST(ClaimFormTest)

#include "ClaimFormTest.moc"
