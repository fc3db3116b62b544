// Delivers one data-exchange command (for example "PT 1234") to the Kest
// Dental program running for this user and data folder.
#include "practice/DataFolder.h"
#include "shell/ExchangeChannel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kest-send"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Sends one command to the running Kest Dental main menu of this user and data folder ($KEST_DATA):\n"
        "  PT id   open the patient's current course      CC id   the course and its chart\n"
        "  MH id   medical history                        CN id   clinical notes\n"
        "  IM id   the patient's images                   F1 id+window  the NHS claim form\n"
        "  D1 table  drop a table                         Q1 x    exit Kest Dental"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("COMMAND"), QStringLiteral("The command string, e.g. \"PT 1234\"."));
    // QCommandLineParser::process prints the help and exits for --help, and exits with an error
    // for an unknown option.
    parser.process(app);
    QTextStream err(stderr);
    // The command must come as one argument, so kest-send PT 1234 without quotes gives two
    // arguments and is refused with exit code 2.
    if (parser.positionalArguments().size() != 1) {
        err << "kest-send: give one command string, e.g. kest-send \"PT 1234\"\n";
        return 2;
    }
    QString error;
    // The server name comes from the data folder, so the command reaches only the program that
    // runs on the same folder.
    if (!kest::shell::sendExchangeCommand(kest::shell::exchangeServerName(kest::practice::dataFolder()),
                                          parser.positionalArguments().first(), 5000, &error)) {
        // The message is the one sendExchangeCommand put into error; exit code 1 keeps a failed
        // delivery apart from a usage error (2).
        err << "kest-send: " << error << "\n";
        return 1;
    }
    return 0;
}
