/*
 * Checks that exceptions from window work reach the user and the log in the same form, whether the
 * work runs inside practice::tryAction or in a signal handler caught by the GuardedApplication.
 * throwKind throws a db::DbError, a std::runtime_error or an int, and the data rows give the text
 * expected for each. A database error shows its own message, a standard exception is prefixed, and
 * anything else gets a fixed sentence. cleanup() clears the reporter so a lambda capturing a
 * finished test's environment is not left installed.
 */
#include "db/DbError.h"
#include "practice/ui/DatabaseErrors.h"
#include "shell/ui/GuardedApplication.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

// Whatever a window's work throws, the user is told, the log keeps it and the
// program stays up.
class WindowErrorsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;

    static void throwKind(int kind)
    {
        switch (kind) {
        case 0: throw db::DbError(QStringLiteral("Lost connection to the server during query"));
        case 1: throw std::runtime_error("A system call returned an error code of 0");
        default: throw 42;
        }
    }

private slots:
    void initTestCase() { m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Empty); }
    void init() { m_env = std::make_unique<TestServices>(m_test->db()); }
    // The cast assumes the running application is a GuardedApplication.
    void cleanup() { static_cast<shell::GuardedApplication *>(qApp)->setReporter({}); }

    void whateverIsThrownIsToldAndLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("database") << 0 << "Lost connection to the server during query";
        QTest::newRow("system") << 1 << "An unexpected error stopped this action: A system call returned an error code of 0";
        QTest::newRow("anything") << 2 << "An unexpected error stopped this action.";
    }
    void whateverIsThrownIsToldAndLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, told);
        // The label given here starts the log line, followed by a tab and the text shown to the
        // user.
        practice::tryAction(m_env->services, QStringLiteral("claim form"), [&] { throwKind(kind); });
        QCOMPARE(m_env->prompter.texts(), QStringList{told});
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Kest Dental"));
        QVERIFY(m_env->logText().contains(QStringLiteral("claim form\t") + told));
    }

    // A handler that does not guard itself: the application catches it.
    void anUnguardedHandlerLeavesTheWindowUp_data() { whateverIsThrownIsToldAndLogged_data(); }
    void anUnguardedHandlerLeavesTheWindowUp()
    {
        QFETCH(int, kind);
        QFETCH(QString, told);
        // The reporter receives where the exception was caught; here the log line starts with the
        // sender's class name, QPushButton.
        static_cast<shell::GuardedApplication *>(qApp)->setReporter(
            [&](const QString &where) { practice::reportCaught(m_env->log, m_env->prompter, where); });
        QPushButton button(QStringLiteral("Process"));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&] {
            ++clicks;
            throwKind(kind);
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // A second click shows the application still delivers events after the first exception,
        // and each one is reported once.
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QVERIFY(button.isVisible());
        QCOMPARE(m_env->prompter.texts(), QStringList({told, told}));
        QVERIFY(m_env->logText().contains(QStringLiteral("QPushButton\t") + told));
    }
};

KEST_TEST(WindowErrorsTest)
#include "WindowErrorsTest.moc"
