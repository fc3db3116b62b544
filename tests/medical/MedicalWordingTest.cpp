/*
 * Tests that each medical record keeps the question wording of the template it was made under, and
 * that a new wording template is created only after the medical password is accepted. Templates
 * are counted in tblmedtemplatehdr, and wording tables are found by name in information_schema, so
 * a refused password can be shown to leave both counts unchanged. The tests also cover how the
 * password item is first created and stored, and that a password kept in clear text still matches.
 */
#include "MedicalFixture.h"
#include "medical/MedicalPassword.h"
#include "medical/MedicalWording.h"
#include "practice/Passwords.h"
#include "practice/PracticeSettings.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::medical;

// The versioned wording of the questions and the password that guards a new version.
class MedicalWordingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MedicalFixture> f;
    // The default medical password, typed through the prompter when no password item is stored
    // yet.
    static constexpr char Default[] = "mH7#kD2!vQ9$xL4p";

    qint64 templates() { return f->count(u"SELECT COUNT(*) FROM tblmedtemplatehdr"); }
    // Counts the tables in the current schema whose names start with tblmedhistorytmptxt; each
    // created template would add to this count.
    qint64 wordingTables()
    {
        return f->count(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                        u"AND TABLE_NAME LIKE 'tblmedhistorytmptxt%'");
    }

private slots:
    void initTestCase() { f = std::make_unique<test::MedicalFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void anOldRecordIsShownWithItsOwnWording()
    {
        const int oldTemplate = f->addTemplate(QStringLiteral("Old"));
        const int old = f->addAnsweredRecord(oldTemplate);
        f->addTemplate(QStringLiteral("New"));
        // addNewMedicalHistory asks a yes/no question before adding, and this No answers it.
        f->prompter().answerNo();
        const int current = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        // The old record's template still gives "Old 5" even though a newer template exists.
        QCOMPARE(loadWording(f->db(), loadRecord(f->db(), old)->templateId).at(4), QStringLiteral("Old 5"));
        QCOMPARE(f->text(u"SELECT MedDescriptionTxt FROM tblMedicalHistoryTxt WHERE MedIndex = 5"), QStringLiteral("Old 5"));
        QCOMPARE(loadWording(f->db(), loadRecord(f->db(), current)->templateId).at(4), QStringLiteral("New 5"));
        // tblMedicalHistoryTxt holds exactly QuestionCount rows.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblMedicalHistoryTxt"), qint64(QuestionCount));
        // Without any template the questions read as their columns.
        QCOMPARE(loadWording(f->db(), 0).at(0), QStringLiteral("Expectant Mother"));
    }

    void aWrongPasswordCreatesNothing_data()
    {
        // The three wrong inputs are a wrong word, nothing at all, and the default with a trailing
        // space; the last one shows that the input is not trimmed before comparing.
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong") << "letmein";
        QTest::newRow("empty") << "";
        QTest::newRow("default with a space") << QStringLiteral("%1 ").arg(QLatin1String(Default));
    }
    void aWrongPasswordCreatesNothing()
    {
        QFETCH(QString, typed);
        const qint64 tablesBefore = wordingTables();
        f->prompter().answerText(typed);
        // A refused password makes createWordingTemplate return nullopt.
        QCOMPARE(createWordingTemplate(f->svc(), loadWording(f->db(), 0)), std::nullopt);
        // The password prompt comes first, then the refusal message.
        QCOMPARE(f->prompter().texts(), (QStringList{"Create new template from current Description", "Incorrect password"}));
        QCOMPARE(f->prompter().shown().front().kind, test::ScriptedPrompter::Kind::Password);
        QCOMPARE(f->prompter().shown().front().title, QStringLiteral("Enter Password"));
        QCOMPARE(templates(), qint64(0));
        QCOMPARE(wordingTables(), tablesBefore);
    }

    // The default is in force once created, is stored only as a hash, and
    // appears in no message or log.
    void theDefaultPasswordIsCreatedWhenMissingAndNeverStoredInClear()
    {
        // No password item exists yet, so the default is what gets accepted.
        QVERIFY(!practice::globalItemExists(f->db(), PasswordItem));
        QStringList wording = loadWording(f->db(), 0);
        // An apostrophe and double quotes in the wording check that it is stored and read back
        // unchanged.
        wording[2] = QStringLiteral("Any medicines, e.g. O'Neil's \"Rx\" list?");
        f->prompter().answerText(QLatin1String(Default));
        const std::optional<int> made = createWordingTemplate(f->svc(), wording);
        QVERIFY(made);
        // The created item has NumberValue 1, and its text is a hash rather than the typed
        // password.
        QCOMPARE(f->count(u"SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'medpswd'"), qint64(1));
        const QString stored = f->text(u"SELECT TextValue FROM tblGlobalSysConfig WHERE Item = 'medpswd'");
        QVERIFY(practice::isPasswordHash(stored));
        QVERIFY(!stored.contains(QLatin1String(Default)));
        // Neither the log nor any prompt's text may contain the typed password.
        QVERIFY(!f->services->logText().contains(QLatin1String(Default)));
        for (const auto &shown : f->prompter().shown())
            QVERIFY(!shown.text.contains(QLatin1String(Default)));

        // The made template becomes the newest one, and a record added afterwards is made under
        // it.
        QCOMPARE(newestTemplate(f->db()), *made);
        QCOMPARE(loadWording(f->db(), *made), wording);
        QCOMPARE(loadRecord(f->db(), addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient))->templateId, *made);
    }

    // A password an older program stored in clear still opens it.
    void aClearTextPasswordOfTheOlderProgramStillCounts()
    {
        // A clear-text item with NumberValue 1 must match exactly and case-sensitively, and once
        // any item exists the default no longer opens it.
        practice::setGlobalText(f->db(), PasswordItem, QStringLiteral("Surgery-2019!"), 1);
        QVERIFY(medicalPasswordMatches(f->db(), QStringLiteral("Surgery-2019!")));
        QVERIFY(!medicalPasswordMatches(f->db(), QStringLiteral("surgery-2019!")));
        QVERIFY(!medicalPasswordMatches(f->db(), QLatin1String(Default)));
    }
};

KEST_TEST(MedicalWordingTest)
#include "MedicalWordingTest.moc"
