#pragma once

#include "db/DiagnosticLog.h"
#include "db/ResultSet.h"
#include "db/SqlValue.h"

#include <QDeadlineTimer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct st_mysql;

namespace kest::db {

struct MariaApi;
class TemporaryJournal;

struct ConnectionOptions {
    enum class Mode { Embedded, Server };
    Mode mode = Mode::Embedded;
    QString dataDir;          // embedded: the database folder
    QString host;             // server: host name, or empty with a socket
    unsigned int port = 3306;
    QString socket;
    QString database = QStringLiteral("kest");
    QString user;
    QString password;         // never logged or shown
    bool tls = false;         // verified TLS to the server
    QString tlsCa;            // CA file; empty: the system's CAs
    bool createDatabase = false;
};

using Params = std::vector<SqlValue>;

// The one connection of a workstation process. Every value goes into a
// statement through a "?" placeholder; errors throw DbError.
//
// A lost server connection (a restart, an idle time-out) is made again at the
// next statement, with its temporary tables rebuilt, and the user is told
// once. A statement that reads, or changes only temporary tables, then runs on
// the new connection; one that may have changed data is never repeated: it
// throws ConnectionRestored, as does all work of a transaction in progress.
class Database {
public:
    static std::unique_ptr<Database> open(const ConnectionOptions &options);
    ~Database();
    void setConnectionNotice(std::function<void(const QString &message)> notice);
    // Where routines that pass an error of this connection over write it.
    void setDiagnosticLog(DiagnosticLog log) { m_log = std::move(log); }
    const DiagnosticLog &diagnosticLog() const { return m_log; }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // INSERT, UPDATE, DELETE, DDL: the number of rows changed.
    qint64 exec(QStringView sql, const Params &params = {});
    ResultSet query(QStringView sql, const Params &params = {});
    // The first column of the first row; nullopt when there is no row or it is null.
    std::optional<QString> scalar(QStringView sql, const Params &params = {});
    qint64 scalarInteger(QStringView sql, const Params &params = {}, qint64 fallback = 0);
    quint64 lastInsertId() const;

    // The statement text the server receives, with values escaped by this connection.
    QByteArray render(QStringView sql, const Params &params) const;

    QString databaseName() const { return m_database; }
    // Who works on this connection, for the changes the practice's audit
    // trail records (session variables @kest_user and @kest_workstation,
    // set again on a connection made again).
    void setWorkingIdentity(const QString &user, const QString &workstation);
    bool isEmbedded() const;
    void useDatabase(const QString &name);

    // Used by Transaction; nested scopes join the outermost one.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    int transactionDepth() const { return m_transactionDepth; }

private:
    Database(const MariaApi &api, st_mysql *handle, ConnectionOptions options);
    [[noreturn]] void fail(const QByteArray &statement);
    void run(const QByteArray &statement, QStringView sql);
    void reconnect();
    void tell(const QString &message) const;

    const MariaApi &m_api;
    st_mysql *m_handle;
    ConnectionOptions m_options;
    QString m_database;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    bool m_transactionLost = false;
    bool m_transactionConflict = false;
    std::unique_ptr<TemporaryJournal> m_temporaries;
    std::function<void(const QString &)> m_notice;
    DiagnosticLog m_log;
    QByteArray m_identityStatement;
    QDeadlineTimer m_nextReconnect{0};
    QString m_reconnectError;
};

// A backtick-quoted identifier. Only ever for names from the program's own
// fixed lists or checked against the catalogue; throws on anything odd.
QString quoteIdentifier(const QString &name);

// A thread other than the main one that uses a connection holds one of
// these for as long as it does (the embedded server needs it).
class DatabaseThread {
public:
    DatabaseThread();
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread &) = delete;
    DatabaseThread &operator=(const DatabaseThread &) = delete;
};

// Stops the embedded server if this process started one. Every connection
// must be closed first; the server cannot be started again afterwards.
void shutdownEmbeddedServer();

// Error codes of our own for DbError.
inline constexpr unsigned int DataFolderInUse = 90001;
// The server connection was lost and made again; the statement (or the
// transaction it belonged to) did not run on the new one. The user has been told.
inline constexpr unsigned int ConnectionRestored = 90003;
// Another workstation changed the same rows at the same moment (InnoDB's
// deadlock; on a cluster, a commit refused by certification): the server has
// undone the whole transaction. MariaDB's own code, ER_LOCK_DEADLOCK.
inline constexpr unsigned int ConcurrentChange = 1213;
// The server connection was lost and cannot be made again for now.
inline constexpr unsigned int ConnectionLost = 90004;
// After a failed attempt to connect again, statements fail at once for this
// long rather than each waiting for the server.
inline constexpr int ReconnectPauseMs = 3000;
// The practice database's schema is newer than the program, or older.
inline constexpr unsigned int SchemaNotCurrent = 90002;

} // namespace kest::db
