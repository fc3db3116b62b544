/*
 * Makes a fresh practice database for each fixture and drops it afterwards, and gathers the
 * services a test runs against. Each TestDatabase takes a name unique within the process and opens
 * a connection that creates that database. The connection goes to the embedded server or to the
 * external one named by environment variables. The practice tables, and for Demo the demo
 * practice, are then installed. connectAgain opens a second connection to the same database
 * without creating it. TestServices puts fakes, a settings file and a log from its own temporary
 * folder into one Services value, and sends the connection's diagnostics to that log.
 */
#include "support/TestDatabase.h"

#include "shell/PracticeInstaller.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

namespace kest::test {

namespace {

QString embeddedFolder()
{
    // One embedded server per test process, on a folder of its own.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kest-test-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("cannot create a folder for the embedded test database");
    return folder.path();
}

QString uniqueName()
{
    static int counter = 0;
    // The process id keeps names apart between test processes sharing one server, and the counter
    // keeps them apart within a process: pid 4242 on its third call gives kt_4242_3.
    return QStringLiteral("kt_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

} // namespace

bool TestDatabase::onServer()
{
    return qEnvironmentVariable("KEST_TEST_DATABASE") == QLatin1String("server");
}

db::ConnectionOptions TestDatabase::baseOptions()
{
    db::ConnectionOptions options;
    if (!onServer()) {
        options.mode = db::ConnectionOptions::Mode::Embedded;
        options.dataDir = embeddedFolder();
        return options;
    }
    options.mode = db::ConnectionOptions::Mode::Server;
    options.socket = qEnvironmentVariable("KEST_TEST_SERVER_SOCKET");
    options.host = QStringLiteral("localhost");
    options.user = qEnvironmentVariable("KEST_TEST_SERVER_USER", QStringLiteral("root"));
    options.password = qEnvironmentVariable("KEST_TEST_SERVER_PASSWORD");
    // Server mode without a socket fails here with a hint, rather than later with a less telling
    // connection error.
    if (options.socket.isEmpty())
        throw std::runtime_error("KEST_TEST_DATABASE=server needs KEST_TEST_SERVER_SOCKET: run ./kest.sh test");
    return options;
}

TestDatabase::TestDatabase(Content content) : m_name(uniqueName())
{
    try {
        db::ConnectionOptions options = baseOptions();
        options.database = m_name;
        options.createDatabase = true;
        m_db = db::Database::open(options);
        // Empty installs nothing, Practice installs the tables and reference data, and Demo
        // installs those and then loads the demo practice on top.
        if (content != Content::Empty)
            shell::installPracticeDatabase(*m_db);
        if (content == Content::Demo)
            shell::loadDemoPractice(*m_db);
    } catch (const std::exception &error) {
        // QtTest reports only "unhandled exception" from a fixture; say what it was.
        qCritical("The test database could not be made: %s", error.what());
        // Rethrown after logging, so the fixture still fails.
        throw;
    }
}

TestDatabase::~TestDatabase()
{
    try {
        // Errors are swallowed because a destructor must not throw. The drop goes through the
        // test's own connection, which is still open here.
        m_db->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + db::quoteIdentifier(m_name));
    } catch (...) {
    }
}

std::unique_ptr<db::Database> TestDatabase::connectAgain() const
{
    db::ConnectionOptions options = baseOptions();
    options.database = m_name;
    return db::Database::open(options);
}

// Members are built in declaration order, so folder exists before the workstation file and the log
// are named inside it, and services is built last over the finished members. The clock lambda
// reads clock only when called, so its later construction does no harm.
TestServices::TestServices(db::Database &database)
    : workstation(folder.filePath(QStringLiteral("kestsysconfig.json")), [this] { return clock.now(); }),
      log(folder.filePath(QStringLiteral("diagnostic.log"))),
      services{database, workstation, prompter, clock, desktop, http, system, log, session}
{
    // Points the connection's diagnostics at this log so logText also shows what the database side
    // wrote.
    database.setDiagnosticLog(log);
}

QString TestServices::logText() const
{
    QFile file(log.path());
    // An empty string when the log file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace kest::test
