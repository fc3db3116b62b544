/*
 * Opens a MariaDB connection, embedded or to a server, through a MariaApi function table, then
 * runs each statement by first rendering it (every "?" replaced by an escaped literal) and then
 * sending it through run. run is the one place that sends text: it calls the process-wide
 * statement hook, turns server errors into DbError through fail, and on a lost server connection
 * calls reconnect, which swaps in a new handle with the temporary tables and working identity
 * replayed. Transactions nest by a depth counter; the flags for a lost connection, a concurrent
 * change and a failed inner scope make the rest of the outermost transaction throw, and
 * commitTransaction roll it back. beginTransaction and commitTransaction or rollbackTransaction
 * must be called in balanced pairs.
 */
#include "db/Database.h"

#include "db/DbError.h"
#include "db/MariaApi.h"
#include "db/StatementHook.h"
#include "db/TempTables.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <errmsg.h>
#include <mysqld_error.h>

namespace kest::db {

namespace {

// One process holds a data folder; a second program fails at once instead of
// waiting on the server's own lock.
void lockDataFolder(const QString &dataDir)
{
    // Held for the life of the process; a later call for the same folder returns at once, and a
    // call for a different folder replaces it only once the new lock is taken.
    static std::unique_ptr<QLockFile> lock;
    const QString path = QDir(dataDir).absoluteFilePath(QStringLiteral("kest.lock"));
    if (lock && lock->fileName() == path)
        return;
    QDir().mkpath(dataDir);
    auto candidate = std::make_unique<QLockFile>(path);
    // With a stale time of 0 the lock is not taken over because of its age, and tryLock(0) returns
    // at once instead of waiting for the other holder.
    candidate->setStaleLockTime(0);
    if (!candidate->tryLock(0))
        throw DbError(QStringLiteral("The practice database in %1 is in use by another Kest Dental program on this computer.")
                          .arg(QDir::toNativeSeparators(dataDir)),
                      DataFolderInUse);
    // Assigned only after success, so a failed attempt leaves any lock already held in place.
    lock = std::move(candidate);
}

// Sent on every new connection, including one made again, so strict value checking holds for every
// statement the connection runs.
const QString SessionSqlMode = QStringLiteral(
    "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'");

void checkDatabaseName(const QString &name)
{
    // One to 64 ASCII letters, digits or underscores: "kest" passes, while "my-db" or an empty
    // name throws before anything reaches the server.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("\"%1\" is not a usable database name (letters, digits and _ only).").arg(name));
}

} // namespace

QString quoteIdentifier(const QString &name)
{
    // Because a backtick can never occur in the name, wrapping it in backticks is enough and
    // nothing inside needs doubling; "patients" becomes `patients`, and "a`b" throws.
    if (name.isEmpty() || name.size() > 64 || name.contains(QLatin1Char('`')) || name.contains(QChar(0))
        || name.endsWith(QLatin1Char(' ')))
        throw DbError(QStringLiteral("\"%1\" is not a table or column name.").arg(name));
    return QLatin1Char('`') + name + QLatin1Char('`');
}

namespace {

const QString ConnectionRestoredText = QStringLiteral("The connection to the practice database was lost and has been made again.");
const QString ChangeMayBeLostText = QStringLiteral(
    "The connection to the practice database was lost and has been made again. The last change may not have been "
    "saved: please check it before making it again.");
const QString ConcurrentChangeText = QStringLiteral(
    "Another workstation changed the same records at the same moment; nothing of this change was saved. "
    "Please try again.");
// Ties the program's own code to the server's, so fail can compare errNo with ConcurrentChange
// directly.
static_assert(ConcurrentChange == ER_LOCK_DEADLOCK);

DbError concurrentChange()
{
    return DbError(ConcurrentChangeText, ConcurrentChange);
}

DbError cannotReconnect(const QString &reason)
{
    return DbError(QStringLiteral("The connection to the practice database was lost and cannot be made again: %1").arg(reason),
                   ConnectionLost);
}

// Only these codes mean the server went away; run treats every other error as the statement's own
// failure.
bool isConnectionLost(unsigned int code)
{
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == ER_CONNECTION_KILLED
        || code == ER_SERVER_SHUTDOWN;
}

StatementHook &statementHook()
{
    // A function-local static, shared by every Database in the process; setStatementHook can
    // replace it at any time.
    static StatementHook hook;
    return hook;
}

// A connected handle with the session settings every statement relies on.
MYSQL *connectHandle(const MariaApi &api, const ConnectionOptions &options)
{
    const bool embedded = options.mode == ConnectionOptions::Mode::Embedded;
    MYSQL *handle = api.init(nullptr);
    if (!handle)
        throw DbError(QStringLiteral("Out of memory opening the practice database."));
    // The character set is fixed before connecting; realEscapeString in render escapes according
    // to the connection's character set.
    api.options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (embedded) {
        api.options(handle, MYSQL_OPT_USE_EMBEDDED_CONNECTION, nullptr);
    } else {
        // The server mode gives up after 10 seconds; the embedded mode has no network wait to
        // bound.
        unsigned int timeout = 10;
        api.options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        if (options.tls) {
            // The connection is refused unless it is TLS and the server certificate verifies.
            my_bool on = 1;
            api.options(handle, MYSQL_OPT_SSL_ENFORCE, &on);
            api.options(handle, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
            if (!options.tlsCa.isEmpty())
                api.options(handle, MYSQL_OPT_SSL_CA, options.tlsCa.toLocal8Bit().constData());
        }
    }

    // These arrays must outlive realConnect, which receives pointers into them; an empty host or
    // socket is passed as nullptr so the client library falls back to its own default.
    const QByteArray host = options.host.toUtf8();
    const QByteArray user = options.user.toUtf8();
    const QByteArray password = options.password.toUtf8();
    const QByteArray socket = QFile::encodeName(options.socket);
    const QByteArray sqlMode = SessionSqlMode.toUtf8();
    const bool connected = embedded
        ? api.realConnect(handle, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0)
        : api.realConnect(handle, host.isEmpty() ? nullptr : host.constData(), user.constData(),
                          password.constData(), nullptr, options.port,
                          socket.isEmpty() ? nullptr : socket.constData(), 0);
    // The error text and code are read before close, since they live in the handle, and closing
    // here keeps a failed handle from leaking.
    if (!connected || api.realQuery(handle, sqlMode.constData(), (unsigned long)sqlMode.size()) != 0) {
        const QString message = QString::fromUtf8(api.error(handle));
        const unsigned int code = api.errNo(handle);
        api.close(handle);
        throw DbError(QStringLiteral("Cannot connect to the practice database: %1").arg(message), code);
    }
    return handle;
}

} // namespace

std::unique_ptr<Database> Database::open(const ConnectionOptions &options)
{
    // Checked before the folder is locked or any server is started, so a bad name throws without
    // side effects.
    checkDatabaseName(options.database);
    const bool embedded = options.mode == ConnectionOptions::Mode::Embedded;
    // The lock comes before embeddedApi, so a second process fails here with DataFolderInUse
    // instead of meeting the server's own lock.
    if (embedded)
        lockDataFolder(options.dataDir);
    const MariaApi &api = embedded
        ? embeddedApi(options.dataDir, QDir(options.dataDir).absoluteFilePath(QStringLiteral("server.log")))
        : clientApi();

    // The handle is owned from here; if CREATE DATABASE or useDatabase throws, the unique_ptr
    // destroys the Database, and the destructor closes the handle.
    std::unique_ptr<Database> db(new Database(api, connectHandle(api, options), options));
    if (options.createDatabase)
        db->exec(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                     .arg(quoteIdentifier(options.database)));
    db->useDatabase(options.database);
    return db;
}

Database::Database(const MariaApi &api, st_mysql *handle, ConnectionOptions options)
    : m_api(api), m_handle(handle), m_options(std::move(options)), m_database(m_options.database),
      m_temporaries(std::make_unique<TemporaryJournal>())
{
}

Database::~Database()
{
    m_api.close(m_handle);
}

void Database::setConnectionNotice(std::function<void(const QString &)> notice)
{
    m_notice = std::move(notice);
}

void Database::tell(const QString &message) const
{
    if (m_notice)
        m_notice(message);
}

bool Database::isEmbedded() const
{
    return m_api.embedded;
}

void Database::useDatabase(const QString &name)
{
    checkDatabaseName(name);
    // m_database changes only after the server accepted the switch, so reconnect selects the last
    // database that was actually in use.
    if (m_api.selectDb(m_handle, name.toUtf8().constData()) != 0)
        fail("USE " + name.toUtf8());
    m_database = name;
}

void Database::fail(const QByteArray &statement)
{
    const unsigned int code = m_api.errNo(m_handle);
    // A deadlock is only flagged inside a transaction: outside one there is nothing left to undo,
    // and the next statement runs normally.
    if (code == ConcurrentChange) {
        // The server has undone the whole transaction: the rest of its work
        // must not run, as it would run outside any transaction.
        m_transactionConflict = m_transactionDepth > 0;
        throw concurrentChange();
    }
    const QString message = QString::fromUtf8(m_api.error(m_handle));
    // The statement is kept short in the message: values in it may be personal data.
    Q_UNUSED(statement);
    // Only the server's text and code go into the error.
    throw DbError(message, code);
}

// Scans the UTF-8 bytes, tracking quotes and comments, so a "?" inside a string, quoted name or
// comment is copied as is; each other "?" takes the next value. With one value 5, "SELECT '?', ?
// -- ?" becomes "SELECT '?', 5 -- ?". The placeholders and values must match exactly in number.
QByteArray Database::render(QStringView sql, const Params &params) const
{
    const QByteArray text = sql.toUtf8();
    QByteArray out;
    out.reserve(text.size() + 16 * qsizetype(params.size()));
    size_t next = 0;
    char quote = 0;        // inside '...', "..." or `...`
    bool lineComment = false, blockComment = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char following = i + 1 < text.size() ? text[i + 1] : '\0';
        if (lineComment) {
            // The newline itself is still copied by the append at the end of the loop.
            lineComment = c != '\n';
        } else if (blockComment) {
            if (c == '*' && following == '/') {
                out += c;
                ++i;
                out += text[i];
                blockComment = false;
                continue;
            }
        } else if (quote) {
            // A backslash inside '...' or "..." carries the next byte with it, so \' does not
            // close the string; backtick names have no backslash escapes.
            if (c == '\\' && quote != '`') {
                out += c;
                if (i + 1 < text.size())
                    out += text[++i];
                continue;
            }
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '#' || (c == '-' && following == '-')) {
            lineComment = true;
        } else if (c == '/' && following == '*') {
            blockComment = true;
        } else if (c == '?') {
            if (next >= params.size())
                throw DbError(QStringLiteral("The statement has more placeholders than values."));
            std::visit([&](const auto &v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    out += "NULL";
                } else if constexpr (std::is_same_v<T, qint64>) {
                    out += QByteArray::number(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    // Seventeen significant digits are enough for the text to read back as the
                    // same double.
                    out += QByteArray::number(v, 'g', 17);
                } else if constexpr (std::is_same_v<T, Money>) {
                    out += v.toSqlText().toLatin1();
                } else if constexpr (std::is_same_v<T, QString>) {
                    const QByteArray utf8 = v.toUtf8();
                    // Twice the input plus one byte is the worst case realEscapeString may write;
                    // n is the length it actually wrote.
                    QByteArray escaped(utf8.size() * 2 + 1, Qt::Uninitialized);
                    const unsigned long n = m_api.realEscapeString(m_handle, escaped.data(), utf8.constData(),
                                                                   (unsigned long)utf8.size());
                    out += '\'';
                    out += QByteArrayView(escaped.constData(), qsizetype(n));
                    out += '\'';
                } else if constexpr (std::is_same_v<T, QDate>) {
                    // An invalid date or moment is written as NULL rather than as an empty string.
                    out += v.isValid() ? "'" + v.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "'" : "NULL";
                } else if constexpr (std::is_same_v<T, QDateTime>) {
                    out += v.isValid() ? "'" + v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + "'"
                                       : "NULL";
                }
            }, params[next].value());
            ++next;
            continue;
        }
        out += c;
    }
    if (next != params.size())
        throw DbError(QStringLiteral("The statement has fewer placeholders than values."));
    return out;
}

void setStatementHook(StatementHook hook)
{
    statementHook() = std::move(hook);
}

void Database::run(const QByteArray &statement, QStringView sql)
{
    // The Before stage runs even for a statement that the flags below then refuse.
    const StatementHook &hook = statementHook();
    if (hook)
        hook(*this, StatementStage::Before, statement);
    // Once a transaction is lost or undone, every remaining statement in it throws at once, until
    // commitTransaction or rollbackTransaction reaches depth 0.
    if (m_transactionLost && m_transactionDepth > 0)
        throw DbError(ChangeMayBeLostText, ConnectionRestored);
    if (m_transactionConflict && m_transactionDepth > 0)
        throw concurrentChange();
    if (m_api.realQuery(m_handle, statement.constData(), (unsigned long)statement.size()) != 0) {
        // The embedded server has no connection to lose, so every error there goes straight to
        // fail.
        if (m_api.embedded || !isConnectionLost(m_api.errNo(m_handle)))
            fail(statement);
        // The server rolled back whatever the lost connection had not committed.
        const bool repeat = m_transactionDepth == 0 && m_temporaries->isRepeatable(sql);
        // Set before reconnect, so the transaction is marked lost even when reconnecting throws.
        m_transactionLost = m_transactionDepth > 0;
        reconnect();
        if (!repeat) {
            tell(ChangeMayBeLostText);
            throw DbError(ChangeMayBeLostText, ConnectionRestored);
        }
        tell(ConnectionRestoredText);
        if (m_api.realQuery(m_handle, statement.constData(), (unsigned long)statement.size()) != 0)
            fail(statement);
    }
    if (hook)
        hook(*this, StatementStage::After, statement);
}

// A new connection in place of the lost one, with this connection's temporary
// tables built again; until that has all worked the old handle stays, so no
// statement runs where a temporary table it expects is missing.
void Database::reconnect()
{
    // After a failed attempt, statements throw the saved reason until ReconnectPauseMs (3000 ms)
    // has passed; the timer starts expired, so the first attempt always runs.
    if (!m_nextReconnect.hasExpired())
        throw cannotReconnect(m_reconnectError);
    MYSQL *fresh = nullptr;
    try {
        fresh = connectHandle(m_api, m_options);
        auto runOnFresh = [&](const QByteArray &statement) {
            if (m_api.realQuery(fresh, statement.constData(), (unsigned long)statement.size()) != 0)
                throw DbError(QString::fromUtf8(m_api.error(fresh)), m_api.errNo(fresh));
            // Any result is fetched and freed, so the next statement on the fresh handle can be
            // sent.
            if (MYSQL_RES *result = m_api.storeResult(fresh))
                m_api.freeResult(result);
        };
        // The database comes first, because the temporary tables are rebuilt inside it, and the
        // identity variables are replayed last.
        runOnFresh("USE " + quoteIdentifier(m_database).toUtf8());
        for (const QByteArray &statement : m_temporaries->rebuildStatements())
            runOnFresh(statement);
        if (!m_identityStatement.isEmpty())
            runOnFresh(m_identityStatement);
    } catch (const DbError &e) {
        // The old handle is left in place, so the next statement tries a reconnect again after the
        // pause.
        if (fresh)
            m_api.close(fresh);
        m_reconnectError = e.message();
        m_nextReconnect = QDeadlineTimer(ReconnectPauseMs);
        throw cannotReconnect(m_reconnectError);
    }
    // The swap happens only after every step has worked.
    m_api.close(m_handle);
    m_handle = fresh;
}

void Database::setWorkingIdentity(const QString &user, const QString &workstation)
{
    // The rendered text is kept, so reconnect can replay exactly the same statement.
    m_identityStatement = render(u"SET @kest_user = ?, @kest_workstation = ?", {user, workstation});
    run(m_identityStatement, u"SET @kest_user");
}

qint64 Database::exec(QStringView sql, const Params &params)
{
    const QByteArray statement = render(sql, params);
    run(statement, sql);
    // Any result is freed before affectedRows is read, since an unread result would block the next
    // statement on this handle.
    if (MYSQL_RES *result = m_api.storeResult(m_handle)) // a statement that returned rows anyway
        m_api.freeResult(result);
    const qint64 changed = qint64(m_api.affectedRows(m_handle));
    // The journal sees only statements that succeeded.
    m_temporaries->observe(*this, sql, statement);
    return changed;
}

ResultSet Database::query(QStringView sql, const Params &params)
{
    const QByteArray statement = render(sql, params);
    run(statement, sql);
    MYSQL_RES *result = m_api.storeResult(m_handle);
    if (!result) {
        // No result with zero fields is a statement without rows, and gives an empty set; a
        // nonzero field count means fetching the rows failed.
        if (m_api.fieldCount(m_handle) != 0)
            fail(statement);
        return {};
    }
    const unsigned int columns = m_api.numFields(result);
    const MYSQL_FIELD *fields = m_api.fetchFields(result);
    QStringList names;
    names.reserve(columns);
    for (unsigned int i = 0; i < columns; ++i)
        names << QString::fromUtf8(fields[i].name, fields[i].name_length);
    // Cells are packed row by row: ends holds each cell's end offset in data. Rows ("ab", NULL)
    // and ("c", "de") give data "abcde", ends 2,2,3,5 and nulls false,true,false,false.
    QByteArray data;
    std::vector<qsizetype> ends;
    std::vector<bool> nulls;
    while (MYSQL_ROW row = m_api.fetchRow(result)) {
        const unsigned long *lengths = m_api.fetchLengths(result);
        for (unsigned int i = 0; i < columns; ++i) {
            nulls.push_back(row[i] == nullptr);
            if (row[i])
                data.append(row[i], qsizetype(lengths[i]));
            ends.push_back(data.size());
        }
    }
    m_api.freeResult(result);
    m_temporaries->observe(*this, sql, statement);
    return ResultSet(std::move(names), std::move(data), std::move(ends), std::move(nulls));
}

std::optional<QString> Database::scalar(QStringView sql, const Params &params)
{
    const ResultSet rows = query(sql, params);
    if (rows.isEmpty() || rows.columnCount() == 0 || rows.isNull(0, 0))
        return std::nullopt;
    return QString::fromUtf8(rows.raw(0, 0));
}

qint64 Database::scalarInteger(QStringView sql, const Params &params, qint64 fallback)
{
    const ResultSet rows = query(sql, params);
    if (rows.isEmpty() || rows.columnCount() == 0)
        return fallback;
    return rows.first().integer(rows.columns().first(), fallback);
}

quint64 Database::lastInsertId() const
{
    // Reads the current handle, so after a reconnect it reflects only statements run on the new
    // connection.
    return quint64(m_api.insertId(m_handle));
}

DatabaseThread::DatabaseThread()
{
    activeApi().threadInit();
}

DatabaseThread::~DatabaseThread()
{
    activeApi().threadEnd();
}

void Database::beginTransaction()
{
    // Only the outermost scope sends START TRANSACTION and clears a failure left over from an
    // earlier transaction.
    if (m_transactionDepth == 0) {
        m_rollbackOnly = false;
        run("START TRANSACTION", u"START TRANSACTION");
    }
    ++m_transactionDepth;
}

void Database::commitTransaction()
{
    // A commit with no open transaction is ignored, and an inner commit only lowers the depth.
    if (m_transactionDepth == 0 || --m_transactionDepth > 0)
        return;
    // The flags are cleared before ROLLBACK runs, so the next transaction starts clean even if
    // ROLLBACK throws; a lost connection is reported before a conflict, and a conflict before a
    // failed inner scope.
    const bool lost = std::exchange(m_transactionLost, false);
    const bool conflict = std::exchange(m_transactionConflict, false);
    if (lost || conflict || m_rollbackOnly) {
        m_rollbackOnly = false;
        run("ROLLBACK", u"ROLLBACK");
        if (lost)
            throw DbError(ChangeMayBeLostText, ConnectionRestored);
        if (conflict)
            throw concurrentChange();
        throw DbError(QStringLiteral("The work was undone because part of it failed."));
    }
    run("COMMIT", u"COMMIT");
}

void Database::rollbackTransaction()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth == 0) {
        m_transactionLost = false;
        m_transactionConflict = false;
        m_rollbackOnly = false;
        run("ROLLBACK", u"ROLLBACK");
    } else {
        // The outermost commitTransaction then rolls back and throws "The work was undone because
        // part of it failed."
        m_rollbackOnly = true; // an inner scope failed: the outer one may not commit
    }
}

} // namespace kest::db
