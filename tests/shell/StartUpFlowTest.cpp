/*
 * Drives shell::StartUpFlow from its start to the main menu and on to the end of a session. A demo
 * practice database is shared by every slot, and each slot gets a fresh TestServices whose
 * temporary folder serves as the workstation's data folder. makeFlow builds the flow with a
 * connector that, by default, counts its calls and opens a new connection to that database; slots
 * may pass their own to supply an empty database or a failing connection. Each slot arranges
 * settings and rows, calls start(), and checks its result, the prompts, the log and the files in
 * the folder. cleanup checks that every scripted answer was used and empties tblLogManager.
 */
#include "db/DbError.h"
#include "db/Schema.h"
#include "shell/InstanceLock.h"
#include "shell/Login.h"
#include "practice/Services.h"
#include "shell/SchemaMigrations.h"
#include "shell/ui/LoginWindow.h"
#include "practice/ui/ModuleRegistry.h"
#include "shell/ui/StartUpFlow.h"
#include "shell/ui/SwitchboardWindow.h"
#include "ShellFixture.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

// The workstation program from its start to the main menu and out again, on
// fakes of the outside world: the workstation's data folder is a temporary one
// and the practice database the test's own.
class StartUpFlowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_practice;
    std::unique_ptr<TestServices> m_env;
    practice::ModuleRegistry m_modules;
    std::unique_ptr<shell::StartUpFlow> m_flow;
    // Counts calls of the default connector, so a slot can show that start() stopped before it
    // tried to connect.
    int m_connections = 0;

    db::Database &db() { return m_practice->db(); }
    practice::WorkstationSettings &ws() { return m_env->workstation; }
    QString folder() const { return m_env->folder.path(); }
    QStringList filesInFolder() const
    {
        return QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Writes one local setting and fails the current test if putLocalSetting reports a failure.
    // Since QVERIFY returns only from this helper, the calling slot keeps running.
    void put(const char *item, const QString &text, std::optional<qint64> number = 0)
    {
        QVERIFY(ws().putLocalSetting(QString::fromLatin1(item), text, number));
    }
    // A workstation linked to the practice that has been through the agreement and the screen warning.
    void linkedWorkstation()
    {
        // Version 5.60 and both flags set to 1 let start() go past the relink, agreement and
        // screen warning steps.
        put("Version", QStringLiteral("5.60"));
        put("TermsAgreed", QString(), 1);
        put("VGAWarning", QString(), 1);
    }
    void makeFlow(shell::StartUpFlow::Connector connect = {})
    {
        // An empty Connector is replaced by the counting default; a slot's own connector is used
        // as given.
        if (!connect)
            connect = [this](const practice::WorkstationSettings &, const QString &) {
                ++m_connections;
                return m_practice->connectAgain();
            };
        m_flow = std::make_unique<shell::StartUpFlow>(
            folder(), m_modules,
            shell::Platform{m_env->prompter, m_env->clock, m_env->desktop, m_env->http, m_env->system}, connect);
    }
    // Searches every visible top-level widget by object name, for windows that the flow does not
    // hand out.
    QWidget *shownWindow(const char *name) const
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                return window;
        return nullptr;
    }
    void logInAsAdministrator()
    {
        // Logs in with the demo's administrator name and password, and requires the main menu to
        // be visible afterwards.
        shell::LoginWindow *login = m_flow->loginWindow();
        QVERIFY(login && login->isVisible());
        login->findChild<QLineEdit *>(QStringLiteral("LoginName"))->setText(QStringLiteral("ADMINISTRATOR"));
        login->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("admin"));
        login->logIn();
        QVERIFY(m_flow->mainMenu() && m_flow->mainMenu()->isVisible());
    }
    // A stop that sends the workstation to relink shows exactly two messages: an untitled relink
    // request, then the admin commands for link --embedded and init. The log must record the stop.
    void verifyRelinkAsked()
    {
        const QStringList texts = m_env->prompter.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[0], QStringLiteral("Please relink to Server via System Utilities"));
        QCOMPARE(m_env->prompter.shown()[0].title, QString());
        QVERIFY(texts[1].contains(QLatin1String("kest-admin link --embedded")));
        QVERIFY(texts[1].contains(QLatin1String("kest-admin init")));
        QVERIFY(m_env->logText().contains(QLatin1String("start-up\tstopped: ")));
    }

private slots:
    void initTestCase()
    {
        m_practice = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        // The claim tables are added once, because the database lives across all slots.
        test::arrangeClaimTables(db());
    }
    void init()
    {
        m_env = std::make_unique<TestServices>(db());
        m_connections = 0;
    }
    void cleanup()
    {
        m_flow.reset();
        // The flow is destroyed before the prompter is checked, so any answer it never consumed
        // makes the slot fail.
        QVERIFY2(m_env->prompter.allAnswersUsed(), "an answer was scripted for a question never asked");
        m_env.reset();
        // Keeps one slot's logged-on rows out of the counts of the next.
        db().exec(u"DELETE FROM tblLogManager");
    }

    void aWorkstationWithoutReadableSettingsStopsAndWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("settingsFile");
        // An absent file and a truncated JSON file must both stop start-up in the same way.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("broken") << QByteArray("[{\"Item\": \"ServerDB\", \"textvalue\": \"surgery-se");
    }
    void aWorkstationWithoutReadableSettingsStopsAndWritesNothing()
    {
        QFETCH(QByteArray, settingsFile);
        // Only the broken case writes a file at the settings path before start().
        if (!settingsFile.isEmpty()) {
            QFile file(ws().path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settingsFile);
        }
        makeFlow();
        QVERIFY(!m_flow->start());
        verifyRelinkAsked();
        // No connection is tried and the settings path no longer exists. A broken file is kept
        // once under kestsysconfig.json.broken-*, with its bytes unchanged and its name in the
        // log.
        QCOMPARE(m_connections, 0);
        QVERIFY(!QFile::exists(ws().path()));
        const QStringList kept = QDir(folder()).entryList({QStringLiteral("kestsysconfig.json.broken-*")});
        QCOMPARE(kept.size(), settingsFile.isEmpty() ? 0 : 1);
        if (!kept.isEmpty()) {
            QFile broken(QDir(folder()).filePath(kept.first()));
            QVERIFY(broken.open(QIODevice::ReadOnly));
            QCOMPARE(broken.readAll(), settingsFile);
            QVERIFY(m_env->logText().contains(kept.first()));
        }
        QVERIFY(!m_flow->loginWindow());
    }

    void aDatabaseThatIsNoPracticeDatabaseStops()
    {
        linkedWorkstation();
        TestDatabase empty(TestDatabase::Content::Empty);
        const QStringList before = filesInFolder();
        // The connector returns the empty database. start() must stop without creating any table
        // there, leave Version at 5.60, and add only diagnostic.log and kest-program.lock to the
        // folder.
        makeFlow([&](const practice::WorkstationSettings &, const QString &) { return empty.connectAgain(); });
        QVERIFY(!m_flow->start());
        verifyRelinkAsked();
        QCOMPARE(empty.db().scalarInteger(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                 qint64(0));
        QCOMPARE(ws().getLocalText(QStringLiteral("Version")), QStringLiteral("5.60"));
        QStringList after = before + QStringList{QStringLiteral("diagnostic.log"), QStringLiteral("kest-program.lock")};
        after.sort();
        QCOMPARE(filesInFolder(), after);
    }

    void aConnectionThatFailsStops()
    {
        linkedWorkstation();
        // The connector throws a DbError. start() must answer it with the relink prompts and write
        // the database's message to the log.
        makeFlow([](const practice::WorkstationSettings &, const QString &) -> std::unique_ptr<db::Database> {
            throw db::DbError(QStringLiteral("Cannot connect to the practice database: Unknown database 'kest'"), 1049);
        });
        QVERIFY(!m_flow->start());
        verifyRelinkAsked();
        QVERIFY(m_env->logText().contains(QLatin1String("Unknown database 'kest'")));
    }

    void aDatabaseOfAnotherProgramVersionStops_data()
    {
        QTest::addColumn<int>("versionsAhead");
        QTest::addColumn<QString>("advice");
        QTest::newRow("brought forward by a newer program") << 1 << "install the newer program";
        QTest::newRow("not yet brought forward") << -1 << "kest-admin init";
    }
    void aDatabaseOfAnotherProgramVersionStops()
    {
        QFETCH(int, versionsAhead);
        QFETCH(QString, advice);
        linkedWorkstation();
        const int program = shell::programSchemaVersion();
        // Makes the recorded version one ahead of or one behind the program's. In either case the
        // flow must stop with a single message carrying the advice for that direction.
        if (versionsAhead > 0)
            db().exec(u"INSERT INTO tblSchemaMigrations (Version, Name) VALUES (?, 'newer.sql')", {program + 1});
        else
            db().exec(u"DELETE FROM tblSchemaMigrations WHERE Version = ?", {program});
        makeFlow();
        const bool started = m_flow->start();
        // The shared database is restored right after start() and before any assertion, since a
        // failing QVERIFY returns at once and would otherwise leave later slots with the wrong
        // version. INSERT IGNORE puts back a deleted row and does nothing if the row is already
        // there.
        db().exec(u"DELETE FROM tblSchemaMigrations WHERE Version > ?", {program});
        db().exec(u"INSERT IGNORE INTO tblSchemaMigrations (Version, Name) VALUES (?, 'restored.sql')", {program});
        QVERIFY(!started);
        QCOMPARE(m_env->prompter.texts().size(), 1);
        QVERIFY2(m_env->prompter.texts().first().contains(advice), qPrintable(m_env->prompter.texts().first()));
        QVERIFY(m_env->logText().contains(QLatin1String("start-up\tstopped: ")));
        QVERIFY(!m_flow->loginWindow());
    }

    void aSecondProgramOnTheWorkstationEndsWithoutAWord()
    {
        linkedWorkstation();
        // Holding the instance lock on the folder makes the flow the second instance: start()
        // returns false without any prompt or connection.
        const shell::InstanceLock running(folder());
        QVERIFY(running.acquired());
        makeFlow();
        QVERIFY(!m_flow->start());
        QVERIFY(m_env->prompter.shown().empty());
        QCOMPARE(m_connections, 0);
    }

    void aStopEndsTheSequenceThere_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("withFees");
        QTest::addColumn<QString>("firstText");
        // Version 3.9 stops at the relink request. With 5.60, a missing theFeesVersion row and a
        // No answer stop at the fees question. Either way no HTTP request is made, and neither the
        // agreement (Front_Page) nor the login appears.
        QTest::newRow("workstation linked by a program before 4.0") << "3.9" << true
                                                                   << "Please relink to Server via System Utilities";
        QTest::newRow("no fees, installing declined") << "5.60" << false
                                                      << "New Fees found. Do you wish to install them now?";
    }
    void aStopEndsTheSequenceThere()
    {
        QFETCH(QString, version);
        QFETCH(bool, withFees);
        QFETCH(QString, firstText);
        put("Version", version);
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        if (!withFees) {
            db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'");
            m_env->prompter.answerNo();
        }
        makeFlow();
        const bool started = m_flow->start();
        // Restores theFeesVersion before any assertion can return early, and only when no row
        // exists, so later slots find the same database.
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) "
                  u"SELECT 'theFeesVersion', '2024', 1, 0 FROM DUAL "
                  u"WHERE NOT EXISTS (SELECT 1 FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion')");
        QVERIFY(!started);
        QCOMPARE(m_env->prompter.texts().first(), firstText);
        QVERIFY(m_env->http.requested.isEmpty());
        QVERIFY(!shownWindow("Front_Page"));
        QVERIFY(!m_flow->loginWindow());
    }

    void theStepsRunInOrderFromTheAgreementToTheLogin()
    {
        // Version 4.2, a missing theFeesVersion and a dropped tblcourseestimatesprint2 make
        // start() go through every step. The fees installer is opened, both remote version files
        // are fetched, the table is recreated, and the stored Version is raised to the remote
        // 5.60.
        put("Version", QStringLiteral("4.2"));
        put("DownloadBase", QStringLiteral("https://downloads.example/"));
        m_env->http.replies.insert(QStringLiteral("/downloads/kestversion2.txt"), QStringLiteral("5.60"));
        m_env->http.replies.insert(QStringLiteral("/downloads/the_Fee_version2.txt"), QStringLiteral("2031"));
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'");
        db().exec(u"DROP TABLE IF EXISTS tblcourseestimatesprint2");
        m_env->prompter.answerYes().answerNo().answerYes(); // install the fees; not the new ones; warning seen
        makeFlow();
        QSignalSpy loginShown(m_flow.get(), &shell::StartUpFlow::loginShown);
        const bool started = m_flow->start();
        // Put back straight after start(), for the same reason as in the other slots: the database
        // is shared.
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES ('theFeesVersion', '2024', 1, 0)");
        QVERIFY(started);
        QCOMPARE(m_env->desktop.opened, QStringList{QStringLiteral("https://downloads.example/downloads/feescale.exe#?103000")});
        QCOMPARE(m_env->http.requested, QStringList({QStringLiteral("https://downloads.example/downloads/kestversion2.txt?103000"),
                                                     QStringLiteral("https://downloads.example/downloads/the_Fee_version2.txt?103000")}));
        QCOMPARE(ws().getLocalText(QStringLiteral("Version")), QStringLiteral("5.60"));
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("tblcourseestimatesprint2")));
        // The agreement first, never seen on this workstation; the login waits for it.
        QWidget *agreement = shownWindow("Front_Page");
        QVERIFY(agreement);
        QCOMPARE(loginShown.size(), 0);
        // Reading TermsAgreed with a fallback of -1 gives 0, so the flow stored 0 for a
        // workstation that has not agreed yet rather than leaving the setting absent.
        QCOMPARE(ws().getLocalNumber(QStringLiteral("TermsAgreed"), -1), qint64(0));

        // Accepting hides the agreement, shows the login once and stores TermsAgreed as 1. The
        // screen warning, answered Yes, has stored VGAWarning as 1.
        QTest::mouseClick(agreement->findChild<QPushButton *>(QStringLiteral("Accept")), Qt::LeftButton);
        QCOMPARE(loginShown.size(), 1);
        QVERIFY(!agreement->isVisible());
        QVERIFY(m_flow->loginWindow()->isVisible());
        QCOMPARE(ws().getLocalNumber(QStringLiteral("TermsAgreed"), 0), qint64(1));
        QCOMPARE(ws().getLocalNumber(QStringLiteral("VGAWarning"), 0), qint64(1));
        const QStringList texts = m_env->prompter.texts();
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0], QStringLiteral("New Fees found. Do you wish to install them now?"));
        QCOMPARE(texts[1], QStringLiteral("New Dental fees found. Would you like to install new Fees now?"));
        QVERIFY(texts[2].endsWith(QLatin1String("Don't show this message again?")));

        logInAsAdministrator();
        // The administrator's login adds one tblLogManager row, under payroll id 0.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 0"), qint64(1));
    }

    // Closing the main menu by its window's close button leaves as Exit does:
    // the user leaves the shared log, so the next login anywhere is let in.
    void closingTheMenuWindowLeavesAsExitDoes()
    {
        linkedWorkstation();
        makeFlow();
        QVERIFY(m_flow->start());
        shell::LoginWindow *login = m_flow->loginWindow();
        login->findChild<QLineEdit *>(QStringLiteral("LoginName"))->setText(QStringLiteral("reception"));
        login->findChild<QLineEdit *>(QStringLiteral("Password"))->setText(QStringLiteral("reception"));
        login->logIn();
        // The reception user's payroll id is 5, so its tblLogManager rows follow the session: one
        // after login, none after the menu closes.
        const auto receptionRows = [&] {
            return db().scalarInteger(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 5");
        };
        QCOMPARE(receptionRows(), qint64(1));
        QSignalSpy finished(m_flow.get(), &shell::StartUpFlow::finished);
        // Closing the window must emit finished once and clear UserName and the logged-on row item
        // from the workstation settings.
        m_flow->mainMenu()->close();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(receptionRows(), qint64(0));
        QVERIFY(!ws().hasItem(QStringLiteral("UserName")));
        QVERIFY(!ws().hasItem(QString::fromLatin1(shell::LoggedOnRowItem)));
    }

    // The session ends while a window is half-way through an action, its
    // question box open: the question is answered as Esc would, the program
    // ends within its event loop, and the user leaves the shared log.
    void theSessionEndingWaitsForNoAnswer()
    {
        linkedWorkstation();
        std::optional<platform::Answer> answer;
        // When opened, this module starts a nested event loop that stands in for an open question
        // box and has endSession called from inside it. It then asks a Yes/No/Cancel question,
        // which the ended session must answer as Cancel without recording a shown prompt.
        m_modules.add(QStringLiteral("FP17B Header"), [&](practice::Services &services, QWidget *, const practice::ModuleRequest &) {
            QEventLoop questionBox;
            QTimer::singleShot(0, m_flow.get(), [&] { m_flow->endSession(QStringLiteral("SIGTERM")); });
            questionBox.exec();
            answer = services.prompter.askYesNoCancel(QStringLiteral("Do you want to save the changes to the claim form?"),
                                                      QStringLiteral("FP17B"));
        });
        makeFlow();
        QVERIFY(m_flow->start());
        logInAsAdministrator();
        // Another user's row, payroll id 3, must still be in tblLogManager after this session
        // ends.
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, Message) VALUES (3, 'Reception', 'SURGERY-1', 'Patient waiting')");
        const size_t shownBefore = m_env->prompter.shown().size();

        // The exchange reaches the menu only once QApplication::exec() is running, so the module's
        // nested loop runs inside the application's loop.
        QTimer::singleShot(0, m_flow->mainMenu(), [&] { m_flow->mainMenu()->handleExchange(QStringLiteral("F1 102+frmX")); });
        QTimer limit; // a session end that fails to end the loop fails the test instead
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        limit.start(10000);
        // The session end must make exec() return 0; if it does not, the limit timer's exit(1)
        // fails this comparison instead of letting the test hang. finishEndedSession runs only
        // after the loop has returned.
        QCOMPARE(QApplication::exec(), 0);
        m_flow->finishEndedSession();

        // The answer is Cancel, and no prompt was recorded as shown. The log names the signal, the
        // answer given and the menu closed without saving. UserName is cleared, and only the other
        // user's row remains in tblLogManager.
        QCOMPARE(answer, std::optional<platform::Answer>(platform::Answer::Cancel));
        QCOMPARE(m_env->prompter.shown().size(), shownBefore);
        const QString log = m_env->logText();
        QVERIFY(log.contains(QLatin1String("session end\tSIGTERM: ending without waiting for any answer")));
        QVERIFY(log.contains(QLatin1String("answered Cancel: Do you want to save the changes to the claim form?")));
        QVERIFY(log.contains(QLatin1String("closed without saving: KESTfrmSwitchboard")));
        QVERIFY(!ws().hasItem(QStringLiteral("UserName")));
        QCOMPARE(db().scalar(u"SELECT GROUP_CONCAT(Message) FROM tblLogManager"), std::optional<QString>(QStringLiteral("Patient waiting")));
    }
};

KEST_TEST(StartUpFlowTest)
#include "StartUpFlowTest.moc"
