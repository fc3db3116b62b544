// A workstation doing one piece of work on the practice of $KEST_DATA, for the
// crash tests: processing a patient's course, building a dentist's claims or
// receiving the waiting files. With KEST_CRASH_AT=N it kills itself at the
// N-th stop around the statements it sends (before and after each);
// with KEST_CRASH_BOUNDARIES=1 it prints the database's fingerprint wherever
// a piece of work has ended whole. `inspect` prints the fingerprint and the
// practice check's findings.
#include "accounts/CourseLedger.h"
#include "claims/ClaimForm.h"
#include "claims/CourseProcessing.h"
#include "db/Backup.h"
#include "db/Database.h"
#include "db/StatementHook.h"
#include "practice/DataFolder.h"
#include "practice/PracticeConnection.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"
#include "shell/PracticeCheck.h"
#include "support/FakePlatform.h"
#include "transmission/ClaimBuild.h"
#include "transmission/Receive.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextStream>
#include <csignal>
#include <cstdio>

using namespace kest;

namespace {

QTextStream out(stdout);

// Every question answered Yes, as the user who started the work would.
class YesPrompter final : public platform::Prompter {
public:
    void inform(const QString &text, const QString &, platform::PromptIcon) override { say(text); }
    bool askYesNo(const QString &text, const QString &, platform::PromptIcon) override { return say(text), true; }
    bool askBeforeRemoving(const QString &text, const QString &) override { return say(text), true; }
    platform::Answer askYesNoCancel(const QString &text, const QString &, platform::PromptIcon) override
    {
        say(text);
        return platform::Answer::Yes;
    }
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
    static void say(const QString &text) { out << "said: " << QString(text).replace(u'\n', u' ') << "\n"; }
};

// Each table's rows and checksum, leaving out what differs between two runs
// of the same work: moments stamped by the server and generated row ids.
QStringList tableSummaries(db::Database &db)
{
    QStringList lines;
    for (const db::Row row : db.query(u"SELECT `TABLE_NAME` FROM information_schema.`TABLES` WHERE `TABLE_SCHEMA` = "
                                      u"DATABASE() AND `TABLE_TYPE` = 'BASE TABLE' ORDER BY LOWER(`TABLE_NAME`)")) {
        const db::TableSummary summary = db::summariseTable(db, row.text(0), db::SummaryColumns::Content);
        lines << QStringLiteral("%1 %2 %3").arg(summary.table.toLower()).arg(summary.rows).arg(summary.checksum);
    }
    return lines;
}

QString fingerprint(const QStringList &summaries)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(summaries.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

bool writes(QByteArrayView statement)
{
    const QByteArray verb = statement.first(std::min<qsizetype>(8, statement.size())).toByteArray().toUpper();
    for (const char *w : {"INSERT", "UPDATE", "DELETE", "REPLACE", "COMMIT"})
        if (verb.startsWith(w))
            return true;
    return false;
}

bool isCommit(QByteArrayView statement)
{
    return statement.size() == 6 && statement.startsWith("COMMIT");
}

// Counts the stops of the working connection and kills the process at the
// chosen one; names the stop after each commit, and prints the fingerprint
// after each statement that ended a piece of work whole, as another
// workstation (`observer`) sees it: the work's own temporary tables shadow
// permanent ones of the same name.
void watchStatements(const db::Database &db, db::Database *observer, qint64 crashAt, qint64 &stops)
{
    db::setStatementHook([&db, observer, crashAt, &stops](const db::Database &connection, db::StatementStage stage,
                                                          QByteArrayView statement) {
        if (&connection != &db)
            return;
        if (++stops == crashAt) {
            out.flush();
            std::raise(SIGKILL);
        }
        if (stage != db::StatementStage::After)
            return;
        if (isCommit(statement))
            out << "commit " << stops << "\n";
        if (observer && db.transactionDepth() == 0 && writes(statement))
            out << "boundary " << fingerprint(tableSummaries(*observer)) << "\n";
    });
}

int run(const QString &work, const QStringList &args)
{
    const QString folder = practice::dataFolder();
    practice::WorkstationSettings settings(practice::workstationSettingsPath(folder));
    auto db = practice::openPracticeDatabase(settings, folder);
    if (work == QLatin1String("inspect")) {
        const QStringList summaries = tableSummaries(*db);
        out << "fingerprint " << fingerprint(summaries) << "\n";
        for (const QString &line : summaries)
            out << "table " << line << "\n";
        for (const shell::CheckFinding &finding : shell::checkPractice(*db))
            out << "fault " << finding.fault << ": " << finding.count << "\n";
        return 0;
    }
    YesPrompter prompter;
    test::FixedClock clock(QDateTime(QDate::currentDate(), QTime(10, 30)));
    test::FakeDesktop desktop;
    test::FakeHttp http;
    test::FakeSystemInfo system;
    db::DiagnosticLog log(practice::diagnosticLogPath(folder));
    practice::Session session;
    session.region = settings.region();
    const practice::Services services{*db, settings, prompter, clock, desktop, http, system, log, session};

    qint64 stops = 0;
    std::unique_ptr<db::Database> observer;
    if (qEnvironmentVariableIntValue("KEST_CRASH_BOUNDARIES") == 1) {
        observer = practice::openPracticeDatabase(settings, folder);
        out << "boundary " << fingerprint(tableSummaries(*observer)) << "\n";
    }
    watchStatements(*db, observer.get(), qEnvironmentVariable("KEST_CRASH_AT").toLongLong(), stops);
    bool done = false;
    if (work == QLatin1String("process") && args.size() == 1) {
        const std::optional<claims::ClaimForm> form = claims::loadClaimForm(*db, args.first().toInt());
        if (!form)
            return 2;
        claims::ClaimForm claimForm = *form;
        accounts::CourseLedger ledger(*db);
        done = claims::processCourse(services, ledger, claimForm, int(claimForm.number(QStringLiteral("CurrentTmntHdrIndex"))), {})
                   .processed;
    } else if (work == QLatin1String("build") && args.size() == 1) {
        done = transmission::buildClaimsSend(services, args.first().toInt()).built;
    } else if (work == QLatin1String("receive")) {
        const transmission::ReceiveResult result =
            transmission::receiveFiles(*db, transmission::receiveFolders(settings), clock.now());
        done = result.problems.isEmpty() && result.received > 0;
    } else {
        return 2;
    }
    db::setStatementHook({});
    out << "stops " << stops << "\n";
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: kest_crash_driver process PATIENT | build DENTIST | receive | inspect\n";
        return 2;
    }
    const QString work = args.takeFirst();
    int result = 2;
    try {
        result = run(work, args);
    } catch (const std::exception &e) {
        QTextStream(stderr) << work << ": " << e.what() << "\n";
        result = 3;
    }
    out.flush();
    db::shutdownEmbeddedServer();
    return result;
}
