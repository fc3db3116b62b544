/*
 * Implements the kest-admin subcommands, each as a function that takes its arguments and an Io and
 * returns the process exit code. Every command follows the same steps: declare its options on a
 * QCommandLineParser and call parse. That call handles --help and argument errors. The command
 * then builds a Workstation to find the data folder and settings file, opens the practice database
 * and hands the work to library calls. Failures are reported through fail as exit code 1, and
 * argument errors give 2. Backup, restore and migrate share the schema-version fact, the progress
 * printer and restoreInto. Claims build runs the interactive claim code behind ConsolePrompter.
 */
#include "chart/ChartReset.h"
#include "AdminCommands.h"

#include "chart/FeeFileImport.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlScript.h"
#include "oha/AssessmentXml.h"
#include "practice/DataFolder.h"
#include "shell/DemoPractice.h"
#include "shell/Login.h"
#include "practice/PracticeConnection.h"
#include "shell/PracticeCheck.h"
#include "shell/PracticeInstaller.h"
#include "shell/PracticeTables.h"
#include "shell/SchemaMigrations.h"
#include "practice/WorkstationSettings.h"
#include "transmission/Receive.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "transmission/ClaimBuild.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>

namespace kest::admin {

namespace {

// Parses a command's options; answers false (and the exit code) when the
// command should stop: --help, or arguments that do not fit.
bool parse(QCommandLineParser &parser, const QString &command, const QString &description,
           const QStringList &args, Io io, int &exitCode)
{
    // The description set here becomes the text under the usage line in --help output.
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    // QCommandLineParser::parse treats the first element as the program name, so "kest-admin
    // <command>" is put in front of the real arguments.
    if (!parser.parse(QStringList{QStringLiteral("kest-admin ") + command} + args)) {
        io.err << "kest-admin " << command << ": " << parser.errorText() << "\n";
        // Exit code 2 marks arguments that do not fit, apart from the 1 that fail gives for a
        // failed command.
        exitCode = 2;
        return false;
    }
    // --help is answered here with exit code 0, so no command ever runs after printing its help.
    if (parser.isSet(QStringLiteral("help"))) {
        QString help = parser.helpText();
        // Only the first line of the help text, the usage line, is rewritten; the option list
        // below it is left as Qt produced it.
        const qsizetype firstLineEnd = help.indexOf(QLatin1Char('\n'));
        const QString usage = help.left(firstLineEnd);
        // "Usage: " is 7 characters, so the search for a space starts after it and skips whatever
        // program name Qt put there. For "Usage: kest-admin [options] name" the space after the
        // program name is found, mid keeps " [options] name", and the line becomes "Usage:
        // kest-admin setting [options] name".
        help.replace(0, firstLineEnd, QStringLiteral("Usage: kest-admin ") + command
                                          + usage.mid(usage.indexOf(QLatin1Char(' '), 7)));
        io.out << help;
        exitCode = 0;
        return false;
    }
    return true;
}

// Prefixes the message with the command name and returns 1, so callers can write return fail(...)
// as their error exit.
int fail(Io io, const QString &command, const QString &message)
{
    io.err << "kest-admin " << command << ": " << message << "\n";
    return 1;
}

// The members are initialised in declaration order, so folder is filled before settings reads the
// settings path inside it. Most commands build this inside their try block, so an exception thrown
// while constructing it is reported through fail.
struct Workstation {
    QString folder = practice::dataFolder();
    practice::WorkstationSettings settings{practice::workstationSettingsPath(folder)};
};

// With a file, only its first line is used, so a trailing newline or later lines are dropped: a
// file holding "secret\nmore" gives "secret". A file that cannot be opened gives an empty string,
// not an error. Without a file, one line of standard input is read.
QString readSecret(Io io, const QString &fromFile)
{
    if (!fromFile.isEmpty()) {
        QFile file(fromFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0);
    }
    return io.in.readLine();
}

// Formats one field the way mariadb -B does: a null field prints as NULL, and backslash, tab and
// newline are escaped so each row stays on one tab-separated line.
QString batchField(const db::Row &row, int column)
{
    if (row.isNull(column))
        return QStringLiteral("NULL");
    QString text = row.text(column);
    // Backslashes are doubled first; doing it after the tab and newline replacements would double
    // the backslashes those escapes add. For example, a, tab, b becomes a\tb.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

// The key under which a backup records the schema version of the database it came from. Backup and
// migrate write it, and restoreInto compares it with the program's own version.
const QString SchemaVersionFact = QStringLiteral("schema-version");

// The options that name a practice database server, shared by link and migrate.
void addServerOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("socket"), QStringLiteral("The server's socket on this computer."), QStringLiteral("PATH")});
    // The database name defaults to "kest" when --database is not given.
    parser.addOption({QStringLiteral("database"), QStringLiteral("The practice database."), QStringLiteral("NAME"), QStringLiteral("kest")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("The database account."), QStringLiteral("USER")});
    // Without --password-file the password comes from standard input, through readSecret.
    parser.addOption({QStringLiteral("password-file"), QStringLiteral("Read the password from this file, not standard input."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("tls"), QStringLiteral("Connect with TLS and verify the server's certificate.")});
    parser.addOption({QStringLiteral("tls-ca"), QStringLiteral("The certificate authority file for --tls."), QStringLiteral("FILE")});
}

// The server link those options give, with the password read; false (told) when they do not fit.
bool readServerLink(const QCommandLineParser &parser, const QString &serverOption, const QString &command, Io io,
                    practice::ServerLink &link)
{
    // --user is checked first; the server option itself is known to be set by each caller before
    // this is called.
    if (!parser.isSet(QStringLiteral("user"))) {
        fail(io, command, QStringLiteral("--user is required with --") + serverOption);
        return false;
    }
    const QString server = parser.value(serverOption);
    // The text is split at its last colon, and only a colon after the first character counts.
    // "db.local:3307" gives host db.local and port 3307. "db.local" sets the host and leaves
    // link.port as the ServerLink default.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    link.host = colon > 0 ? server.left(colon) : server;
    if (colon > 0) {
        bool ok = false;
        link.port = server.mid(colon + 1).toUInt(&ok);
        // The port must parse as an unsigned number from 1 to 65535; "db:0", "db:x" and "db:70000"
        // are all refused.
        if (!ok || link.port == 0 || link.port > 65535) {
            fail(io, command, QStringLiteral("\"%1\" is not a port number").arg(server.mid(colon + 1)));
            return false;
        }
    }
    link.socket = parser.value(QStringLiteral("socket"));
    link.database = parser.value(QStringLiteral("database"));
    link.user = parser.value(QStringLiteral("user"));
    link.tls = parser.isSet(QStringLiteral("tls"));
    link.tlsCa = parser.value(QStringLiteral("tls-ca"));
    // The password is read only after every other check has passed, so a command refused for a bad
    // port leaves standard input unread.
    link.password = readSecret(io, parser.value(QStringLiteral("password-file")));
    return true;
}

// Returns an empty callback when quiet, so nothing is printed. Otherwise it prints one line per
// table and flushes, so the progress shows while a long backup or restore is still running.
db::BackupProgress tableProgress(Io io, bool quiet)
{
    if (quiet)
        return {};
    return [io](int position, int tables, const QString &table) {
        io.out << "table " << position << " of " << tables << ": " << table << "\n";
        io.out.flush();
    };
}

// Asks before a restore replaces a database that holds anything.
bool confirmReplacing(db::Database &db, const db::BackupContents &backup, Io io)
{
    // Counts the tables of the connection's current database. An empty database, as on a new
    // server, is replaced without a question.
    const qint64 tables = db.scalarInteger(u"SELECT COUNT(*) FROM information_schema.`TABLES` WHERE `TABLE_SCHEMA` = DATABASE()");
    if (tables == 0)
        return true;
    io.out << "The practice database \"" << db.databaseName() << "\" holds " << tables
           << " tables. Restoring replaces all of it with the backup made "
           << QLocale::system().toString(backup.made, QLocale::ShortFormat) << ".\nType yes to go on: ";
    io.out.flush();
    // Only the word yes, in any case and with surrounding spaces ignored, goes on. Any other
    // answer, including an empty line at the end of input, leaves the database untouched.
    return io.in.readLine().trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

// Restores a backup file into the database of the connection, after the checks
// and the question; answers the exit code.
int restoreInto(db::Database &db, const QString &path, bool ask, bool quiet, const QString &command, Io io)
{
    // The backup's contents are read before the database is asked about or changed, so an
    // unreadable file changes nothing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(io, command, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const db::BackupContents backup = db::readBackupContents(file);
    // A backup without the schema-version fact reads as version 0 and is treated as older than the
    // program.
    const int version = backup.facts.value(SchemaVersionFact).toInt();
    // The version check comes before the question, so nobody is asked to confirm a restore that
    // would be refused anyway.
    if (version > shell::programSchemaVersion())
        return fail(io, command, QStringLiteral("the backup was made by a newer Kest Dental program (database version %1; "
                                                "this program knows versions up to %2)")
                                     .arg(version)
                                     .arg(shell::programSchemaVersion()));
    if (ask && !confirmReplacing(db, backup, io))
        return fail(io, command, QStringLiteral("nothing was changed"));
    // Progress follows the quiet flag; the restore itself is done by db::restoreBackup with the
    // contents already read.
    db::restoreBackup(db, file, backup, tableProgress(io, quiet));
    io.out << "restored " << backup.tables.size() << " tables from " << path << "; every table matches the backup\n";
    // An older backup is still restored; the message points to init to bring its schema up to date
    // afterwards.
    if (version < shell::programSchemaVersion())
        io.out << "the backup is from an older program: run kest-admin init to bring the database up to date\n";
    return 0;
}

// Messages go to standard output; a question gets the answer Esc gives, as
// nobody is there to answer it.
class ConsolePrompter final : public platform::Prompter {
public:
    // Keeps a reference to the output stream, so the stream must outlive the prompter; in
    // claimsBuildCommand both live in the same scope.
    explicit ConsolePrompter(QTextStream &out) : m_out(out) {}
    // A message needs no answer, so it is only printed.
    void inform(const QString &text, const QString &, platform::PromptIcon) override { say(text); }
    // The comma operator prints the text, then returns false, the no answer.
    bool askYesNo(const QString &text, const QString &, platform::PromptIcon) override { return say(text), false; }
    bool askBeforeRemoving(const QString &text, const QString &) override { return say(text), false; }
    // A three-way question is printed and answered Cancel.
    platform::Answer askYesNoCancel(const QString &text, const QString &, platform::PromptIcon) override
    {
        say(text);
        return platform::Answer::Cancel;
    }
    // Text and password requests print the prompt and return no value, as if the dialog had been
    // closed.
    std::optional<QString> askText(const QString &prompt, const QString &, const QString &) override
    {
        say(prompt);
        return std::nullopt;
    }
    std::optional<QString> askPassword(const QString &prompt, const QString &) override
    {
        say(prompt);
        return std::nullopt;
    }

private:
    // Only the main text is printed; the title arguments the interface passes are ignored.
    void say(const QString &text) { m_out << text << "\n"; }
    QTextStream &m_out;
};

} // namespace

// Creates or updates the practice database and writes the workstation settings file if there is
// none. With --demo it also loads the demo practice.
int initCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Load the demo practice as well.")});
    int code = 0;
    if (!parse(parser, QStringLiteral("init"),
               QStringLiteral("Creates the practice database (tables and reference data) in the store this workstation "
                              "is linked to (the embedded one unless linked to a server), and the workstation "
                              "settings file."),
               args, io, code))
        return code;
    try {
        // The settings file may be absent, since init writes one. Only a file that exists but
        // cannot be read stops the command.
        Workstation ws;
        // Its link is unknown: a new practice made now could be the wrong one.
        if (ws.settings.fileState() == practice::WorkstationSettings::FileState::Unreadable)
            return fail(io, QStringLiteral("init"),
                        QStringLiteral("the workstation settings file %1 cannot be read; link this workstation "
                                       "again (kest-admin link) first")
                            .arg(ws.settings.path()));
        // Whether the workstation uses the embedded store decides both how the database is opened
        // and whether linkEmbedded is recorded once settings are written.
        const bool embedded = practice::connectionOptions(ws.settings, ws.folder).mode
            == db::ConnectionOptions::Mode::Embedded;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder, embedded);
        const QStringList applied = shell::installPracticeDatabase(*db);
        // Each applied script is printed with its first two characters removed.
        for (const QString &file : applied)
            io.out << "applied " << QString(file).remove(0, 2) << "\n";
        // loadDemoPractice is called only with --demo. A false answer means the demo was not
        // loaded, which the next lines report as a practice already set up.
        const bool demoLoaded = parser.isSet(QStringLiteral("demo")) && shell::loadDemoPractice(*db);
        if (parser.isSet(QStringLiteral("demo")))
            io.out << (demoLoaded ? "demo practice loaded\n" : "the practice is already set up\n");
        // An existing settings file is never rewritten here; only a workstation without one gets
        // new settings, taken from the database just installed.
        if (!ws.settings.fileExists()) {
            if (!shell::createWorkstationSettings(*db, ws.settings))
                return fail(io, QStringLiteral("init"), QStringLiteral("cannot write ") + ws.settings.path());
            if (embedded)
                practice::linkEmbedded(ws.settings);
            io.out << "workstation settings written to " << ws.settings.path() << "\n";
        }
        // Demo response files are placed only after a fresh demo load, and after the settings
        // exist, since they are placed using the settings.
        if (demoLoaded)
            transmission::placeDemoResponseFiles(ws.settings);
        return 0;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("init"), QString::fromUtf8(e.what()));
    }
}

// Shows a setting's text with one word, or replaces it with two. The name is matched without
// regard to case, so "appointmentbook" finds AppointmentBook.
int settingCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("name"), QStringLiteral("The setting, e.g. AppointmentBook."));
    parser.addPositionalArgument(QStringLiteral("value"),
                                 QStringLiteral("Its new text, e.g. a program's path; without it the setting is shown."),
                                 QStringLiteral("[value]"));
    int code = 0;
    if (!parse(parser, QStringLiteral("setting"),
               QStringLiteral("Shows or sets a setting of this workstation, such as the program a menu button "
                              "starts."),
               args, io, code))
        return code;
    const QStringList words = parser.positionalArguments();
    // Zero words or more than two are refused before the settings file is touched.
    if (words.isEmpty() || words.size() > 2)
        return fail(io, QStringLiteral("setting"), QStringLiteral("give the setting's name and, to set it, its value"));
    Workstation ws;
    // Requires a settings file that is present and readable. This is stricter than init, which
    // only refuses a file that exists but cannot be read.
    if (ws.settings.fileState() != practice::WorkstationSettings::FileState::Readable)
        return fail(io, QStringLiteral("setting"),
                    QStringLiteral("no readable workstation settings file %1; link this workstation first "
                                   "(kest-admin link, or kest-admin init)")
                        .arg(ws.settings.path()));
    const QString &name = words.first();
    // A new setting is written with number 0. When the setting already exists, its current number
    // is kept and only the text changes.
    std::optional<qint64> number = 0;
    const std::vector<practice::WorkstationItem> rows = ws.settings.rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const practice::WorkstationItem &r) {
        return r.item.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (words.size() == 1) {
        if (row == rows.end())
            return fail(io, QStringLiteral("setting"), QStringLiteral("this workstation has no setting \"%1\"").arg(name));
        // Shows the text value only; the number stored with the setting is not printed.
        io.out << row->textValue << "\n";
        return 0;
    }
    if (row != rows.end())
        number = row->numberValue;
    // Writes the name as it was typed, with the new text and the number chosen above.
    if (!ws.settings.putLocalSetting(name, words.at(1), number))
        return fail(io, QStringLiteral("setting"), QStringLiteral("cannot write ") + ws.settings.path());
    io.out << name << " set to " << words.at(1) << "\n";
    return 0;
}

// Records which practice database this workstation uses: the embedded store, or a server given by
// the shared server options.
int linkCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("embedded"), QStringLiteral("Use the embedded practice database.")});
    parser.addOption({QStringLiteral("server"), QStringLiteral("The practice database server."), QStringLiteral("HOST[:PORT]")});
    addServerOptions(parser);
    int code = 0;
    if (!parse(parser, QStringLiteral("link"),
               QStringLiteral("Links this workstation to its practice database. The server password is read from "
                              "standard input (or --password-file) and kept in a file only this user can read."),
               args, io, code))
        return code;
    Workstation ws;
    // Exactly one of --embedded and --server must be given; both together are refused just like
    // neither.
    if (parser.isSet(QStringLiteral("embedded")) == parser.isSet(QStringLiteral("server")))
        return fail(io, QStringLiteral("link"), QStringLiteral("give either --embedded or --server HOST[:PORT]"));
    if (parser.isSet(QStringLiteral("embedded"))) {
        if (!practice::linkEmbedded(ws.settings))
            return fail(io, QStringLiteral("link"), QStringLiteral("cannot write ") + ws.settings.path());
        io.out << "linked to the embedded practice database in " << practice::embeddedDatabaseFolder(ws.folder) << "\n";
        return 0;
    }
    practice::ServerLink link;
    // readServerLink has already printed its reason, so only the exit code is returned.
    if (!readServerLink(parser, QStringLiteral("server"), QStringLiteral("link"), io, link))
        return 1;
    // The link is saved before the server is contacted, so it stays saved even when the check
    // below cannot reach the server.
    if (!practice::linkServer(ws.settings, ws.folder, link))
        return fail(io, QStringLiteral("link"), QStringLiteral("cannot write the workstation settings in ") + ws.folder);
    io.out << "linked to database " << link.database << " on " << parser.value(QStringLiteral("server")) << "\n";
    try {
        // This only reads facts about the server to report them; the link is already written
        // whatever it finds.
        const practice::ServerFacts facts = practice::describeServer(ws.settings, ws.folder);
        // The value of lower_case_table_names is printed with a note, so the person linking sees
        // whether the server compares table names with or without case.
        io.out << "server: MariaDB " << facts.version << ", lower_case_table_names=" << facts.lowerCaseTableNames
               << (facts.lowerCaseTableNames == 0 ? " (table names keep their case)\n"
                                                  : " (table names compared without case)\n");
        // A missing database is reported but not an error; init can create it once linked.
        if (!facts.databaseExists)
            io.out << "database " << link.database << " does not exist on the server yet\n";
        return 0;
    } catch (const db::DbError &e) {
        // Exit code 1 here still leaves the new link in place, as the message says.
        return fail(io, QStringLiteral("link"), QStringLiteral("linked, but the server cannot be reached: ") + e.message());
    }
}

// Copies the embedded database to a server through a backup file and switches the link. Any
// failure after the switch puts the link back to embedded, and the embedded data is only read.
int migrateCommand(const QStringList &args, Io io)
{
    const QString command = QStringLiteral("migrate");
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("to-server"), QStringLiteral("The practice database server."), QStringLiteral("HOST[:PORT]")});
    addServerOptions(parser);
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Replace a server database that holds tables without asking.")});
    int code = 0;
    if (!parse(parser, command,
               QStringLiteral("Moves this workstation's embedded practice database onto a MariaDB server and links the "
                              "workstation to it. The server password is read from standard input (or "
                              "--password-file). The embedded copy stays where it was, untouched."),
               args, io, code))
        return code;
    // --to-server is checked here because readServerLink only reads its value.
    if (!parser.isSet(QStringLiteral("to-server")))
        return fail(io, command, QStringLiteral("--to-server HOST[:PORT] is required"));
    practice::ServerLink link;
    if (!readServerLink(parser, QStringLiteral("to-server"), command, io, link))
        return 1;
    Workstation ws;
    // Migration starts only from an embedded link; a workstation already on a server is refused
    // before anything is read.
    if (practice::connectionOptions(ws.settings, ws.folder).mode != db::ConnectionOptions::Mode::Embedded)
        return fail(io, command, QStringLiteral("this workstation already uses a server; migrate moves an embedded practice"));
    try {
        // The temporary backup sits in the data folder and is removed when this object is
        // destroyed, whether the migration succeeds or fails.
        QTemporaryFile backup(ws.folder + QStringLiteral("/migrate-XXXXXX.sql"));
        if (!backup.open())
            return fail(io, command, QStringLiteral("cannot write a backup in ") + ws.folder);
        {
            auto embedded = practice::openPracticeDatabase(ws.settings, ws.folder);
            // The embedded database must be at the program's schema version before it is copied,
            // so the server starts from a current schema.
            shell::requireCurrentSchema(*embedded);
            io.out << "reading the embedded practice database\n";
            // Writes the backup with the schema-version fact, no progress callback and the
            // practice table spelling.
            db::writeBackup(*embedded, backup, {{SchemaVersionFact, QString::number(shell::recordedSchemaVersion(*embedded))}},
                            {}, shell::practiceTableSpelling);
            // Flushing makes every byte reach the file, since restoreInto reopens it by name
            // rather than through this object.
            if (!backup.flush())
                return fail(io, command, QStringLiteral("cannot write a backup in ") + ws.folder);
        }
        // The settings are switched first because openPracticeDatabase opens whatever the settings
        // point at.
        if (!practice::linkServer(ws.settings, ws.folder, link))
            return fail(io, command, QStringLiteral("cannot write the workstation settings in ") + ws.folder);
        int result = 1;
        try {
            auto server = practice::openPracticeDatabase(ws.settings, ws.folder, true);
            result = restoreInto(*server, backup.fileName(), !parser.isSet(QStringLiteral("yes")), false, command, io);
        } catch (...) {
            practice::linkEmbedded(ws.settings);
            throw;
        }
        // A refused or declined restore returns nonzero without throwing, so the link is restored
        // to embedded here as well.
        if (result != 0) {
            practice::linkEmbedded(ws.settings);
            return result;
        }
        io.out << "this workstation now uses database " << link.database << " on " << parser.value(QStringLiteral("to-server"))
               << "\nlink each other workstation with: kest-admin link --server " << parser.value(QStringLiteral("to-server"))
               << " --database " << link.database << " --user USER\n";
        return 0;
    } catch (const db::BackupError &e) {
        return fail(io, command, e.message() + QStringLiteral(" (this workstation stays on its embedded database)"));
    } catch (const std::exception &e) {
        return fail(io, command, QString::fromUtf8(e.what()) + QStringLiteral(" (this workstation stays on its embedded database)"));
    }
}

// The command name "user add" carries a space, so its messages and usage line read as two words.
int userAddCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The login name."));
    parser.addOption({QStringLiteral("level"), QStringLiteral("Access level (higher reaches more of the menu)."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("employee"), QStringLiteral("Payroll ID of the member of staff."), QStringLiteral("PAYROLL_ID"), QStringLiteral("0")});
    int code = 0;
    if (!parse(parser, QStringLiteral("user add"),
               QStringLiteral("Adds a login account. The password is read from standard input and stored hashed."),
               args, io, code))
        return code;
    const QStringList names = parser.positionalArguments();
    bool levelOk = false, employeeOk = false;
    // --level has no default, so leaving it out gives an empty value whose toInt fails and is
    // reported below. --employee defaults to "0".
    const int level = parser.value(QStringLiteral("level")).toInt(&levelOk);
    const int employee = parser.value(QStringLiteral("employee")).toInt(&employeeOk);
    // The name is checked after trimming, so a name of only spaces is refused, and the trimmed
    // form is the one stored.
    if (names.size() != 1 || names.first().trimmed().isEmpty())
        return fail(io, QStringLiteral("user add"), QStringLiteral("give one login name"));
    if (!levelOk)
        return fail(io, QStringLiteral("user add"), QStringLiteral("--level N is required (a whole number)"));
    if (!employeeOk)
        return fail(io, QStringLiteral("user add"), QStringLiteral("--employee takes a payroll id"));
    // The password is one line of standard input. Only a completely empty line is refused, so
    // surrounding spaces are kept as part of the password.
    const QString password = io.in.readLine();
    if (password.isEmpty())
        return fail(io, QStringLiteral("user add"), QStringLiteral("no password on standard input"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        const QString name = names.first().trimmed();
        // The switch covers the three outcomes of addAccount. Only Added reaches the success
        // message.
        switch (shell::addAccount(*db, {name, password, level, employee})) {
        case shell::AccountAdded::NameInUse:
            return fail(io, QStringLiteral("user add"), QStringLiteral("there is already an account named ") + name);
        case shell::AccountAdded::NoSuchEmployee:
            return fail(io, QStringLiteral("user add"), QStringLiteral("no member of staff has payroll id %1").arg(employee));
        case shell::AccountAdded::Added:
            break;
        }
        io.out << "account " << name << " added with level " << level << "\n";
        return 0;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("user add"), QString::fromUtf8(e.what()));
    }
}

// Sets the practice password through chart::setPracticePassword, reading it from one line of
// standard input.
int practicePasswordCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    int code = 0;
    if (!parse(parser, QStringLiteral("practice-password"),
               QStringLiteral("Sets the practice's own password, which guards removing a patient's whole chart. "
                              "The password is read from standard input and stored hashed."),
               args, io, code))
        return code;
    const QString password = io.in.readLine();
    // A line of only spaces counts as no password. Otherwise the line is passed on exactly as
    // read.
    if (password.trimmed().isEmpty())
        return fail(io, QStringLiteral("practice-password"), QStringLiteral("no password on standard input"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        chart::setPracticePassword(*db, password);
        io.out << "practice password set\n";
        return 0;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("practice-password"), QString::fromUtf8(e.what()));
    }
}

// Runs SQL on the practice database and prints the results in batch form.
int sqlCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("STATEMENT"), QStringLiteral("Statements to run; standard input when none."));
    int code = 0;
    if (!parse(parser, QStringLiteral("sql"),
               QStringLiteral("Runs statements on the practice database and prints each result as a header line and "
                              "tab-separated rows (NULL for a null field), like mariadb -B."),
               args, io, code))
        return code;
    // Positional arguments are joined with single spaces into one script; without them, all of
    // standard input is read as the script.
    const QString script = parser.positionalArguments().isEmpty() ? io.in.readAll()
                                                                  : parser.positionalArguments().join(QLatin1Char(' '));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        // The script is split into statements, which run one by one in order, so a failing
        // statement stops the ones after it.
        for (const QString &statement : db::splitSqlScript(script)) {
            const db::ResultSet rows = db->query(statement);
            // Statements that return no columns, such as UPDATE or CREATE, print nothing at all,
            // not even a header.
            if (rows.columnCount() == 0)
                continue;
            io.out << rows.columns().join(QLatin1Char('\t')) << "\n";
            for (const db::Row row : rows) {
                QStringList fields;
                for (int c = 0; c < rows.columnCount(); ++c)
                    fields << batchField(row, c);
                io.out << fields.join(QLatin1Char('\t')) << "\n";
            }
        }
        return 0;
    } catch (const db::DbError &e) {
        return fail(io, QStringLiteral("sql"), e.message());
    }
}

// Adds generated patients to the practice database and reports how long that took.
int demoCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("patients"), QStringLiteral("How many patients to add."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator (the same seed, the same patients)."), QStringLiteral("N"), QStringLiteral("1")});
    int code = 0;
    if (!parse(parser, QStringLiteral("demo"),
               QStringLiteral("Adds generated patients with UK names and addresses, to try the program at the size of "
                              "a large practice."),
               args, io, code))
        return code;
    bool ok = false;
    const int count = parser.value(QStringLiteral("patients")).toInt(&ok);
    // The count must parse and be at least 1; a missing --patients gives an empty value that fails
    // to parse.
    if (!ok || count <= 0)
        return fail(io, QStringLiteral("demo"), QStringLiteral("--patients N is required (a whole number above 0)"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        QElapsedTimer timer;
        timer.start();
        // The seed defaults to "1". A seed that is not a number parses as 0 and is used without a
        // message.
        shell::addDemoPatients(*db, count, parser.value(QStringLiteral("seed")).toUInt());
        io.out << count << " patients added in " << timer.elapsed() << " ms\n";
        return 0;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("demo"), QString::fromUtf8(e.what()));
    }
}

// Installs one year's fees from a file. Errors from the checks are printed and make the exit code
// 1.
int feesImportCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The fee file (docs/fee-file-format.md)."));
    parser.addOption({QStringLiteral("year"), QStringLiteral("The fee year the file holds."), QStringLiteral("YYYY")});
    parser.addOption({QStringLiteral("wales"), QStringLiteral("The Welsh fees of that year (else England's).")});
    int code = 0;
    if (!parse(parser, QStringLiteral("fees import"),
               QStringLiteral("Installs one fee year from a fee file, replacing that year's fees whole. Every row is "
                              "checked first; a file with any error installs nothing."),
               args, io, code))
        return code;
    bool yearOk = false;
    const int year = parser.value(QStringLiteral("year")).toInt(&yearOk);
    // The file count is checked before the year, so a call with neither reports the missing file
    // first.
    if (parser.positionalArguments().size() != 1)
        return fail(io, QStringLiteral("fees import"), QStringLiteral("give one fee file"));
    if (!yearOk)
        return fail(io, QStringLiteral("fees import"), QStringLiteral("--year YYYY is required"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        const chart::FeeImportResult result = chart::importFeeYear(*db, parser.positionalArguments().first(), year,
                                                                   parser.isSet(QStringLiteral("wales")));
        // At most 20 errors are listed, with a count of the rest: 45 errors print 20 lines and
        // then "... and 25 more".
        constexpr int Shown = 20;
        for (const QString &error : result.errors.mid(0, Shown))
            io.err << error << "\n";
        if (result.errors.size() > Shown)
            io.err << "... and " << result.errors.size() - Shown << " more\n";
        // Any error at all ends with exit code 1 before the success line is printed.
        if (!result.errors.isEmpty())
            return 1;
        io.out << result.rows << " fee rows installed as " << result.table << "; fees version " << result.feesVersion
               << "\n";
        return 0;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("fees import"), QString::fromUtf8(e.what()));
    }
}

// Reads the response and schedule files left in the receive folders, stamping them with the
// current time.
int claimsReceiveCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    int code = 0;
    if (!parse(parser, QStringLiteral("claims receive"),
               QStringLiteral("Reads the response and schedule files the transmission program has left (the "
                              "workstation settings FilePathRxTransmission and FileArchiveRx), as the Receive "
                              "button of the claims window does. A file that cannot be read is left where it is."),
               args, io, code))
        return code;
    if (!parser.positionalArguments().isEmpty())
        return fail(io, QStringLiteral("claims receive"), QStringLiteral("takes no arguments"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        // The folders come from the workstation settings, and the current time is passed in as the
        // moment of receiving.
        const auto result = transmission::receiveFiles(*db, transmission::receiveFolders(ws.settings),
                                                       QDateTime::currentDateTime());
        for (const QString &problem : result.problems)
            io.err << problem << "\n";
        // The received message is printed even when problems were found, so files that were read
        // are still reported.
        io.out << transmission::receivedMessage(result.received) << "\n";
        // Any problem gives exit code 1, even when other files were received.
        return result.problems.isEmpty() ? 0 : 1;
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("claims receive"), QString::fromUtf8(e.what()));
    }
}

// Writes the whole practice database to one backup file.
int backupCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file to write."));
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Print nothing but errors (for scheduled jobs).")});
    int code = 0;
    if (!parse(parser, QStringLiteral("backup"),
               QStringLiteral("Writes the whole practice database, read at one moment, to a file of SQL text with each "
                              "table's row count and checksum. The file appears only when it is complete."),
               args, io, code))
        return code;
    // Exactly one file name is required.
    if (parser.positionalArguments().size() != 1)
        return fail(io, QStringLiteral("backup"), QStringLiteral("give one backup file"));
    const QString path = parser.positionalArguments().first();
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        // QSaveFile writes to a temporary file and moves it into place only on commit. A failure
        // or exception before commit leaves any existing file at the path as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return fail(io, QStringLiteral("backup"), QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        // The recorded schema version goes into the backup's facts, so restoreInto can refuse it
        // on an older program or advise init on a newer one.
        const db::BackupContents contents = db::writeBackup(
            *db, file, {{SchemaVersionFact, QString::number(shell::recordedSchemaVersion(*db))}},
            tableProgress(io, parser.isSet(QStringLiteral("quiet"))), shell::practiceTableSpelling);
        // It holds patients' records.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!file.commit())
            return fail(io, QStringLiteral("backup"), QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        // With --quiet only errors are printed, so a scheduled job's output stays empty on
        // success.
        if (!parser.isSet(QStringLiteral("quiet")))
            io.out << "backed up " << contents.tables.size() << " tables to " << path << "\n";
        return 0;
    } catch (const db::BackupError &e) {
        return fail(io, QStringLiteral("backup"), e.message());
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("backup"), QString::fromUtf8(e.what()));
    }
}

// Replaces the practice database with a backup file through restoreInto.
int restoreCommand(const QStringList &args, Io io)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A file written by kest-admin backup."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Replace the practice database without asking.")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Print nothing but errors and the question.")});
    int code = 0;
    if (!parse(parser, QStringLiteral("restore"),
               QStringLiteral("Replaces the practice database with a backup. The backup is loaded and checked against "
                              "its checksums first; only a complete, matching copy replaces the database, in one step."),
               args, io, code))
        return code;
    // Exactly one backup file is required.
    if (parser.positionalArguments().size() != 1)
        return fail(io, QStringLiteral("restore"), QStringLiteral("give one backup file"));
    try {
        Workstation ws;
        // Opens the database the workstation is linked to; restoreInto then reads the file, checks
        // its version and asks unless --yes is given.
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder, true);
        return restoreInto(*db, parser.positionalArguments().first(), !parser.isSet(QStringLiteral("yes")),
                           parser.isSet(QStringLiteral("quiet")), QStringLiteral("restore"), io);
    } catch (const db::BackupError &e) {
        return fail(io, QStringLiteral("restore"), e.message());
    } catch (const std::exception &e) {
        return fail(io, QStringLiteral("restore"), QString::fromUtf8(e.what()));
    }
}

// Builds a dentist's selected claims and marks them sent, running the same code as the interactive
// window.
int claimsBuildCommand(const QStringList &args, Io io)
{
    const QString command = QStringLiteral("claims build");
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("dentist"), QStringLiteral("The dentist whose selected claims are built."),
                      QStringLiteral("PAYROLL_ID")});
    parser.addOption({QStringLiteral("assessments"),
                      QStringLiteral("Build the selected assessment claims instead, as an XML document in the folder "
                                     "of the workstation setting WebFilePathTxTransmission.")});
    int code = 0;
    if (!parse(parser, command,
               QStringLiteral("Builds the interchange file of a dentist's selected claims into the transmission folder "
                              "(the workstation setting FilePathTxTransmission) and marks them sent, as the Claims "
                              "Send window's Build does. Exits non-zero when nothing was built."),
               args, io, code))
        return code;
    bool dentistOk = false;
    // The dentist has no default; leaving out --dentist gives an empty value that fails to parse.
    const int dentist = parser.value(QStringLiteral("dentist")).toInt(&dentistOk);
    if (!dentistOk)
        return fail(io, command, QStringLiteral("--dentist PAYROLL_ID is required"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        // Questions the build code asks are printed and answered as Esc would answer them, since
        // nobody is there to reply.
        ConsolePrompter prompter(io.out);
        platform::SystemClock clock;
        platform::QtDesktop desktop;
        platform::QtHttpClient http;
        platform::HostSystemInfo system;
        // The diagnostic log is written in the workstation's data folder.
        db::DiagnosticLog log(practice::diagnosticLogPath(ws.folder));
        practice::Session session;
        // The services bundle hands the build code the database, settings, prompter and platform
        // objects it would use in the interactive program.
        const practice::Services services{*db, ws.settings, prompter, clock, desktop, http, system, log, session};
        const bool assessments = parser.isSet(QStringLiteral("assessments"));
        // --assessments switches to the assessment build; the same dentist and services are used
        // either way.
        const transmission::BuildResult result = assessments ? oha::buildAssessmentClaims(services, dentist)
                                                             : transmission::buildClaimsSend(services, dentist);
        // When nothing was built, the exit code is 1 with nothing printed here; any explanation
        // reaches the output through the prompter.
        if (!result.built)
            return 1;
        io.out << result.claims << (assessments ? " assessment claims" : " claims") << " written to "
               << result.fileName << "\n";
        return 0;
    } catch (const std::exception &e) {
        return fail(io, command, QString::fromUtf8(e.what()));
    }
}

namespace {

// Describes what --repair does with each kind of finding. ReportOnly, and any value outside the
// three cases, fall to the text after the switch.
QString mendText(shell::Mend mend)
{
    switch (mend) {
    case shell::Mend::RaiseCounter: return QStringLiteral("--repair raises it");
    case shell::Mend::RemoveRows: return QStringLiteral("--repair removes them, keeping a copy");
    case shell::Mend::ReportOnly: break;
    }
    return QStringLiteral("for a person to look at; never changed by --repair");
}

// Prints each finding as "fault: count (examples) [what repair does]". For a count of 7 with
// examples a, b and c this gives "fault: 7 (a, b, c, ...) [...]"; the ", ..." appears only when
// the count is larger than the number of examples.
void printFindings(const std::vector<shell::CheckFinding> &findings, Io io)
{
    for (const shell::CheckFinding &finding : findings) {
        io.out << finding.fault << ": " << finding.count;
        if (!finding.examples.isEmpty())
            io.out << " (" << finding.examples.join(QStringLiteral(", "))
                   << (finding.count > finding.examples.size() ? QStringLiteral(", ...") : QString()) << ")";
        io.out << " [" << mendText(finding.mend) << "]\n";
    }
}

// Rows a repair removes are kept beside the practice's other files, readable by this account alone.
QString removedRowsPath(const QString &folder)
{
    // The file name carries the local date and time to the second, so separate repairs get
    // separate files in the data folder.
    return QDir(folder).filePath(QStringLiteral("check-removed-%1.sql")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

} // namespace

// Checks the practice database, or with --repair mends what it can. Either way it exits 0 only
// when no fault is found or left.
int checkCommand(const QStringList &args, Io io)
{
    const QString command = QStringLiteral("check");
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("repair"), QStringLiteral("Mend what is safe to mend: raise counters behind their "
                                                               "tables, remove rows nothing can reach (kept in a file "
                                                               "in the data folder first). Postings, claims and "
                                                               "clinical records are only reported.")});
    int code = 0;
    if (!parse(parser, command,
               QStringLiteral("Checks the practice database: items, approvals and assessment rows whose course or "
                              "assessment is gone, claims without their form, postings, courses, notes and medical "
                              "histories whose patient is gone, counters behind the numbers already used. Prints "
                              "each fault with its count and examples; exits 0 when nothing is found, 1 when "
                              "something is."),
               args, io, code))
        return code;
    // Positional arguments are refused, since the command takes only the --repair option.
    if (!parser.positionalArguments().isEmpty())
        return fail(io, command, QStringLiteral("takes no arguments"));
    try {
        Workstation ws;
        auto db = practice::openPracticeDatabase(ws.settings, ws.folder);
        // Without --repair nothing is changed: the findings are printed and any finding gives exit
        // code 1.
        if (!parser.isSet(QStringLiteral("repair"))) {
            const std::vector<shell::CheckFinding> findings = shell::checkPractice(*db);
            printFindings(findings, io);
            io.out << (findings.empty() ? QStringLiteral("no faults found\n")
                                        : QStringLiteral("%1 kind(s) of fault found\n").arg(findings.size()));
            return findings.empty() ? 0 : 1;
        }
        // The file for removed rows is opened before any repair, so a folder that cannot be
        // written stops the command before the database is changed.
        QSaveFile removed(removedRowsPath(ws.folder));
        if (!removed.open(QIODevice::WriteOnly))
            return fail(io, command, QStringLiteral("cannot write %1: %2").arg(removed.fileName(), removed.errorString()));
        // Owner-only permissions, since the removed rows can hold patients' records.
        removed.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // repairPractice is given the open file for the rows it removes and returns what it did
        // and what it left.
        const shell::RepairOutcome outcome = shell::repairPractice(*db, removed);
        for (const QString &done : outcome.done)
            io.out << done << "\n";
        // When nothing was done, the command says so, so the output is never empty before the
        // findings left.
        if (outcome.done.isEmpty())
            io.out << "nothing needed mending\n";
        printFindings(outcome.left, io);
        io.out << (outcome.left.empty() ? QStringLiteral("no faults left\n")
                                        : QStringLiteral("%1 kind(s) of fault left for a person\n").arg(outcome.left.size()));
        // The exit code depends on what is left after repair. Faults that were mended do not
        // count, so a fully mended database exits 0.
        return outcome.left.empty() ? 0 : 1;
    } catch (const std::exception &e) {
        return fail(io, command, QString::fromUtf8(e.what()));
    }
}

} // namespace kest::admin
