/*
 * Tests shell::MainMenu against a demo database. Each test presses buttons or sends exchange
 * commands, then checks the returned MenuAction, the fake prompter's messages, the programs
 * started on the fake desktop, the workstation settings and the log. The whole case shares one
 * demo database. init builds fresh services and a menu and opens it. cleanup closes the menu and
 * empties tblLogManager, so log counts start from zero in every test. Page 50 is left free for
 * addItem, so a test can press (50, 1) with any command and argument. Data-driven tests feed a
 * body from its _data function through QTest columns.
 */
#include "db/Schema.h"
#include "shell/MainMenu.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;
using Kind = shell::MenuAction::Kind;

// Registers Kind with Qt's meta-type system so it can be a QTest column type and be read back by
// QFETCH.
Q_DECLARE_METATYPE(Kind)

class MainMenuTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // Rebuilt in every init, so the prompter, desktop and workstation fakes start each test empty.
    std::unique_ptr<TestServices> m_env;
    // Built from m_env->services, so cleanup destroys it before m_env.
    std::unique_ptr<shell::MainMenu> m_menu;

    db::Database &db() { return m_test->db(); }
    // Writes the user name as the workstation's UserName setting. The level goes in as
    // putLocalSetting's third argument, which is the value the access tests vary.
    void logInAs(const char *name, int level)
    {
        m_env->workstation.putLocalSetting(QStringLiteral("UserName"), QString::fromLatin1(name), level);
    }
    // A page of its own for one item.
    void addItem(int command, const QString &argument, int level = 0, const QString &text = QStringLiteral("Item"))
    {
        // Puts item 1 on switchboard page 50 in tblSwitchboardItems, the table the menu reads.
        // menuIsThisConnectionsCopy shows the row reaches neither a second connection nor
        // tblSwitchboardItemsFull.
        db().exec(u"INSERT INTO tblSwitchboardItems (SwitchboardID, ItemNumber, ItemText, Command, Argument, AccessLevel) "
                  u"VALUES (50, 1, ?, ?, ?, ?)",
                  {text, command, argument, level});
    }

private slots:
    // One demo database serves every test in the case, so a test that changes shared rows must
    // undo the change or leave it harmless.
    void initTestCase() { m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo); }
    void init()
    {
        m_env = std::make_unique<TestServices>(db());
        m_menu = std::make_unique<shell::MainMenu>(m_env->services);
        // Every test starts from an opened menu whose first heading is "Main Menu".
        QCOMPARE(m_menu->open(), QStringLiteral("Main Menu"));
    }
    void cleanup()
    {
        // The menu is closed and released before the services it was given.
        m_menu->close();
        m_menu.reset();
        m_env.reset();
        // Clearing the log keeps the Payroll_ID = 5 count in accessLevelGatesButtons at exactly 0
        // or 1 for each row.
        db().exec(u"DELETE FROM tblLogManager");
    }

    // The first page has ten items and page 3 is headed "Patients". An item added here is not
    // counted by a second connection, and nothing for page 50 appears in tblSwitchboardItemsFull,
    // so the menu rows are private to this connection. An unknown page such as 99 gives an empty
    // list. Opening the menu also sets session.submissionOnly and writes SubmissionOnlyFlg.
    void menuIsThisConnectionsCopy()
    {
        QCOMPARE(int(m_menu->pageItems(shell::FirstMenuPage).size()), 10);
        QCOMPARE(m_menu->heading(3), QStringLiteral("Patients"));
        addItem(4, QStringLiteral("frmSearch"));
        const auto other = m_test->connectAgain();
        QCOMPARE(other->scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItems"), qint64(0));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItemsFull WHERE SwitchboardID = 50"), qint64(0));
        QVERIFY(m_menu->pageItems(99).empty());
        QVERIFY(m_env->session.submissionOnly);
        QVERIFY(m_env->workstation.hasItem(QStringLiteral("SubmissionOnlyFlg")));
    }

    // Visits every command-1 item on the first page, whose argument is the number of the page it
    // leads to. That page must have a heading and a command-1 item with argument "2". Every
    // command-4 window on it must pass isOwnWindow, except frmCharts, which the commands test
    // shows only gives a message.
    void everyPageOfTheMenuLeadsBackAndEveryWindowIsKnown()
    {
        for (const shell::MenuItem &entry : m_menu->pageItems(shell::FirstMenuPage)) {
            if (entry.command != 1)
                continue;
            const int page = entry.argument.toInt();
            QVERIFY2(!m_menu->heading(page).isEmpty(), qPrintable(entry.text));
            bool back = false;
            for (const shell::MenuItem &item : m_menu->pageItems(page)) {
                // The flag is ORed across the page, so one back item anywhere on it is enough.
                back = back || (item.command == 1 && item.argument == QLatin1String("2"));
                if (item.command == 4 && item.argument != QLatin1String("frmCharts"))
                    QVERIFY2(shell::MainMenu::isOwnWindow(item.argument), qPrintable(item.argument));
            }
            QVERIFY2(back, qPrintable(entry.text));
        }
    }

    // Button 7 of the first page is refused at level 3 and allowed at level 4. Only an allowed
    // press shows a page and writes a "Claims Transmission" log row.
    void accessLevelGatesButtons_data()
    {
        QTest::addColumn<int>("userLevel");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("level 3 on a level 4 button") << 3 << false;
        QTest::newRow("level 4") << 4 << true;
    }
    void accessLevelGatesButtons()
    {
        QFETCH(int, userLevel);
        QFETCH(bool, allowed);
        logInAs("reception", userLevel);
        // Payroll id 5 marks the log rows this test counts.
        m_env->session.userPayrollId = 5;
        const shell::MenuAction action = m_menu->press(shell::FirstMenuPage, 7);
        QCOMPARE(action.kind, allowed ? Kind::ShowPage : Kind::Nothing);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblLogManager WHERE Payroll_ID = 5 AND Module = 'Claims Transmission'"),
                 qint64(allowed ? 1 : 0));
        if (!allowed) {
            // A refusal shows exactly one message, titled "permission error".
            QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Your permission level is not high enough")});
            QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("permission error"));
        }
    }

    // Command 2 starts the external program named by the workstation setting whose key is the
    // argument. With no setting, the press writes root/Recall into it and starts that with
    // parameter "1". A second press uses the value already set, /opt/recall. Both presses return
    // Nothing and show no message.
    void externalProgramGetsItsDefaultPathWrittenAndItsParameter()
    {
        addItem(2, QStringLiteral("frmAppointReminder"));
        QVERIFY(!m_env->workstation.hasItem(QStringLiteral("frmAppointReminder")));
        QCOMPARE(m_menu->press(50, 1).kind, Kind::Nothing);
        const QString path = QDir(m_env->workstation.root()).filePath(QStringLiteral("Recall"));
        QCOMPARE(m_env->workstation.getLocalText(QStringLiteral("frmAppointReminder")), path);
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QCOMPARE(m_env->desktop.started[0].program, path);
        QCOMPARE(m_env->desktop.started[0].parameters, QStringLiteral("1"));
        // A path the workstation has already set is kept.
        m_env->workstation.putLocalSetting(QStringLiteral("frmAppointReminder"), QStringLiteral("/opt/recall"), 0);
        QCOMPARE(m_menu->press(50, 1).kind, Kind::Nothing);
        QCOMPARE(m_env->desktop.started.back().program, QStringLiteral("/opt/recall"));
        QVERIFY(m_env->prompter.shown().empty());
    }

    // A button whose program this workstation cannot start says so, each time
    // it is pressed, naming the setting and how to set it; the log hears of it too.
    void aProgramNotSetUpIsToldAtEachPress_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        // Shared tail of both expected messages; %1 becomes the setting name that the row cites.
        const QString setIt = QStringLiteral("Set it with\n    kest-admin setting %1 PROGRAM");
        // AppointmentBook is never set, so the message says the setting is not set.
        QTest::newRow("appointment book") << 3 << 3
                                          << QStringLiteral("\u00ABAppointment Book\u00BB is not set up on this "
                                                            "workstation.\n\nThe workstation setting \"AppointmentBook\" "
                                                            "names its program; it is not set. ")
                + setIt.arg(QStringLiteral("AppointmentBook"));
        // frmDayFile falls back to Root plus "Recall", i.e. /opt/kest/Recall with the Root set
        // below, and that path is what fails to start.
        QTest::newRow("day file") << 3 << 5
                                  << QStringLiteral("\u00ABDay File\u00BB is not set up on this workstation.\n\nThe "
                                                    "workstation setting \"frmDayFile\" names its program; "
                                                    "\"/opt/kest/Recall\" cannot be started. ")
                + setIt.arg(QStringLiteral("frmDayFile"));
    }
    void aProgramNotSetUpIsToldAtEachPress()
    {
        QFETCH(int, page);
        QFETCH(int, button);
        QFETCH(QString, message);
        // Fixing Root makes the default path predictable for the day file row.
        m_env->workstation.putLocalSetting(QStringLiteral("Root"), QStringLiteral("/opt/kest"), 0);
        // Every program start fails from here on.
        m_env->desktop.programsStart = false;
        // Two presses give two identical messages, showing the notice is not suppressed after the
        // first.
        m_menu->press(page, button);
        m_menu->press(page, button);
        QCOMPARE(m_env->prompter.texts(), (QStringList{message, message}));
        QVERIFY(m_env->logText().contains(QStringLiteral("could not start")));
    }

    // Each row puts one item with this command and argument on page 50, then gives the expected
    // kind and the single expected message (empty for none). Command 10 shows its argument, and 12
    // is unknown. Command 4 opens own windows but only reports on frmCharts. Commands 7 and 8 run
    // named routines, which may show a message, exit or open a window.
    void commands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("5") << 5 << "" << Kind::Nothing << "Command not available.";
        QTest::newRow("10") << 10 << "Back at two" << Kind::Nothing << "Back at two";
        QTest::newRow("unknown") << 12 << "" << Kind::Nothing << "Unknown option.";
        QTest::newRow("own window") << 4 << "frmContacts" << Kind::OpenWindow << "";
        QTest::newRow("recall analysis") << 4 << "frmCharts" << Kind::Nothing << "See Recall Analysis";
        QTest::newRow("initial recall") << 7 << "PCCInitial" << Kind::Nothing << "Please use DBTools program to reset Recalls";
        QTest::newRow("exit") << 7 << "MyClose" << Kind::ExitRoutine << "";
        QTest::newRow("claim form exit") << 8 << "FP17B.CloseMainSys" << Kind::ExitRoutine << "";
        QTest::newRow("private course") << 7 << "Private.OpenPriHdr" << Kind::OpenWindow << "";
    }
    void commands()
    {
        QFETCH(int, command);
        QFETCH(QString, argument);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        addItem(command, argument, 0, QStringLiteral("Notice"));
        // An OpenWindow request must carry this patient, 123.
        m_env->session.currentPatient = 123;
        const shell::MenuAction action = m_menu->press(50, 1);
        QCOMPARE(action.kind, kind);
        QCOMPARE(m_env->prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (command == 10)
            QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Notice"));
        if (kind == Kind::OpenWindow)
            QCOMPARE(action.request.patient, 123);
    }

    // Command 6 ends the program and removes UserName from the workstation. Pressing item 9 on
    // page 50, which has no such row, also ends it after the table-read error message.
    void leavingAndAMissingRowEndTheProgram()
    {
        logInAs("reception", 3);
        addItem(6, {});
        QCOMPARE(m_menu->press(50, 1).kind, Kind::EndProgram);
        QVERIFY(!m_env->workstation.hasItem(QStringLiteral("UserName")));
        QCOMPARE(m_menu->press(50, 9).kind, Kind::EndProgram);
        QCOMPARE(m_env->prompter.texts().last(),
                 QStringLiteral("There was an error reading the Switchboard Items table. Please restart Kest Dental."));
    }

    // Command 7 with "Tools" starts root/PIM.
    void programRoutinesUseTheirDefaults()
    {
        addItem(7, QStringLiteral("Tools"));
        m_menu->press(50, 1);
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QCOMPARE(m_env->desktop.started[0].program, QDir(m_env->workstation.root()).filePath(QStringLiteral("PIM")));
        // The appointment book is only started when the workstation names it.
        db().exec(u"UPDATE tblSwitchboardItems SET Argument = 'FileMenu.AppointmentBook' WHERE SwitchboardID = 50");
        // No AppointmentBook setting yet, so nothing new starts and one message is shown.
        m_menu->press(50, 1);
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
        m_env->workstation.putLocalSetting(QStringLiteral("AppointmentBook"), QStringLiteral("/opt/appts"), 0);
        m_menu->press(50, 1);
        // Once the setting exists, its path is started.
        QCOMPARE(m_env->desktop.started.back().program, QStringLiteral("/opt/appts"));
    }

    // After page 3 is deleted from tblSwitchboardItemsFull, the restoreKestMenus routine must
    // bring the table back to the row count of tblSwitchboardItemsFullBK.
    void menusAreRestoredFromTheBackup()
    {
        db().exec(u"DELETE FROM tblSwitchboardItemsFull WHERE SwitchboardID = 3");
        m_menu->runRoutine(QStringLiteral("restoreKestMenus"));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItemsFull"),
                 db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItemsFullBK"));
    }

    // An exchange command is a two-letter code, a space and an argument. "PT" and "PT " are too
    // short to act on. PT opens the course header with patientUpToDate set, and CC does the same
    // in mode 1. MH, CN and IM open their own windows. IM 0 opens nothing. F1 takes number+window,
    // and in this row the underscore becomes a space. Q1 exits and C1 does nothing.
    void exchangeCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("patient");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("patientUpToDate");
        QTest::newRow("too short") << "PT" << Kind::Nothing << "" << 0 << 0 << false;
        QTest::newRow("three characters") << "PT " << Kind::Nothing << "" << 0 << 0 << false;
        QTest::newRow("NHS course") << "PT 100" << Kind::OpenWindow << "FP17B Header" << 100 << 0 << true;
        QTest::newRow("course and chart") << "CC 100" << Kind::OpenWindow << "FP17B Header" << 100 << 1 << true;
        QTest::newRow("medical history") << "MH 101" << Kind::OpenWindow << "frmMedicalHistory" << 101 << 0 << false;
        QTest::newRow("clinical notes") << "CN 102" << Kind::OpenWindow << "frmClinicalTreatmentNotesNHS" << 102 << 0
                                        << false;
        QTest::newRow("images") << "IM 103" << Kind::OpenWindow << "Imaging" << 103 << 0 << false;
        QTest::newRow("no images for 0") << "IM 0" << Kind::Nothing << "" << 0 << 0 << false;
        QTest::newRow("claim form") << "F1 104+FP17B_Header" << Kind::OpenWindow << "FP17B Header" << 104 << 0
                                    << false;
        QTest::newRow("quit") << "Q1 x" << Kind::ExitRoutine << "" << 0 << 0 << false;
        QTest::newRow("nothing") << "C1 105" << Kind::Nothing << "" << 0 << 0 << false;
    }
    void exchangeCommands()
    {
        QFETCH(QString, command);
        QFETCH(Kind, kind);
        QFETCH(QString, window);
        QFETCH(int, patient);
        QFETCH(int, mode);
        QFETCH(bool, patientUpToDate);
        const shell::MenuAction action = m_menu->exchange(command);
        QCOMPARE(action.kind, kind);
        QCOMPARE(action.request.window, window);
        QCOMPARE(action.request.patient, patient);
        QCOMPARE(action.request.mode, mode);
        QCOMPARE(action.request.patientUpToDate, patientUpToDate);
        // No row may prompt, including the ones that do nothing.
        QVERIFY(m_env->prompter.shown().empty());
    }

    // Once patient 107's contract is changed, CC 107 opens the "Private" window in mode 1 instead
    // of the course header, and makes 107 the current patient.
    void exchangeCoursesFollowTheContract()
    {
        db().exec(u"UPDATE `Employee Data` SET Contract = 'Denplan Essentials' WHERE `Payroll ID` = 107");
        const shell::MenuAction action = m_menu->exchange(QStringLiteral("CC 107"));
        QCOMPARE(action.request.window, QStringLiteral("Private"));
        QCOMPARE(action.request.mode, 1);
        QCOMPARE(m_env->session.currentPatient, 107);
        // A patient number with no row gives Nothing and one "Patient not found" message.
        QCOMPARE(m_menu->exchange(QStringLiteral("PT 999999")).kind, Kind::Nothing);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Patient not found")});
    }

    // With ClinicalNotesRTF set to 1, CN 102 starts root/clinicalnotes32 with "102 0" instead of
    // opening a window.
    void rtfClinicalNotesStartTheEditor()
    {
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES ('ClinicalNotesRTF', 'x', 1)");
        const shell::MenuAction action = m_menu->exchange(QStringLiteral("CN 102"));
        // The setting is removed before any check, so a failing QCOMPARE cannot leave it behind
        // for later tests in the shared database.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'ClinicalNotesRTF'");
        QCOMPARE(action.kind, Kind::Nothing);
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QCOMPARE(m_env->desktop.started[0].program, QDir(m_env->workstation.root()).filePath(QStringLiteral("clinicalnotes32")));
        QCOMPARE(m_env->desktop.started[0].parameters, QStringLiteral("102 0"));
    }

    // D1 drops a table only when the argument is exactly an existing table's name, in any letter
    // case. A second statement, a second name, quotes, a comment or an unknown name is refused,
    // and the log records the outcome.
    void dropRequestsOnlyDropAnExistingTableByName_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("plain name") << "tmpbuild" << true;
        QTest::newRow("other case") << "TmpBuild" << true;
        QTest::newRow("no such table") << "tmpbuild2" << false;
        QTest::newRow("statement") << "tmpbuild; DROP DATABASE kest" << false;
        QTest::newRow("two tables") << "tmpbuild, Person" << false;
        QTest::newRow("quoted") << "`tmpbuild`" << false;
        QTest::newRow("comment") << "tmpbuild -- x" << false;
    }
    void dropRequestsOnlyDropAnExistingTableByName()
    {
        QFETCH(QString, argument);
        QFETCH(bool, dropped);
        // Recreated for every row because an earlier row may have dropped it.
        db().exec(u"CREATE TABLE IF NOT EXISTS tmpbuild (id INT)");
        QCOMPARE(m_menu->exchange(QStringLiteral("D1 ") + argument).kind, Kind::Nothing);
        QCOMPARE(db::tableExistsQuietly(db(), QStringLiteral("tmpbuild")), !dropped);
        // Person must survive every row, including "two tables", which names it.
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("Person")));
        QVERIFY(m_env->logText().contains(dropped ? QStringLiteral("dropped on request") : QStringLiteral("D1 refused")));
        // Both outcomes quote the trimmed argument in the log.
        QVERIFY(m_env->logText().contains(argument.trimmed()));
    }

    // D1 must refuse the practice's own tables whatever their letter case, including a fee-scale
    // year table and a table made at login. Rows with a CREATE statement make their table first,
    // so its survival can be checked.
    void dropRequestsNeverReachThePracticesOwnTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("made");
        QTest::newRow("patients") << "Employee Data" << "";
        QTest::newRow("patients, other case") << "employee data" << "";
        QTest::newRow("practice settings") << "tblGlobalSysConfig" << "";
        QTest::newRow("a fee year") << "FeeScales2031" << "CREATE TABLE IF NOT EXISTS FeeScales2031 LIKE FeeScales";
        QTest::newRow("made at login") << "tstReceipt" << "CREATE TABLE IF NOT EXISTS tstReceipt (id INT)";
    }
    void dropRequestsNeverReachThePracticesOwnTables()
    {
        QFETCH(QString, table);
        QFETCH(QString, made);
        if (!made.isEmpty())
            db().exec(made);
        QCOMPARE(m_menu->exchange(QStringLiteral("D1 ") + table).kind, Kind::Nothing);
        QVERIFY(db::tableExistsQuietly(db(), table));
        // The refusal quotes the name exactly as it was given.
        QVERIFY(m_env->logText().contains(QStringLiteral("D1 refused: \"%1\" is a table of the practice database").arg(table)));
    }
};

KEST_TEST(MainMenuTest)
#include "MainMenuTest.moc"
