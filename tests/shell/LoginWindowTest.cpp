/*
 * Drives LoginWindow through its widgets, found by object name, against the demo database. The
 * tests cover the staff list, filling in the login name, a wrong then a right password, refusal
 * while logged on elsewhere, and three ways to cancel. Each test gets new TestServices and a
 * freshly shown window. init stores a UserName before building the window, so the first test can
 * check that opening removes it. cleanup destroys the window and clears log rows.
 */
#include "practice/AccessLevel.h"
#include "shell/Login.h"
#include "shell/ui/LoginWindow.h"
#include "ShellFixture.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

class LoginWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;
    std::unique_ptr<shell::LoginWindow> m_window;

    template <typename T>
    T *child(const char *name)
    {
        // qFatal stops the whole run when an object name is missing, instead of crashing later on
        // a null pointer.
        T *widget = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    void type(const char *box, const QString &text)
    {
        // The box is cleared first because keyClicks appends to any text already there.
        child<QLineEdit>(box)->clear();
        QTest::keyClicks(child<QLineEdit>(box), text);
    }
    void choose(int payrollId)
    {
        auto *list = child<QComboBox>("EmployeeIndex");
        // chooseEmployee takes a combo index. It is found from the payroll id stored as item data,
        // and gives -1 when that id is absent.
        m_window->chooseEmployee(list->findData(payrollId));
    }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        test::arrangeClaimTables(m_test->db());
    }
    void init()
    {
        m_env = std::make_unique<TestServices>(m_test->db());
        m_env->workstation.putLocalSetting(QStringLiteral("UserName"), QStringLiteral("dentist"), 5);
        m_window = std::make_unique<shell::LoginWindow>(m_env->services);
        m_window->show();
    }
    void cleanup()
    {
        m_window.reset();
        m_test->db().exec(u"DELETE FROM tblLogManager");
    }

    void openingForgetsTheLastLoginAndListsTheStaff()
    {
        QVERIFY(!m_env->workstation.hasItem(QStringLiteral("UserName")));
        auto *list = child<QComboBox>("EmployeeIndex");
        // No employee is preselected after the stored UserName is dropped.
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(list->findText(QStringLiteral("Dawn  O'Sullivan")) >= 0);
        // The practice's own name is not among the staff offered.
        QCOMPARE(list->findText(QStringLiteral("Kestrel Lane  Dental Practice")), -1);
    }

    void choosingANameFillsTheLoginName()
    {
        choose(5);
        QCOMPARE(child<QLineEdit>("LoginName")->text(), QStringLiteral("reception"));
        QVERIFY(child<QLineEdit>("Password")->echoMode() == QLineEdit::Password);
    }

    void wrongThenRightPassword()
    {
        QSignalSpy loggedIn(m_window.get(), &shell::LoginWindow::loggedIn);
        choose(5);
        type("Password", QStringLiteral("wrong"));
        // Return in the password box submits just as the LogIn button does.
        QTest::keyClick(child<QLineEdit>("Password"), Qt::Key_Return);
        QCOMPARE(loggedIn.size(), 0);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("User login Name or Password not found")});
        type("Password", QStringLiteral("reception"));
        QTest::mouseClick(child<QPushButton>("LogIn"), Qt::LeftButton);
        QCOMPARE(loggedIn.size(), 1);
        QCOMPARE(m_env->session.userPayrollId, 5);
        QCOMPARE(practice::getAccessLevel(m_env->workstation), 3);
        // A successful login empties the password box.
        QVERIFY(child<QLineEdit>("Password")->text().isEmpty());
    }

    void loggedOnElsewhereIsRefusedButNotTheAdministrator()
    {
        m_test->db().exec(u"INSERT INTO tblLogManager (Payroll_ID, Name, Module) VALUES (5, 'Dawn', 'Main Menu'), "
                          u"(0, 'Administrator', 'Main Menu')");
        QSignalSpy loggedIn(m_window.get(), &shell::LoginWindow::loggedIn);
        choose(5);
        type("Password", QStringLiteral("reception"));
        m_window->logIn();
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("User already logged on to another machine")});
        QCOMPARE(loggedIn.size(), 0);
        // Typing a name overrides the chosen employee 5, and the administrator is not refused by
        // its own log row.
        type("LoginName", QStringLiteral("Administrator"));
        type("Password", QStringLiteral("admin"));
        m_window->logIn();
        QCOMPARE(loggedIn.size(), 1);
        QCOMPARE(m_env->session.accessLevel, 9);
    }

    void cancelIsReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("closing the window") << "close";
    }
    void cancelIsReported()
    {
        QFETCH(QString, how);
        QSignalSpy cancelled(m_window.get(), &shell::LoginWindow::cancelled);
        // Each of the three ways emits cancelled exactly once and hides the window.
        if (how == QLatin1String("Cancel"))
            QTest::mouseClick(child<QPushButton>("Cancel"), Qt::LeftButton);
        else if (how == QLatin1String("Esc"))
            test::pressEscape(*m_window);
        else
            m_window->close();
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!m_window->isVisible());
    }
};

KEST_TEST(LoginWindowTest)
#include "LoginWindowTest.moc"
