// Figures for the database layer on the embedded server:
//   start the server, connect and open the demo practice;
//   one counter allocation;
//   two connections taking 5,000 ClaimNo each at the same time.
// The embedded server starts once per process, so each start-up sample runs
// in a child process of its own.
#include "db/Database.h"
#include "shell/PracticeInstaller.h"
#include "practice/PracticeSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <set>
#include <thread>

using namespace kest;

namespace {

// These options connect in embedded mode with the given folder as the server's data directory.
db::ConnectionOptions embeddedAt(const QString &folder)
{
    db::ConnectionOptions options;
    options.mode = db::ConnectionOptions::Mode::Embedded;
    options.dataDir = folder;
    return options;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This runs as a child process: it creates the database in the folder, then installs and loads the
// demo practice once, for the timed children to reuse.
int prepare(const QString &folder)
{
    db::ConnectionOptions options = embeddedAt(folder);
    options.createDatabase = true;
    auto db = db::Database::open(options);
    shell::installPracticeDatabase(*db);
    shell::loadDemoPractice(*db);
    return 0;
}

// The timing covers opening the connection, which includes starting the embedded server in this
// process, and one query. The milliseconds are printed as the only output line, for the parent to
// parse. The shutdown happens after the print, outside the figure.
int startupSample(const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    {
        auto db = db::Database::open(embeddedAt(folder));
        db->query(QStringLiteral("SELECT * FROM `Employee Data` WHERE Type = 'Practice'"));
        std::printf("%.3f\n", timer.nsecsElapsed() / 1e6);
    }
    db::shutdownEmbeddedServer();
    return 0;
}

// First 2,000 single ChartNu allocations are timed one at a time. Then two connections take
// ClaimNo from two threads at once.
int counters(const QString &folder)
{
    auto db = db::Database::open(embeddedAt(folder));
    std::vector<double> samples;
    for (int i = 0; i < 2000; ++i) {
        QElapsedTimer timer;
        timer.start();
        practice::nextGlobalCounter(*db, QStringLiteral("ChartNu"));
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("one counter allocation: median %.4f ms\n", median(samples));

    constexpr int PerConnection = 5000;
    auto first = db::Database::open(embeddedAt(folder));
    auto second = db::Database::open(embeddedAt(folder));
    std::vector<qint64> a, b;
    // Each thread creates its own DatabaseThread before it uses its connection.
    auto take = [](db::Database *connection, std::vector<qint64> *out) {
        db::DatabaseThread thread;
        for (int i = 0; i < PerConnection; ++i)
            out->push_back(practice::nextGlobalCounter(*connection, QStringLiteral("ClaimNo")));
    };
    QElapsedTimer timer;
    timer.start();
    std::thread t1(take, first.get(), &a), t2(take, second.get(), &b);
    t1.join();
    t2.join();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    // Both threads' numbers are merged into one set, so a value handed out twice leaves fewer than
    // 10,000 distinct values.
    std::set<qint64> distinct(a.begin(), a.end());
    distinct.insert(b.begin(), b.end());
    std::printf("two connections x %d ClaimNo: %.1f ms, %zu distinct of %d\n", PerConnection, elapsed,
                distinct.size(), 2 * PerConnection);
    first.reset();
    second.reset();
    db.reset();
    db::shutdownEmbeddedServer();
    // This becomes the child's exit code: 1 when any number repeated, which makes runChild relay
    // the child's stderr.
    return distinct.size() == size_t(2 * PerConnection) ? 0 : 1;
}

// The same executable is started with the given arguments and waited on with no timeout. Its
// stdout is returned, and its stderr is shown only when it exits with a nonzero code.
QString runChild(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    if (child.exitCode() != 0)
        std::fprintf(stderr, "%s", child.readAllStandardError().constData());
    return QString::fromUtf8(child.readAllStandardOutput());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Each of the three flags with a folder runs one child task and exits, and any other arguments
    // run the parent.
    if (args.size() == 3 && args[1] == QLatin1String("--prepare"))
        return prepare(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--startup"))
        return startupSample(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--counters"))
        return counters(args[2]);

    QTemporaryDir folder;
    // Preparation runs once, and all 15 start-up children reuse the same folder.
    runChild({QStringLiteral("--prepare"), folder.path()});
    std::vector<double> startups;
    for (int i = 0; i < 15; ++i)
        startups.push_back(runChild({QStringLiteral("--startup"), folder.path()}).trimmed().toDouble());
    std::printf("start the embedded server, connect, open the demo practice: median %.1f ms (15 runs)\n",
                median(startups));
    // The counters child prints its own lines, and they are passed through unchanged.
    std::printf("%s", runChild({QStringLiteral("--counters"), folder.path()}).toUtf8().constData());
    return 0;
}
