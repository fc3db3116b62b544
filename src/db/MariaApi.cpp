/*
 * Builds the table of MariaDB calls that the rest of the program goes through. clientApi fills it
 * once from the normally linked client library. embeddedApi instead loads the embedded library
 * with dlopen, binds each symbol by name and starts its server at most once per process. All
 * embedded bookkeeping lives in one function-local static state, and activeApi switches to the
 * embedded table once a start succeeds. A failed start is remembered and rethrown on later calls;
 * after shutdownEmbeddedServer, no second start is allowed.
 */
#include "db/MariaApi.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <vector>
#include <string>

namespace kest::db {

namespace {

// Process-wide record of the embedded server: its bound table, the folder it runs on, whether it
// is running or has been stopped, and the message of a failed start.
struct EmbeddedState {
    MariaApi api{};
    QString dataDir;
    bool started = false;
    bool ended = false;
    QString failure; // why the one start this process may make failed
    int (*libraryEnd)() = nullptr;
    // The server keeps pointers into its arguments for the whole run.
    std::vector<std::string> argumentText;
    // Pointers into argumentText's strings, ending with a null entry. argumentText must not grow
    // once these are taken, or a reallocation would leave them dangling.
    std::vector<char *> argv;
};

EmbeddedState &embeddedState()
{
    // A function-local static exists before its first use, whatever the order in which other
    // statics are initialised.
    static EmbeddedState state;
    return state;
}

// The server's own account of a failed start: its last error lines.
QString logErrors(const QString &logFile)
{
    QFile file(logFile);
    // An unreadable log gives an empty string, and the caller then adds nothing to its message.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList errors;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.contains("ERROR"))
            errors << QString::fromUtf8(line.trimmed());
    }
    return errors.mid(std::max(qsizetype(0), errors.size() - 5)).join(QLatin1Char('\n'));
}

template <typename F>
void bind(void *library, F &target, const char *name)
{
    // A missing symbol throws before embeddedApi stores anything, so a partly bound table never
    // reaches state.api.
    void *symbol = dlsym(library, name);
    if (!symbol)
        throw DbError(QStringLiteral("The embedded database library lacks %1.").arg(QLatin1String(name)));
    // The target field's own type drives the cast, so each pointer gets the signature declared in
    // MariaApi.
    target = reinterpret_cast<F>(symbol);
}

} // namespace

const MariaApi &clientApi()
{
    // The lambda runs once, on the first call, and the table never changes after that.
    static const MariaApi api = [] {
        // Never start the client library's own embedded server by accident.
        mysql_library_init(-1, nullptr, nullptr);
        MariaApi a{};
        a.init = &mysql_init;
        a.options = &mysql_options;
        a.realConnect = &mysql_real_connect;
        a.realQuery = &mysql_real_query;
        a.storeResult = &mysql_store_result;
        a.fieldCount = &mysql_field_count;
        a.numFields = &mysql_num_fields;
        a.fetchFields = &mysql_fetch_fields;
        a.fetchRow = &mysql_fetch_row;
        a.fetchLengths = &mysql_fetch_lengths;
        a.freeResult = &mysql_free_result;
        a.affectedRows = &mysql_affected_rows;
        a.insertId = &mysql_insert_id;
        a.realEscapeString = &mysql_real_escape_string;
        a.error = &mysql_error;
        a.errNo = &mysql_errno;
        a.close = &mysql_close;
        a.selectDb = &mysql_select_db;
        a.threadInit = &mysql_thread_init;
        a.threadEnd = &mysql_thread_end;
        a.embedded = false;
        return a;
    }();
    return api;
}

const MariaApi &activeApi()
{
    const EmbeddedState &state = embeddedState();
    // Returns the client table until embeddedApi succeeds, and again after shutdownEmbeddedServer
    // clears started.
    return state.started ? state.api : clientApi();
}

// The first entry fills argv[0], the program name. The tmp folder named here must already exist,
// which is why embeddedApi creates it before starting the server.
QStringList embeddedServerArguments(const QString &dataDir, const QString &logFile)
{
    // --no-defaults must come first or ~/.my.cnf and /etc/mysql are read.
    return {QStringLiteral("kest"),
            QStringLiteral("--no-defaults"),
            QStringLiteral("--datadir=") + dataDir,
            QStringLiteral("--tmpdir=") + dataDir + QStringLiteral("/tmp"),
            QStringLiteral("--log-error=") + logFile,
            QStringLiteral("--skip-grant-tables"),
            QStringLiteral("--lower-case-table-names=1"),
            QStringLiteral("--character-set-server=utf8mb4"),
            QStringLiteral("--collation-server=utf8mb4_general_ci"),
            QStringLiteral("--default-storage-engine=InnoDB"),
            // The embedded server's crash recovery looks for a table's own file
            // under the data folder twice over and stops on a "corrupted file";
            // tables kept in the system tablespace recover after a crash.
            QStringLiteral("--innodb-file-per-table=0"),
            QStringLiteral("--innodb-buffer-pool-size=32M"),
            QStringLiteral("--innodb-log-file-size=8M"),
            QStringLiteral("--innodb-log-buffer-size=1M"),
            QStringLiteral("--aria-pagecache-buffer-size=1M"),
            QStringLiteral("--key-buffer-size=64K"),
            QStringLiteral("--performance-schema=OFF")};
}

const MariaApi &embeddedApi(const QString &dataDir, const QString &logFile)
{
    EmbeddedState &state = embeddedState();
    // An absolute path, so that a relative spelling of the same folder compares equal to the one
    // the server was started on.
    const QString canonical = QDir(dataDir).absolutePath();
    // Checked in this order: a running server on the same folder is reused. A stopped server or a
    // failed start cannot be retried, because the library starts at most once per process.
    if (state.started) {
        if (state.dataDir != canonical)
            throw DbError(QStringLiteral("The embedded database is already open on %1.").arg(state.dataDir));
        return state.api;
    }
    if (state.ended)
        throw DbError(QStringLiteral("The embedded database cannot be started twice in one run."));
    if (!state.failure.isEmpty())
        throw DbError(state.failure);

    // mkpath makes the data folder and its tmp subfolder in one call.
    if (!QDir().mkpath(canonical + QStringLiteral("/tmp")))
        throw DbError(QStringLiteral("Cannot create the database folder %1.").arg(canonical));

    // RTLD_DEEPBIND keeps the embedded library on its own symbols rather than
    // the client library's identical names.
    void *library = dlopen(KEST_EMBEDDED_LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    // dlerror gives the loader's reason, for example that no file of that name was found.
    if (!library)
        throw DbError(QStringLiteral("Cannot load the embedded database library: %1").arg(QString::fromLocal8Bit(dlerror())));

    MariaApi a{};
    // serverInit is needed only here; libraryEnd is kept in the state because
    // shutdownEmbeddedServer calls it later.
    int (*serverInit)(int, char **, char **) = nullptr;
    bind(library, serverInit, "mysql_server_init");
    bind(library, state.libraryEnd, "mysql_server_end");
    bind(library, a.init, "mysql_init");
    bind(library, a.options, "mysql_options");
    bind(library, a.realConnect, "mysql_real_connect");
    bind(library, a.realQuery, "mysql_real_query");
    bind(library, a.storeResult, "mysql_store_result");
    bind(library, a.fieldCount, "mysql_field_count");
    bind(library, a.numFields, "mysql_num_fields");
    bind(library, a.fetchFields, "mysql_fetch_fields");
    bind(library, a.fetchRow, "mysql_fetch_row");
    bind(library, a.fetchLengths, "mysql_fetch_lengths");
    bind(library, a.freeResult, "mysql_free_result");
    bind(library, a.affectedRows, "mysql_affected_rows");
    bind(library, a.insertId, "mysql_insert_id");
    bind(library, a.realEscapeString, "mysql_real_escape_string");
    bind(library, a.error, "mysql_error");
    bind(library, a.errNo, "mysql_errno");
    bind(library, a.close, "mysql_close");
    bind(library, a.selectDb, "mysql_select_db");
    bind(library, a.threadInit, "mysql_thread_init");
    bind(library, a.threadEnd, "mysql_thread_end");
    a.embedded = true;

    // argumentText is filled completely before any pointer into it is taken. argc leaves out the
    // trailing null entry of argv.
    const QStringList arguments = embeddedServerArguments(canonical, logFile);
    for (const QString &argument : arguments)
        state.argumentText.push_back(argument.toStdString());
    for (std::string &s : state.argumentText)
        state.argv.push_back(s.data());
    state.argv.push_back(nullptr);
    // Static for the same reason as the arguments: these pointers must outlive this call.
    static char group[] = "embedded";
    static char *groups[] = {group, nullptr};
    if (serverInit(int(state.argumentText.size()), state.argv.data(), groups) != 0) {
        // The library cannot be started again in this process.
        state.failure = QStringLiteral("The embedded database could not start; see %1.").arg(logFile);
        // The server's own error lines are appended after the log path when the log has any.
        const QString errors = logErrors(logFile);
        if (!errors.isEmpty())
            state.failure += QLatin1Char('\n') + errors;
        throw DbError(state.failure);
    }

    // Marked started only after a successful start, so every throw above leaves activeApi on the
    // client table.
    state.api = a;
    state.dataDir = canonical;
    state.started = true;
    // A process that leaves through exit() without stopping the server would
    // tear down its memory under InnoDB's running threads.
    std::atexit([] { shutdownEmbeddedServer(); });
    return state.api;
}

void shutdownEmbeddedServer()
{
    EmbeddedState &state = embeddedState();
    // Does nothing when no server is running, so the atexit handler after an explicit shutdown has
    // no effect. Once ended is set, embeddedApi refuses to start again.
    if (state.started && !state.ended) {
        state.libraryEnd();
        state.ended = true;
        state.started = false;
    }
}

} // namespace kest::db
