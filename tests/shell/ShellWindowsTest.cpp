/*
 * Opens the shell's windows against a demo practice, with one set of faked services shared by
 * every slot and the session set to the reception user. One slot checks each window against the
 * conventions on a small screen area and closes the login, agreement, password and audit windows
 * with Esc. The other slots check that the audit trail's area filter narrows its list, and that
 * closing the agreement after accepting it does not count as declining.
 */
#include "practice/ui/ModuleRegistry.h"
#include "shell/ui/AgreementWindow.h"
#include "shell/ui/AuditTrailWindow.h"
#include "shell/ui/ChangePasswordWindow.h"
#include "shell/ui/LoginWindow.h"
#include "shell/ui/SwitchboardWindow.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QTreeWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

// The windows of the start and the main menu fit the screen, keep Enter from
// deleting, limit their boxes, and (all but the main menu, which Exit leaves)
// close on Esc as their Cancel does.
class ShellWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;
    practice::ModuleRegistry m_modules;

private slots:
    // Built once for the whole case, so a change made by one slot, such as the Claim Header
    // update, is still there for the slots after it.
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        m_env = std::make_unique<TestServices>(m_test->db());
        m_env->workstation.putLocalSetting(QStringLiteral("UserName"), QStringLiteral("reception"), 3);
        m_env->session.userPayrollId = 5;
        m_env->session.loginName = QStringLiteral("reception");
    }
    void cleanupTestCase()
    {
        m_env.reset();
        m_test.reset();
    }

    void theyKeepTheConventions()
    {
        const test::ScreenArea screen(test::SmallScreen);
        shell::SwitchboardWindow menu(m_env->services, m_modules);
        menu.show();
        KEST_VERIFY_WINDOW(menu, screen.area());

        shell::LoginWindow login(m_env->services);
        shell::AgreementWindow agreement(QStringLiteral("Use it well."));
        shell::ChangePasswordWindow password(m_env->services, &menu);
        shell::AuditTrailWindow audit(m_env->services, &menu);
        // Esc must act as Cancel: the login emits cancelled once, the agreement emits declined
        // once, and the password dialog ends Rejected. Meanwhile the menu stays visible and no
        // prompt is shown.
        const QSignalSpy cancelled(&login, &shell::LoginWindow::cancelled);
        const QSignalSpy declined(&agreement, &shell::AgreementWindow::declined);
        for (QWidget *window : std::initializer_list<QWidget *>{&login, &agreement, &password, &audit}) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(declined.size(), 1);
        QCOMPARE(password.result(), int(QDialog::Rejected));
        QVERIFY(menu.isVisible());
        QVERIFY(m_env->prompter.shown().empty());
    }

    // The demo's claims and postings are in the trail; the area narrows it.
    void theAuditTrailListsTheChangesOfTheAreaChosen()
    {
        // Sets the user and workstation that the next change is attributed to. Updating one Claim
        // Header row then makes the first trail entry show reception and DESK-2.
        m_test->db().setWorkingIdentity(QStringLiteral("reception"), QStringLiteral("DESK-2"));
        m_test->db().exec(u"UPDATE `Claim Header` SET `Status` = `Status` + 1 ORDER BY `Myid` LIMIT 1");
        shell::AuditTrailWindow audit(m_env->services);
        audit.show();
        auto *entries = audit.findChild<QTreeWidget *>(QStringLiteral("Entries"));
        QVERIFY(entries->topLevelItemCount() > 1);
        QCOMPARE(entries->topLevelItem(0)->text(1), QStringLiteral("reception"));
        QCOMPARE(entries->topLevelItem(0)->text(2), QStringLiteral("DESK-2"));
        auto *area = audit.findChild<QComboBox *>(QStringLiteral("Area"));
        // Choosing the Posting area and pressing Show must leave only Posting entries, at least
        // one of them, and the count label must end in " changes".
        area->setCurrentIndex(area->findData(QStringLiteral("Posting")));
        QTest::mouseClick(audit.findChild<QPushButton *>(QStringLiteral("Show")), Qt::LeftButton);
        QVERIFY(entries->topLevelItemCount() > 0);
        for (int i = 0; i < entries->topLevelItemCount(); ++i)
            QCOMPARE(entries->topLevelItem(i)->text(3), QStringLiteral("Posting"));
        QVERIFY(audit.findChild<QLabel *>(QStringLiteral("Count"))->text().endsWith(QLatin1String(" changes")));
    }

    void closingTheAgreementDeclinesItOnceAcceptingDoesNot()
    {
        shell::AgreementWindow agreement(QStringLiteral("Use it well."));
        const QSignalSpy accepted(&agreement, &shell::AgreementWindow::accepted);
        const QSignalSpy declined(&agreement, &shell::AgreementWindow::declined);
        agreement.show();
        // Closing the window after Accept must not emit declined.
        QTest::mouseClick(agreement.findChild<QPushButton *>(QStringLiteral("Accept")), Qt::LeftButton);
        agreement.close();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(declined.size(), 0);
    }
};

KEST_TEST(ShellWindowsTest)
#include "ShellWindowsTest.moc"
