/*
 * Drives shell::SwitchboardWindow over the demo database, covering paging, a permission refusal,
 * opening windows through a ModuleRegistry, starting external programs, data-exchange messages and
 * the exit path. initTestCase registers one frmSearch factory that only records each ModuleRequest
 * in m_opened, so a test can see what a button asked for. Each test gets new services with a
 * UserName level of 3 and payroll id 5, plus a freshly shown window. cleanup() destroys the window
 * and empties tblLogManager.
 */
#include "db/DbError.h"
#include "db/TempTables.h"
#include "practice/ui/ModuleRegistry.h"
#include "shell/ui/SwitchboardWindow.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

class SwitchboardWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;
    practice::ModuleRegistry m_modules;
    std::vector<practice::ModuleRequest> m_opened;
    std::unique_ptr<shell::SwitchboardWindow> m_window;

    // Controls are found by object names Option<n>, OptionLabel<n> and Heading, so renaming them
    // in the window breaks these helpers.
    QPushButton *button(int n) { return m_window->findChild<QPushButton *>(QStringLiteral("Option%1").arg(n)); }
    QLabel *caption(int n) { return m_window->findChild<QLabel *>(QStringLiteral("OptionLabel%1").arg(n)); }
    QString heading() { return m_window->findChild<QLabel *>(QStringLiteral("Heading"))->text(); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        // The factory checks that it is handed a parent widget and records the request without
        // building any window.
        m_modules.add(QStringLiteral("frmSearch"), [this](practice::Services &, QWidget *parent, const practice::ModuleRequest &r) {
            QVERIFY(parent);
            m_opened.push_back(r);
        });
    }
    void init()
    {
        m_env = std::make_unique<TestServices>(m_test->db());
        // Level 3 is below what button 7 on the first page requires.
        m_env->workstation.putLocalSetting(QStringLiteral("UserName"), QStringLiteral("reception"), 3);
        m_env->session.userPayrollId = 5;
        m_opened.clear();
        m_window = std::make_unique<shell::SwitchboardWindow>(m_env->services, m_modules);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        m_test->db().exec(u"DELETE FROM tblLogManager");
    }

    // The window opens on page 2, headed Main Menu, with all ten option buttons shown.
    void opensOnTheFirstPage()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("KESTfrmSwitchboard"));
        QCOMPARE(heading(), QStringLiteral("Main Menu"));
        QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("Version 5.60"));
        for (int n = 1; n <= 10; ++n)
            QVERIFY(button(n)->isVisible());
        QCOMPARE(caption(1)->text(), QStringLiteral("Patients"));
        QCOMPARE(caption(10)->text(), QStringLiteral("Exit Kest Dental"));
    }

    void pagingShowsOnlyThePagesButtons()
    {
        // Button 4 moves to page 6, where button 7 and its caption are hidden.
        QTest::mouseClick(button(4), Qt::LeftButton);
        QCOMPARE(m_window->page(), 6);
        QCOMPARE(heading(), QStringLiteral("Private Care and Accounts"));
        QVERIFY(button(6)->isVisible());
        QVERIFY(!button(7)->isVisible() && !caption(7)->isVisible());
        // The key press needs the window active; waiting for activation keeps the key from going
        // astray.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Key 0 returns to page 2, the first page.
        QTest::keyClick(m_window.get(), Qt::Key_0);
        QCOMPARE(m_window->page(), 2);
        // A page with no items shows a message in caption 1 and hides button 1.
        m_window->showPage(42);
        QCOMPARE(caption(1)->text(), QStringLiteral("There are no items for this switchboard page"));
        QVERIFY(caption(1)->isVisible());
        QVERIFY(!button(1)->isVisible());
    }

    void receptionIsRefusedALevelFourButton()
    {
        // The click is refused and the window stays on page 2.
        QTest::mouseClick(button(7), Qt::LeftButton);
        QCOMPARE(m_window->page(), 2);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Your permission level is not high enough")});
    }

    void windowsOpenThroughTheRegistry()
    {
        // Button 1 on page 3 passes the session's current patient, 150, in the request.
        m_env->session.currentPatient = 150;
        m_window->showPage(3);
        QTest::mouseClick(button(1), Qt::LeftButton);
        QCOMPARE(m_opened.size(), size_t(1));
        QCOMPARE(m_opened[0].window, QStringLiteral("frmSearch"));
        QCOMPARE(m_opened[0].patient, 150);
        // A window no issue has built yet says so.
        QTest::mouseClick(button(2), Qt::LeftButton);
        QCOMPARE(m_env->prompter.texts(),
                 QStringList{QStringLiteral("\"frmContacts\" is not available in this version of Kest Dental yet.")});
    }

    void commandTwoStartsTheProgramWithItsParameter()
    {
        m_window->showPage(3);
        // Clicking the caption, not the button, runs the item. The program path ends in /Recall,
        // its parameter is 1, and the path is saved under frmAppointReminder.
        QTest::mouseClick(caption(4), Qt::LeftButton);
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QVERIFY(m_env->desktop.started[0].program.endsWith(QLatin1String("/Recall")));
        QCOMPARE(m_env->desktop.started[0].parameters, QStringLiteral("1"));
        QCOMPARE(m_env->workstation.getLocalText(QStringLiteral("frmAppointReminder")), m_env->desktop.started[0].program);
    }

    void dataExchangeShorterThanFourIsIgnored()
    {
        QSignalSpy exit(m_window.get(), &shell::SwitchboardWindow::exitRoutineRequested);
        // Messages shorter than four characters are dropped without a prompt, while Q1 x, four
        // characters long, raises exitRoutineRequested.
        m_window->handleExchange(QStringLiteral("Q1"));
        m_window->handleExchange(QStringLiteral("PT"));
        QCOMPARE(exit.size(), 0);
        QVERIFY(m_env->prompter.shown().empty());
        m_window->handleExchange(QStringLiteral("Q1 x"));
        QCOMPARE(exit.size(), 1);
    }

    void exitButtonAndClosingTheWindow()
    {
        QSignalSpy exit(m_window.get(), &shell::SwitchboardWindow::exitRoutineRequested);
        QSignalSpy end(m_window.get(), &shell::SwitchboardWindow::endRequested);
        // Exit is button 10 on the first page.
        QTest::mouseClick(button(10), Qt::LeftButton);
        QCOMPARE(exit.size(), 1);
        // tblcurrentpatientselected is recreated after the first exit, so that the close can be
        // seen to drop it again.
        db::recreateCurrentPatientSelected(m_test->db());
        QCOMPARE(m_test->db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItems"),
                 m_test->db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItemsFull"));
        m_window->close(); // leaving by the window's close button is leaving by Exit
        QCOMPARE(exit.size(), 2);
        QCOMPARE(end.size(), 0);
        // The close leaves tblcurrentpatientselected gone and tblSwitchboardItems empty.
        QVERIFY_THROWS_EXCEPTION(db::DbError, m_test->db().query(u"SELECT * FROM tblcurrentpatientselected"));
        QCOMPARE(m_test->db().scalarInteger(u"SELECT COUNT(*) FROM tblSwitchboardItems"), qint64(0));
    }
};

KEST_TEST(SwitchboardWindowTest)
#include "SwitchboardWindowTest.moc"
