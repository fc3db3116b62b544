/*
 * Tests the shell's login functions against the demo database. They cover credential matching,
 * refusal while the user has a log row, removal of a row this workstation left, failure when
 * workstation settings cannot be written, concurrent logins on two connections, completing a
 * login, popup messages, workstation row tidying, staff lookups and changing one's own password.
 * The database is built once per test case. Each test function gets a fresh TestServices whose
 * prompter records the messages shown and serves scripted answers. cleanup empties tblLogManager
 * and ImptDays, so a log row left by one test cannot refuse the next test's login.
 */
#include "db/Schema.h"
#include "practice/AccessLevel.h"
#include "shell/Login.h"
#include "practice/Passwords.h"
#include "practice/PracticeSettings.h"
#include "ShellFixture.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <atomic>
#include <latch>
#include <thread>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;
using shell::LoginResult;

class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;

    db::Database &db() { return m_test->db(); }
    // Narrows the 64-bit count to int so it compares directly with literal counts.
    int count(QStringView sql) { return int(db().scalarInteger(sql)); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        test::arrangeClaimTables(db());
        // A stored name with spaces around it and a password set with a trailing space.
        db().exec(u"INSERT INTO `Person` (`Name`, `Password`, `Level`, `EmployeeIndex`, `ShowDays`) VALUES (?, ?, NULL, 6, 0)",
                  {QStringLiteral("  manager "), practice::storedPasswordHash(QStringLiteral("Pryce "))});
    }
    void init() { m_env = std::make_unique<TestServices>(db()); }
    void cleanup()
    {
        // Fails any test that scripted an answer with answerYes or answerNo for a question that
        // was never put.
        QVERIFY2(m_env->prompter.allAnswersUsed(), "an answer was scripted for a question never asked");
        db().exec(u"DELETE FROM tblLogManager");
        db().exec(u"DELETE FROM ImptDays");
    }

    void logIn_data()
    {
        QTest::addColumn<int>("payrollId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<int>("level");
        // Names match case-insensitively. Typed names and passwords are not trimmed, but stored
        // ones are, and a NULL level gives 0. In the dentist row, payroll 5 is chosen but
        // dentist's credentials are typed: the session keeps payroll 5 and takes dentist's level 5
        // rather than reception's 3.
        QTest::newRow("right") << 5 << "reception" << "reception" << true << 3;
        QTest::newRow("name in another case") << 5 << "Reception" << "reception" << true << 3;
        QTest::newRow("wrong password") << 5 << "reception" << "Reception" << false << 0;
        QTest::newRow("unknown name") << 0 << "nobody" << "reception" << false << 0;
        QTest::newRow("typed name not trimmed") << 5 << " reception" << "reception" << false << 0;
        QTest::newRow("typed password not trimmed") << 5 << "reception" << " reception" << false << 0;
        QTest::newRow("stored side trimmed, empty level") << 6 << "manager" << "Pryce" << true << 0;
        QTest::newRow("level is the account's, not the chosen name's") << 5 << "dentist" << "dentist" << true << 5;
        QTest::newRow("administrator") << 0 << "administrator" << "admin" << true << 9;
    }
    void logIn()
    {
        QFETCH(int, payrollId);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, matches);
        QFETCH(int, level);
        const LoginResult result = shell::logIn(m_env->services, payrollId, name, password);
        // Every mismatch, whatever its cause, gives NotFound, exactly one "Invalid Login" message
        // and no UserName item.
        QCOMPARE(result, matches ? LoginResult::LoggedIn : LoginResult::NotFound);
        if (!matches) {
            const auto &shown = m_env->prompter.shown();
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(shown[0].text, QStringLiteral("User login Name or Password not found"));
            QCOMPARE(shown[0].title, QStringLiteral("Invalid Login"));
            QVERIFY(!m_env->workstation.hasItem(QStringLiteral("UserName")));
            return;
        }
        QVERIFY(m_env->prompter.shown().empty());
        // UserName holds the name as typed, so the second row stores "Reception".
        QCOMPARE(m_env->workstation.getLocalText(QStringLiteral("UserName")), name);
        QCOMPARE(practice::getAccessLevel(m_env->workstation), level);
        QCOMPARE(m_env->session.accessLevel, level);
        QCOMPARE(m_env->session.userPayrollId, payrollId);
    }

    void typingTheNameIsChoosingOneself()
    {
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module) VALUES (0, 'Administrator', 'Main Menu')");
        // With payroll 0 chosen, dentist's credentials log in as payroll 2, and the
        // Administrator's row does not block it. Logging in as the administrator afterwards also
        // succeeds despite that row.
        QCOMPARE(shell::logIn(m_env->services, 0, QStringLiteral("dentist"), QStringLiteral("dentist")), LoginResult::LoggedIn);
        QCOMPARE(m_env->session.userPayrollId, 2);
        QCOMPARE(shell::logIn(m_env->services, 0, QStringLiteral("ADMINISTRATOR"), QStringLiteral("admin")), LoginResult::LoggedIn);
        QCOMPARE(m_env->session.userPayrollId, 0);
    }

    void userLoggedOnElsewhereIsRefusedExceptTheAdministrator()
    {
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, AccessLevel) VALUES "
                  u"(5, 'Dawn  O''Sullivan', 'Main Menu', 3), (0, 'Administrator', 'Main Menu', 9)");
        QCOMPARE(shell::logIn(m_env->services, 5, QStringLiteral("reception"), QStringLiteral("reception")),
                 LoginResult::AlreadyLoggedOn);
        // The refusal message has an empty title, unlike the "Invalid Login" of a mismatch.
        QCOMPARE(m_env->prompter.shown()[0].text, QStringLiteral("User already logged on to another machine"));
        QCOMPARE(m_env->prompter.shown()[0].title, QString());
        QCOMPARE(shell::logIn(m_env->services, 0, QStringLiteral("AdMiNiStRaToR"), QStringLiteral("admin")),
                 LoginResult::LoggedIn);
        // The administrator's login adds no message, so the count stays at the single refusal.
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
    }

    // A run that ended without the exit routine left its user's row behind: the
    // next login window of this workstation removes it, so the user is not
    // locked out; a row another workstation holds stays.
    void aRowThisWorkstationLeftIsClearedAtItsNextLogin()
    {
        const QString reception = QStringLiteral("reception"), dentist = QStringLiteral("dentist");
        QCOMPARE(shell::logIn(m_env->services, 5, reception, reception), LoginResult::LoggedIn);
        // The login notes in this workstation's settings which log row it wrote, under
        // LoggedOnRowItem.
        QVERIFY(m_env->workstation.hasItem(QString::fromLatin1(shell::LoggedOnRowItem)));
        TestServices other(db());
        other.system.name = QStringLiteral("SURGERY-2");
        // A second workstation, SURGERY-2, with its own settings and log, holds a row for payroll
        // 2.
        QCOMPARE(shell::logIn(other.services, 2, dentist, dentist), LoginResult::LoggedIn);

        // logOut removes only the row for user 5 and the item pointing to it. SURGERY-2's row for
        // payroll 2 stays, which is why dentist is refused below.
        shell::logOut(m_env->services);
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 5"), 0);
        QVERIFY(!m_env->workstation.hasItem(QString::fromLatin1(shell::LoggedOnRowItem)));
        QVERIFY(m_env->logText().contains(QStringLiteral("removed the log row of user 5")));
        QCOMPARE(shell::logIn(m_env->services, 5, reception, reception), LoginResult::LoggedIn);
        QCOMPARE(shell::logIn(m_env->services, 2, dentist, dentist), LoginResult::AlreadyLoggedOn);
        // Nothing was written to the other workstation's log.
        QVERIFY(other.logText().isEmpty());
    }

    void aLoginThatCannotBeWrittenHereFails_data()
    {
        QTest::addColumn<int>("payrollId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("member of staff") << 5 << "reception" << "reception";
        QTest::newRow("administrator") << 0 << "ADMINISTRATOR" << "admin";
    }
    void aLoginThatCannotBeWrittenHereFails()
    {
        QFETCH(int, payrollId);
        QFETCH(QString, name);
        QFETCH(QString, password);
        // The settings file's folder cannot be made: its parent is a file.
        QFile blocker(m_env->folder.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        practice::WorkstationSettings unwritable(blocker.fileName() + QStringLiteral("/kestsysconfig.json"));
        // These services match the fixture's in every part except the workstation settings.
        practice::Services services{db(), unwritable, m_env->prompter, m_env->clock, m_env->desktop,
                                 m_env->http, m_env->system, m_env->log, m_env->session};
        QCOMPARE(shell::logIn(services, payrollId, name, password), LoginResult::NotRecorded);
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
        QCOMPARE(m_env->prompter.shown()[0].text,
                 QStringLiteral("The login cannot be recorded on this workstation: its settings file %1 cannot be "
                                "written.").arg(unwritable.path()));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Invalid Login"));
        // The failure leaves no log row and no login name, and level 0 in the session, for both
        // staff and the administrator.
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblLogManager"), 0);
        QVERIFY(m_env->session.loginName.isEmpty());
        QCOMPARE(m_env->session.accessLevel, 0);
        QVERIFY(m_env->logText().contains(unwritable.path()));
    }

    // Workstation A is half-way through logging on reception when B tries.
    void aSecondWorkstationWaitsForTheFirstThenIsRefused()
    {
        // A is a second connection to the same database. B's login runs through db(), whose
        // connection id is taken here so A can look for it in PROCESSLIST.
        const auto first = m_test->connectAgain();
        const qint64 secondConnection = db().scalarInteger(u"SELECT CONNECTION_ID()");
        // A's uncommitted row for payroll 5 is what B's FOR UPDATE read has to wait on until A
        // commits.
        first->beginTransaction();
        first->exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, AccessLevel) "
                    u"VALUES (5, 'Dawn  O''Sullivan', 'Main Menu', 3)");
        std::atomic<bool> done = false;
        LoginResult result = LoginResult::LoggedIn;
        std::thread second([&] {
            db::DatabaseThread thread;
            result = shell::logIn(m_env->services, 5, QStringLiteral("reception"), QStringLiteral("reception"));
            done = true;
        });
        // B is held inside its locking read of the log while A's login is open.
        const auto waitsForTheFirst = [&] {
            return first->scalarInteger(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                        u"WHERE ID = ? AND INFO LIKE '%FOR UPDATE%'",
                                        {secondConnection})
                > 0;
        };
        QElapsedTimer waited;
        waited.start();
        bool waiting = false;
        // Polls every 20 ms, for up to 20 s, until B finishes or appears in PROCESSLIST running a
        // FOR UPDATE statement. The assignment inside the condition records which of the two
        // happened.
        while (!done && !(waiting = waitsForTheFirst()) && waited.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // done is read before the commit: had B already finished, it cannot have waited for A.
        const bool finishedEarly = done;
        first->commitTransaction();
        second.join();
        QVERIFY2(!finishedEarly && waiting, "the second login must wait for the first");
        // Once A commits, B's read sees A's row, so B is refused and the table holds exactly one
        // row for payroll 5.
        QCOMPARE(result, LoginResult::AlreadyLoggedOn);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("User already logged on to another machine")});
        QVERIFY(!m_env->workstation.hasItem(QStringLiteral("UserName")));
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 5"), 1);
    }

    void ofTwoWorkstationsLoggingOnAtOnceOneIsRefused()
    {
        // Several rounds give the race more chances to show a double login than a single attempt
        // would.
        constexpr int Rounds = 5;
        const auto firstDb = m_test->connectAgain();
        const auto secondDb = m_test->connectAgain();
        for (int round = 0; round < Rounds; ++round) {
            TestServices first(*firstDb), second(*secondDb);
            // The latch releases both threads together, so the two logins overlap as closely as
            // the scheduler allows.
            std::latch start(2);
            LoginResult a{}, b{};
            auto logOn = [&](TestServices *env, LoginResult *result) {
                db::DatabaseThread thread;
                start.arrive_and_wait();
                *result = shell::logIn(env->services, 5, QStringLiteral("reception"), QStringLiteral("reception"));
            };
            std::thread t1(logOn, &first, &a), t2(logOn, &second, &b);
            t1.join();
            t2.join();
            // Whichever thread wins, exactly one login succeeds and the other is refused.
            QCOMPARE(QList<LoginResult>({a, b}).count(LoginResult::LoggedIn), 1);
            QCOMPARE(QList<LoginResult>({a, b}).count(LoginResult::AlreadyLoggedOn), 1);
            QCOMPARE(count(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 5"), 1);
            // Clears the winner's row so the next round starts with nobody logged on.
            db().exec(u"DELETE FROM tblLogManager");
        }
    }

    void completingTheLoginRecordsUserAndWorkstation()
    {
        test::arrangeClaimTables(db());
        QCOMPARE(shell::logIn(m_env->services, 5, QStringLiteral("reception"), QStringLiteral("reception")),
                 LoginResult::LoggedIn);
        // Of these six rows, the reminder lists only "Today" and then "Coming up". The row owned
        // by 7, the dateless row and the other two dated rows are all left out.
        db().exec(u"INSERT INTO ImptDays (day, Duration, OwnerId, Description) VALUES "
                  u"('2026-12-03', '2', 0, 'Began yesterday'), ('2026-12-10', '1', 0, 'Coming up'), "
                  u"('2026-12-01', '1', 0, 'Over'), ('2026-12-05', '1', 7, 'Someone else''s'), "
                  u"(NULL, '5', 0, 'No date'), ('2026-12-04', '0', 0, 'Today')");
        QVERIFY(shell::completeLogin(m_env->services));
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Reminder \n\nToday\nComing up\n")});
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Reminder"));
        // The log row stores the employee's full name (double space included), the module "Main
        // Menu" and level 3.
        QCOMPARE(db().scalar(u"SELECT CONCAT(Name, '|', Module, '|', AccessLevel) FROM tblLogManager WHERE Payroll_ID = 5"),
                 std::optional<QString>(QStringLiteral("Dawn  O'Sullivan|Main Menu|3")));
        // A second row, with Payroll_ID -1, names the workstation SURGERY-1.
        QCOMPARE(db().scalar(u"SELECT CONCAT(Name, '|', AccessLevel) FROM tblLogManager WHERE Payroll_ID = -1"),
                 std::optional<QString>(QStringLiteral("SURGERY-1|5")));
        QVERIFY(practice::globalItemExists(db(), QStringLiteral("receiptBasic")));
        QVERIFY(practice::globalItemExists(db(), QStringLiteral("ClinicalNotesRTF")));
        QVERIFY(shell::userAlreadyLoggedOn(db(), 5));
    }

    void popupMessageIsOfferedWhenLongerThanTwo_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        // "Hi" has two characters and is not offered; the twelve characters of "Ring the lab" are.
        QTest::newRow("short") << "Hi" << false;
        QTest::newRow("long") << "Ring the lab" << true;
    }
    void popupMessageIsOfferedWhenLongerThanTwo()
    {
        QFETCH(QString, message);
        QFETCH(bool, shown);
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, Message) VALUES (2, 'x', 'Main Menu', ?)", {message});
        if (shown)
            m_env->prompter.answerNo();
        shell::logModuleUse(m_env->services, 2, QStringLiteral("Claims"));
        QCOMPARE(m_env->prompter.texts(), shown ? QStringList{message + QStringLiteral("\n\nKeep Message?")} : QStringList{});
        // Answering No to "Keep Message?" sets Message to NULL. In both cases the row is rewritten
        // with employee 2's name, the module "Claims" and level 5.
        QCOMPARE(db().scalar(u"SELECT Message FROM tblLogManager WHERE Payroll_ID = 2"),
                 shown ? std::nullopt : std::optional<QString>(message));
        QCOMPARE(db().scalar(u"SELECT CONCAT(Name, '|', Module, '|', AccessLevel) FROM tblLogManager WHERE Payroll_ID = 2"),
                 std::optional<QString>(QStringLiteral("Helen  Ashworth|Claims|5")));
    }

    void workstationRowsAreTidied()
    {
        // The rows are this workstation's -1 row, a message whose Module names SURGERY-1, and
        // another workstation's -1 row.
        db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module, Message) VALUES "
                  u"(-1, 'SURGERY-1', NULL, NULL), (3, 'From reception', 'SURGERY-1', 'Patient waiting'), "
                  u"(-1, 'SURGERY-2', NULL, NULL)");
        m_env->prompter.answerYes();
        shell::tidyWorkstationRows(m_env->services);
        QCOMPARE(m_env->prompter.shown()[0].text, QStringLiteral("You have undeleted popup messages. Do you wish to keep them for later"));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Unread Popup messages"));
        // With Yes, this workstation's -1 row goes but its message stays; the SURGERY-2 row is
        // untouched.
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblLogManager"), 2);
        m_env->prompter.answerNo();
        shell::tidyWorkstationRows(m_env->services);
        // With No, the message is deleted too, leaving only the other workstation's row.
        QCOMPARE(db().scalar(u"SELECT GROUP_CONCAT(Name) FROM tblLogManager"), std::optional<QString>(QStringLiteral("SURGERY-2")));
    }

    void employeeNamesAndLevels()
    {
        QCOMPARE(shell::getEmployeeName(db(), 2), QStringLiteral("Helen  Ashworth"));
        QCOMPARE(shell::getEmployeeName(db(), 0), QStringLiteral("Administrator"));
        // An unknown payroll id gives the text "-1", not an empty name.
        QCOMPARE(shell::getEmployeeName(db(), 99999), QStringLiteral("-1"));
        QCOMPARE(practice::getAccessLevel(m_env->workstation), 5);
        QCOMPARE(shell::getLogonId(db(), m_env->workstation), 0);
        const auto staff = shell::staffList(db());
        QVERIFY(std::any_of(staff.begin(), staff.end(), [](const shell::StaffMember &m) {
            return m.payrollId == 5 && m.fullName == QStringLiteral("Dawn  O'Sullivan");
        }));
        // The staff list leaves out payroll 1, while payroll 5 appears under its full name.
        QVERIFY(std::none_of(staff.begin(), staff.end(), [](const shell::StaffMember &m) { return m.payrollId == 1; }));
        QCOMPARE(shell::accountOfEmployee(db(), 2)->name, QStringLiteral("dentist"));
    }

    void changingOwnPassword()
    {
        QCOMPARE(shell::logIn(m_env->services, 2, QStringLiteral("dentist"), QStringLiteral("dentist")), LoginResult::LoggedIn);
        auto change = [&](const char *current, const char *next, const char *again) {
            return shell::changeOwnPassword(m_env->services, QString::fromUtf8(current), QString::fromUtf8(next),
                                            QString::fromUtf8(again));
        };
        // Each failure is reported on its own. A new password of spaces counts as empty, and a
        // retyped password differing by one character counts as different.
        QCOMPARE(change("wrong", "n3w pass", "n3w pass"), shell::PasswordChange::WrongCurrentPassword);
        QCOMPARE(change("dentist", "  ", "  "), shell::PasswordChange::EmptyNewPassword);
        QCOMPARE(change("dentist", "n3w pass", "n3w pas"), shell::PasswordChange::NewPasswordsDiffer);
        QCOMPARE(change("dentist", "n3w pass ", "n3w pass "), shell::PasswordChange::Changed);
        // The new password is stored as a hash, not as the typed text.
        QVERIFY(practice::isPasswordHash(*db().scalar(u"SELECT Password FROM Person WHERE Name = 'dentist'")));
        // Log rows are cleared so each following login is not refused as already logged on.
        db().exec(u"DELETE FROM tblLogManager"); // logged out
        // The password was set as "n3w pass " with a trailing space, yet "n3w pass" logs in,
        // because the stored side is compared trimmed.
        QCOMPARE(shell::logIn(m_env->services, 2, QStringLiteral("dentist"), QStringLiteral("n3w pass")), LoginResult::LoggedIn);
        db().exec(u"DELETE FROM tblLogManager");
        QCOMPARE(shell::logIn(m_env->services, 2, QStringLiteral("dentist"), QStringLiteral("dentist")), LoginResult::NotFound);
        // Restores dentist's password, since later tests in this case share the same database.
        QCOMPARE(change("n3w pass", "dentist", "dentist"), shell::PasswordChange::Changed);
        m_env->prompter.clear();
    }
};

KEST_TEST(LoginTest)
#include "LoginTest.moc"
