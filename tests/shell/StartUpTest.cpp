/*
 * Drives shell::StartUp's start-up checks against a test database and a scripted TestServices
 * environment. Each test checks what a check returns, what the prompter showed, which programs or
 * URLs the desktop started or opened, and what was written to workstation or global settings. The
 * database is built once for the whole case. init() gives each test a fresh TestServices and
 * StartUp after resetting the global theFeesVersion row and writing the local Version and
 * SystemUtils items. cleanup() fails a test that queued an answer the code never asked for, then
 * destroys StartUp before the services it was built from.
 */
#include "db/Schema.h"
#include "practice/PracticeSettings.h"
#include "shell/StartUp.h"
#include "ShellFixture.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using kest::test::ScriptedPrompter;
using kest::test::TestDatabase;
using kest::test::TestServices;

class StartUpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // Rebuilt for every test; holds the workstation settings, prompter, desktop, HTTP client,
    // session, log and folder that StartUp reaches through services.
    std::unique_ptr<TestServices> m_env;
    // Built from m_env's services and folder path, and reset before m_env in cleanup().
    std::unique_ptr<shell::StartUp> m_startUp;

    db::Database &db() { return m_test->db(); }
    practice::WorkstationSettings &ws() { return m_env->workstation; }
    // Writes a local workstation item. number defaults to 0, so a caller passing only text still
    // stores a number. A failed QVERIFY returns only from this helper, so the calling test records
    // the failure but runs on.
    void put(const char *item, const QString &text, std::optional<qint64> number = 0)
    {
        QVERIFY(ws().putLocalSetting(QString::fromLatin1(item), text, number));
    }

private slots:
    // Tests that rename, add or drop tables put them back themselves, because every later test
    // shares this database.
    void initTestCase() { m_test = std::make_unique<TestDatabase>(); }
    void init()
    {
        // Deleting before inserting leaves exactly one theFeesVersion row, so checkFeesPresent
        // starts from a present fees version of 5.5 whatever an earlier test did.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'");
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES ('theFeesVersion', '5.5', 1)");
        m_env = std::make_unique<TestServices>(db());
        m_startUp = std::make_unique<shell::StartUp>(m_env->services, m_env->folder.path());
        // 5.60 is also the value stampVersion is expected to write, and SystemUtils names the
        // program that the relink path starts.
        put("Version", QStringLiteral("5.60"));
        put("SystemUtils", QStringLiteral("/opt/kest/SystemUtils"));
    }
    void cleanup()
    {
        // Fails the test if any answer queued with answerYes or answerNo was never asked for.
        m_env->prompter.verifyAllAnswersUsed();
        m_startUp.reset();
        m_env.reset();
    }

    // Text after a number (4.5b) does not stop the check, but text with no number (abc) is refused
    // like 3.9.
    void databaseVersionBelowFourStops_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("passes");
        QTest::newRow("3.9") << "3.9" << false;
        QTest::newRow("4") << "4" << true;
        QTest::newRow("4.5 with text") << "4.5b" << true;
        QTest::newRow("text only") << "abc" << false;
    }
    void databaseVersionBelowFourStops()
    {
        QFETCH(QString, version);
        QFETCH(bool, passes);
        put("Version", version);
        QCOMPARE(m_startUp->checkDatabaseVersion(), passes);
        // A passing version shows nothing, and stampVersion then overwrites the row's value with
        // 5.60.
        if (passes) {
            QVERIFY(m_env->prompter.shown().empty());
            QVERIFY(m_startUp->stampVersion());
            QCOMPARE(ws().getLocalText(QStringLiteral("Version")), QStringLiteral("5.60"));
            return;
        }
        // A refused version shows one relink prompt and starts the SystemUtils program written in
        // init().
        const auto &shown = m_env->prompter.shown();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, QStringLiteral("Please relink to Server via System Utilities"));
        QCOMPARE(shown[0].title, QStringLiteral("Version 4.x Check"));
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QCOMPARE(m_env->desktop.started[0].program, QStringLiteral("/opt/kest/SystemUtils"));
    }

    // With no Version item the check passes, and stampVersion succeeds without creating one.
    void missingVersionItemPassesUnstamped()
    {
        QVERIFY(ws().deleteLocalSetting(QStringLiteral("Version")));
        QVERIFY(m_startUp->checkDatabaseVersion());
        QVERIFY(m_startUp->stampVersion());
        QVERIFY(!ws().hasItem(QStringLiteral("Version")));
    }

    // Without the settings file stampVersion fails. Unlike the version check, the relink prompt
    // has an empty title, a second prompt follows, and nothing is started.
    void missingSettingsFileAsksForRelinkAndNamesTheCommand()
    {
        QFile::remove(ws().path());
        QVERIFY(!m_startUp->stampVersion());
        const QStringList texts = m_env->prompter.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], QStringLiteral("Please relink to Server via System Utilities"));
        QCOMPARE(m_env->prompter.shown()[0].title, QString());
        // No System Utilities on this workstation any more: the user is told how to relink.
        QVERIFY(texts[1].contains(QLatin1String("kest-admin link")));
        QVERIFY(m_env->desktop.started.empty());
    }

    void linkCheckNeedsAPracticeDatabase()
    {
        QVERIFY(m_startUp->checkLink());
        // The rename is undone before QVERIFY, because a failed QVERIFY returns at once and would
        // leave tblTablesHeld missing for every later test.
        db().exec(u"RENAME TABLE tblTablesHeld TO tblTablesHeldAway");
        const bool linked = m_startUp->checkLink();
        db().exec(u"RENAME TABLE tblTablesHeldAway TO tblTablesHeld");
        QVERIFY(!linked);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Please relink to Server via System Utilities")});
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
    }

    void missingFeesAreOffered()
    {
        // With the only fees version row gone, checkFeesPresent asks, and answering No makes it
        // return false.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'");
        m_env->prompter.answerNo();
        QVERIFY(!m_startUp->checkFeesPresent());
        QCOMPARE(m_env->prompter.shown()[0].text, QStringLiteral("New Fees found. Do you wish to install them now?"));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Fee Update required"));

        // Answering Yes opens downloads/feescale.exe under DownloadBase, with a fixed query, and
        // returns true.
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        m_env->prompter.answerYes();
        QVERIFY(m_startUp->checkFeesPresent());
        QCOMPARE(m_env->desktop.opened, QStringList{QStringLiteral("https://downloads.example/downloads/feescale.exe#?103000")});
    }

    // Any number that differs from the current version asks, whether newer or older. 5.6 matches
    // and does not ask; neither do zero, non-numeric text or an empty reply. Trailing CR/LF is
    // trimmed before the title is built.
    void programVersionCheck_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("asks");
        QTest::newRow("newer") << "5.70\r\n" << true;
        QTest::newRow("older still differs") << "5.5" << true;
        QTest::newRow("same") << "5.6" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("not a number") << "<html>Not found</html>" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void programVersionCheck()
    {
        QFETCH(QString, reply);
        QFETCH(bool, asks);
        put("DownloadBase", QStringLiteral("https://downloads.example/kest/"));
        m_env->http.replies.insert(QStringLiteral("/kest/downloads/kestversion2.txt"), reply);
        // Only rows that ask queue an answer, since cleanup() fails a test whose queued answers go
        // unused.
        if (asks)
            m_env->prompter.answerNo();
        // Declining, or never being asked, lets runOnlineChecks return true, so start-up carries
        // on.
        QVERIFY(m_startUp->runOnlineChecks());
        // The request is DownloadBase plus downloads/kestversion2.txt, with the same fixed query
        // the installer URLs carry.
        QCOMPARE(m_env->http.requested.first(), QStringLiteral("https://downloads.example/kest/downloads/kestversion2.txt?103000"));
        QCOMPARE(m_env->prompter.shown().size(), size_t(asks ? 1 : 0));
        if (asks) {
            QCOMPARE(m_env->prompter.shown()[0].text, QStringLiteral("New version found. Would you like to install new version now?"));
            QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental Version ") + reply.trimmed());
        }
    }

    void acceptingTheProgramUpdateOpensTheInstallerAndEnds()
    {
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        m_env->http.replies.insert(QStringLiteral("/downloads/kestversion2.txt"), QStringLiteral("5.70"));
        m_env->prompter.answerYes();
        // Accepting opens KestCustom2.exe and makes runOnlineChecks return false, so start-up goes
        // no further. Nothing is started as a program.
        QVERIFY(!m_startUp->runOnlineChecks());
        QCOMPARE(m_env->desktop.opened, QStringList{QStringLiteral("https://downloads.example/downloads/KestCustom2.exe#?103000")});
        QVERIFY(m_env->desktop.started.empty());
    }

    void acceptingNewFeesRecordsTheirVersion()
    {
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        m_env->http.replies.insert(QStringLiteral("/downloads/the_Fee_version2.txt"), QStringLiteral("6.1 "));
        // Answers are used in order: No to the first run's fees prompt, Yes to the second run's.
        // No program version reply is registered, so only fees prompts appear.
        m_env->prompter.answerNo().answerYes();
        QVERIFY(m_startUp->runOnlineChecks());
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental Fees Version 6.1"));
        // Declining leaves the stored fees version at 5.5.
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("theFeesVersion")), QStringLiteral("5.5"));
        // Accepting ends start-up as the program update does. The reply is stored with its
        // trailing space, while only the title used the trimmed text.
        QVERIFY(!m_startUp->runOnlineChecks());
        QCOMPARE(m_env->session.feesVersion, QStringLiteral("6.1 "));
        // The existing row is replaced, not joined by a second one.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'"), qint64(1));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("theFeesVersion")), QStringLiteral("6.1 "));
        QCOMPARE(m_env->desktop.opened, QStringList{QStringLiteral("https://downloads.example/downloads/feescale.exe#?103000")});
    }

    void noRequestWithoutInternetOrDownloadServer()
    {
        // Without DownloadBase the checks pass with no request, and the first run writes
        // accessInternet as 1.
        QVERIFY(m_startUp->runOnlineChecks());
        QCOMPARE(ws().getLocalNumber(QStringLiteral("accessInternet"), -1), qint64(1));
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        // accessInternet 0 keeps both runs from requesting anything, even with DownloadBase now
        // set.
        put("accessInternet", QStringLiteral("Determine system should check for updates"), 0);
        QVERIFY(m_startUp->runOnlineChecks());
        QVERIFY(m_env->http.requested.isEmpty());
    }

    void agreementIsShownUntilAccepted()
    {
        QVERIFY(m_startUp->needsAgreement());
        QCOMPARE(ws().getLocalNumber(QStringLiteral("TermsAgreed"), -1), qint64(0));
        QVERIFY(m_startUp->needsAgreement());
        QCOMPARE(m_startUp->agreementText(), QString());
        db().exec(u"INSERT INTO `Copyright Agreement` (`Note`) VALUES ('Use it well.')");
        QCOMPARE(m_startUp->agreementText(), QStringLiteral("Use it well."));
        m_startUp->acceptAgreement();
        QVERIFY(!m_startUp->needsAgreement());
    }

    void screenWarningUntilAnsweredYesAndTreatmentCleanUp()
    {
        test::arrangeOldTreatmentTables(db());
        // screenWarning deletes the rows whose code is NULL or a lone double quote, so only 0101
        // survives.
        db().exec(u"INSERT INTO Treatment (TreatmentCode) VALUES (NULL), ('\"'), ('0101')");
        m_env->prompter.answerNo();
        m_startUp->screenWarning();
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment"), qint64(1));
        QVERIFY(m_env->prompter.shown()[0].text.endsWith(QLatin1String("information.\n\nDon't show this message again?")));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental"));
        // After No the warning returns on the next call. After Yes the following call shows
        // nothing, so three calls give two prompts.
        m_env->prompter.answerYes();
        m_startUp->screenWarning();
        m_startUp->screenWarning();
        QCOMPARE(m_env->prompter.shown().size(), size_t(2));
        // Drops both tables so later tests see the database without them.
        db().exec(u"DROP TABLE Treatment, TreatmentNew");
    }

    void connectionIsPrepared()
    {
        // With the CurrencySymbol row gone and the session symbol cleared, prepareConnection fills
        // both the session symbol and the global number.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'CurrencySymbol'");
        m_env->session.currencySymbol.clear();
        m_startUp->prepareConnection();
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("tblcourseestimatesprint2")));
        QVERIFY(db::columnExists(db(), QStringLiteral("tblcourseestimatesprint2"), QStringLiteral("Patient Charges")));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblcurrentpatientselected"), qint64(0));
        QCOMPARE(m_env->session.currencySymbol, QString::fromUtf8("£"));
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("CurrencySymbol")), qint64(44));
    }

    void exitRoutineLeavesTheSharedLog()
    {
        m_env->session.loginName = QStringLiteral("reception");
        m_env->session.userPayrollId = 5;
        put("UserName", QStringLiteral("reception"), 3);
        // Only rows with payroll id 5, the signed-in user, and id -1 are removed; id 2 stays.
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, AccessLevel) VALUES "
                  u"(5, 'Dawn  O''Sullivan', 'Main Menu', 3), (-1, 'SURGERY-1', NULL, 5), (2, 'Helen  Ashworth', 'Main Menu', 5)");
        db().exec(u"CREATE TABLE ApptSync_tbl (id INT)");
        db().exec(u"INSERT INTO ApptSync_tbl VALUES (1)");
        // The exit routine empties ApptSync_tbl without dropping it and deletes the local UserName
        // item.
        shell::runExitRoutine(m_env->services);
        QVERIFY(!ws().hasItem(QStringLiteral("UserName")));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM ApptSync_tbl"), qint64(0));
        QCOMPARE(db().scalar(u"SELECT GROUP_CONCAT(Payroll_ID) FROM tblLogManager"), std::optional<QString>(QStringLiteral("2")));
        // Removes what this test added, leaving the shared database as other tests expect.
        db().exec(u"DROP TABLE ApptSync_tbl");
        db().exec(u"DELETE FROM tblLogManager");
    }
};

KEST_TEST(StartUpTest)
#include "StartUpTest.moc"
