// kest-admin: the practice's set-up and maintenance tool.
#include "AdminCommands.h"
#include "db/Database.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <map>
#include <unistd.h>

using namespace kest::admin;

namespace {

// This text goes to out with exit 0 when --help or -h is the first argument, to out with exit 2
// when there are no arguments, and to err after an unknown command name.
const char *Usage = R"(Usage: kest-admin COMMAND [OPTIONS]

Commands:
  init [--demo]             create the practice database and this workstation's settings
  link --embedded           use the embedded practice database in the data folder
  link --server HOST[:PORT] --database NAME --user USER
                            use a practice database server (password on standard input)
  setting NAME [VALUE]      show or set a setting of this workstation (e.g. the program a menu button starts)
  user add NAME --level N [--employee PAYROLL_ID]
                            add a login account (password on standard input)
  practice-password         set the practice's own password, which guards removing a
                            patient's whole chart (password on standard input)
  sql [STATEMENT]           run statements (argument or standard input), print tab-separated rows
  demo --patients N         add N generated patients to the practice
  fees import FILE --year YYYY [--wales]
                            install a fee year from a fee file (docs/fee-file-format.md)
  claims receive            read the response and schedule files of the payment authority
  backup FILE [--quiet]     write the whole practice database to FILE, read at one moment
  restore FILE [--yes]      replace the practice database with a backup (asks first)
  migrate --to-server HOST[:PORT] --database NAME --user USER
                            move the embedded practice database onto a server and link
                            this workstation to it (password on standard input)
  claims build --dentist PAYROLL_ID [--assessments]
                            build the interchange file of a dentist's selected claims
  check [--repair]          check the practice database for rows that lost what they belong to
                            and counters behind their tables; --repair mends what is safe

Every command takes --help. The data folder is $KEST_DATA, else ~/.local/share/kest.
)";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The embedded server sends stderr to its log once it starts: errors go to a copy of the real one.
    FILE *errors = fdopen(dup(fileno(stderr)), "w");
    // If fdopen of the duplicated descriptor failed, errors fall back to the process's own stderr.
    QTextStream out(stdout), err(errors ? errors : stderr), in(stdin);
    Io io{out, err, in};
    // Drops the program's own name so that args starts at the command word.
    QStringList args = app.arguments().mid(1);
    // Two-word keys such as "user add" match the name built below from the first two arguments, so
    // "claims" alone, or "claims" with an unknown second word, finds no entry.
    const std::map<QString, std::function<int(const QStringList &, Io)>> commands{
        {QStringLiteral("init"), initCommand},   {QStringLiteral("link"), linkCommand},
        {QStringLiteral("sql"), sqlCommand},     {QStringLiteral("demo"), demoCommand},
        {QStringLiteral("setting"), settingCommand},
        {QStringLiteral("user add"), userAddCommand}, {QStringLiteral("fees import"), feesImportCommand},
        {QStringLiteral("claims receive"), claimsReceiveCommand},
        {QStringLiteral("practice-password"), practicePasswordCommand},
        {QStringLiteral("claims build"), claimsBuildCommand},
        {QStringLiteral("backup"), backupCommand}, {QStringLiteral("restore"), restoreCommand},
        {QStringLiteral("migrate"), migrateCommand}, {QStringLiteral("check"), checkCommand}};
    // Only a first argument of --help or -h is taken here; a later --help is passed on to the
    // command itself.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        out << Usage;
        return args.isEmpty() ? 2 : 0;
    }
    QString name = args.takeFirst();
    // Only these three words take a second word. For example "user add NAME --level 3" gives the
    // name "user add" and the args ["NAME", "--level", "3"].
    if ((name == QLatin1String("user") || name == QLatin1String("fees") || name == QLatin1String("claims")) && !args.isEmpty())
        name += QLatin1Char(' ') + args.takeFirst();
    const auto command = commands.find(name);
    // Stays 2 for an unknown command, the same code as a call with no arguments.
    int result = 2;
    if (command == commands.end())
        err << "kest-admin: unknown command \"" << name << "\"\n" << Usage;
    else
        result = command->second(args, io);
    // QTextStream buffers its text, so both streams are flushed before the embedded server is shut
    // down and the process returns.
    out.flush();
    err.flush();
    // Runs after every command, including unknown ones, so any embedded server that a command
    // started is stopped before exit.
    kest::db::shutdownEmbeddedServer();
    return result;
}
