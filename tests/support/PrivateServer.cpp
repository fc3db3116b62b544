/*
 * Runs a private MariaDB server for tests inside m_folder. install() creates a data directory with
 * mariadb-install-db, and start() installs on first use, launches mariadbd on a Unix socket with
 * networking off and waits until a connection succeeds. stop() ends the server and is also called
 * from the destructor. options() builds connection settings for that socket as root. Failures are
 * never thrown: install and start return false and leave their reason in m_error.
 */
#include "support/PrivateServer.h"

#include "db/DbError.h"

#include <QDeadlineTimer>
#include <QThread>
#include <unistd.h>

namespace kest::test {

namespace {

// When the tests run as root, --user=root is passed to both the installer and the server;
// otherwise no user is named.
QStringList asRoot()
{
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

} // namespace

PrivateServer::PrivateServer() = default;

PrivateServer::~PrivateServer()
{
    stop();
}

bool PrivateServer::install()
{
    QProcess installer;
    installer.setProcessChannelMode(QProcess::MergedChannels);
    // --no-defaults keeps any option files present on the machine out of the run.
    installer.start(QStringLiteral("mariadb-install-db"),
                    QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + path("data")} + asRoot()
                        + QStringList{QStringLiteral("--auth-root-authentication-method=normal"),
                                      QStringLiteral("--skip-test-db"), QStringLiteral("--skip-name-resolve"),
                                      // a machine whose host name does not resolve still gets its server
                                      QStringLiteral("--force")});
    // Waits up to a minute; the installer's merged output goes into m_error to explain a failure.
    if (!installer.waitForFinished(60000) || installer.exitCode() != 0) {
        m_error = QStringLiteral("mariadb-install-db failed: ") + installer.errorString() + QLatin1Char(' ')
            + QString::fromLocal8Bit(installer.readAll());
        return false;
    }
    m_installed = true;
    return true;
}

bool PrivateServer::start()
{
    // An invalid folder fails at once, and install runs only on the first start.
    if (!m_folder.isValid() || (!m_installed && !install()))
        return false;
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // Only the socket inside the folder is reachable; the small buffer pool and the disabled
    // performance schema keep the server light.
    m_server.start(QStringLiteral("mariadbd"),
                   QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + path("data")} + asRoot()
                       + QStringList{QStringLiteral("--skip-networking"), QStringLiteral("--socket=") + path("mysqld.sock"),
                                     QStringLiteral("--pid-file=") + path("mariadbd.pid"),
                                     QStringLiteral("--log-error=") + path("error.log"),
                                     QStringLiteral("--skip-name-resolve"), QStringLiteral("--innodb-buffer-pool-size=16M"),
                                     QStringLiteral("--performance-schema=OFF")});
    // waitForStarted only means the process was launched, not that it accepts connections; the
    // loop below waits for that.
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("mariadbd did not start: ") + m_server.errorString();
        return false;
    }
    // Ready when it takes a connection.
    db::ConnectionOptions probe = options(QStringLiteral("mysql"));
    // Tries the mysql system database every 50 ms for up to 30 s, and stops early if the server
    // process has exited. The last connection error is kept to explain a timeout.
    for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (m_server.state() != QProcess::Running)
            break;
        try {
            db::Database::open(probe);
            return true;
        } catch (const db::DbError &e) {
            m_error = e.message();
        }
    }
    m_error = QStringLiteral("mariadbd did not take connections: ") + m_error;
    return false;
}

void PrivateServer::stop()
{
    // Asks the server to shut down and waits up to 30 s, then kills it and waits briefly for it to
    // end.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(30000))
        m_server.kill();
    m_server.waitForFinished(5000);
}

db::ConnectionOptions PrivateServer::options(const QString &database) const
{
    // No password is set, and the connection goes only through the server's socket.
    db::ConnectionOptions o;
    o.mode = db::ConnectionOptions::Mode::Server;
    o.socket = path("mysqld.sock");
    o.user = QStringLiteral("root");
    o.database = database;
    return o;
}

} // namespace kest::test
