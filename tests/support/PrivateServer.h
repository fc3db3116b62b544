#pragma once

#include "db/Database.h"

#include <QProcess>
#include <QTemporaryDir>

namespace kest::test {

// A MariaDB server of a test's own in a temporary folder (with the server's
// default settings), which the test may stop and start again under a running
// connection. Starting takes about a second.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    // False (with the reason in error()) when the server programs are missing or fail.
    bool start();
    void stop();
    const QString &error() const { return m_error; }

    // Options for a connection to one of its databases, as root over its socket.
    db::ConnectionOptions options(const QString &database) const;

private:
    QString path(const char *name) const { return m_folder.filePath(QLatin1String(name)); }
    bool install();

    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/kest-srv-XXXXXX")};
    QProcess m_server;
    bool m_installed = false;
    QString m_error;
};

} // namespace kest::test
