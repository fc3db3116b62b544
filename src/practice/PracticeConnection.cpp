/*
 * Turns the workstation's local settings into database connection options, and writes them back.
 * An empty or "embedded" ServerDB item means the embedded database under the data folder;
 * otherwise host[:port] and the other Server items are used. The password lives in its own file,
 * readable and writable only by its owner, not in the settings.
 */
#include "practice/PracticeConnection.h"

#include "practice/DataFolder.h"
#include "practice/WorkstationSettings.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "platform/Prompter.h"

#include <QDir>

#include <QFile>
#include <QSaveFile>

namespace kest::practice {

namespace {

const QString ServerItem = QStringLiteral("ServerDB");
// The account the practice database was always reached with; a practice that
// changes it links its workstations again with the new password.
const QString DefaultServerUser = QStringLiteral("support");
const QString DefaultServerPassword = QStringLiteral("qwmzplkrtu");

// A file that cannot be opened gives the default password. One trailing newline is dropped, so a
// file holding abc and a newline gives abc.
QString readServerPassword(const QString &dataFolder)
{
    QFile file(serverPasswordPath(dataFolder));
    if (!file.open(QIODevice::ReadOnly))
        return DefaultServerPassword;
    QString password = QString::fromUtf8(file.readAll());
    if (password.endsWith(QLatin1Char('\n'))) // a file written by hand
        password.chop(1);
    return password;
}

bool writeServerPassword(const QString &dataFolder, const QString &password)
{
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous password in place.
    QSaveFile file(serverPasswordPath(dataFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(password.toUtf8());
    return file.commit();
}

} // namespace

db::ConnectionOptions connectionOptions(const WorkstationSettings &settings, const QString &dataFolder)
{
    db::ConnectionOptions options;
    const QString server = settings.getLocalText(ServerItem).trimmed();
    if (server.isEmpty() || server.compare(QLatin1String("embedded"), Qt::CaseInsensitive) == 0) {
        options.mode = db::ConnectionOptions::Mode::Embedded;
        options.dataDir = embeddedDatabaseFolder(dataFolder);
        return options;
    }
    options.mode = db::ConnectionOptions::Mode::Server;
    // The last colon splits host from port, so db.local:3307 gives host db.local and port 3307.
    // With no colon, or only one at the start, the whole text is the host and the port is 3306. A
    // port that is not a number becomes 0.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    options.host = colon > 0 ? server.left(colon) : server;
    options.port = colon > 0 ? server.mid(colon + 1).toUInt() : 3306;
    options.socket = settings.getLocalText(QStringLiteral("ServerSocket"));
    const QString database = settings.getLocalText(QStringLiteral("ServerDatabase"));
    options.database = database.isEmpty() ? QStringLiteral("kest") : database;
    const QString user = settings.getLocalText(QStringLiteral("ServerUser"));
    options.user = user.isEmpty() ? DefaultServerUser : user;
    options.password = readServerPassword(dataFolder);
    options.tls = settings.getLocalNumber(QStringLiteral("ServerTLS"), 0) != 0;
    options.tlsCa = settings.getLocalText(QStringLiteral("ServerTLSCA"));
    return options;
}

std::unique_ptr<db::Database> openPracticeDatabase(const WorkstationSettings &settings, const QString &dataFolder,
                                                   bool createDatabase)
{
    db::ConnectionOptions options = connectionOptions(settings, dataFolder);
    options.createDatabase = createDatabase;
    std::unique_ptr<db::Database> db = db::Database::open(options);
    // Every practice database opened here logs to the diagnostic log in the same data folder.
    db->setDiagnosticLog(db::DiagnosticLog(diagnosticLogPath(dataFolder)));
    return db;
}

ServerFacts describeServer(const WorkstationSettings &settings, const QString &dataFolder)
{
    db::ConnectionOptions options = connectionOptions(settings, dataFolder);
    const QString practiceDatabase = options.database;
    // Connects to information_schema instead of the practice database, so the facts can be read
    // even before that database exists; the query reports whether it does.
    options.database = QStringLiteral("information_schema"); // there on every server
    auto db = db::Database::open(options);
    const db::ResultSet rows = db->query(u"SELECT VERSION() AS version, @@lower_case_table_names AS lctn, "
                                         u"(SELECT COUNT(*) FROM SCHEMATA WHERE SCHEMA_NAME = ?) AS found",
                                         {practiceDatabase});
    const db::Row row = rows.first();
    return {row.text(u"version"), row.int32(u"lctn"), row.integer(u"found") > 0};
}

bool linkEmbedded(WorkstationSettings &settings)
{
    return settings.putLocalSetting(ServerItem, QStringLiteral("embedded"), 0);
}

bool linkServer(WorkstationSettings &settings, const QString &dataFolder, const ServerLink &link)
{
    // Reverses the parsing in connectionOptions: port 3306 is left out, so db.local on 3306 is
    // stored as db.local and on 3307 as db.local:3307.
    const QString address = link.port == 3306 ? link.host : link.host + QLatin1Char(':') + QString::number(link.port);
    // Items are written in order and the chain stops at the first failure, leaving those already
    // written in place. An address that comes out empty (an empty host on port 3306) is stored as
    // localhost.
    return settings.putLocalSetting(ServerItem, address.isEmpty() ? QStringLiteral("localhost") : address, 0)
        && settings.putLocalSetting(QStringLiteral("ServerSocket"), link.socket, 0)
        && settings.putLocalSetting(QStringLiteral("ServerDatabase"), link.database, 0)
        && settings.putLocalSetting(QStringLiteral("ServerUser"), link.user, 0)
        && settings.putLocalSetting(QStringLiteral("ServerTLS"), {}, link.tls ? 1 : 0)
        && settings.putLocalSetting(QStringLiteral("ServerTLSCA"), link.tlsCa, 0)
        && writeServerPassword(dataFolder, link.password);
}

bool tableExists(db::Database &db, platform::Prompter &prompter, const QString &table)
{
    // Any database error during the check is reported to the user as a missing database and
    // answered as false.
    try {
        return db::tableExistsQuietly(db, table);
    } catch (const db::DbError &) {
        prompter.inform(QStringLiteral("No Database found in current folder ") + QDir::currentPath()
                            + QStringLiteral(" please Relink to Server"),
                        {}, platform::PromptIcon::Information);
        return false;
    }
}

} // namespace kest::practice
