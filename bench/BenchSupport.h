#pragma once

// What the plain-main benchmarks share: a practice database on the embedded
// server in a temporary folder with the program's services over it, and the
// timing of a piece of work as a median and a 90th percentile.
#include "db/Database.h"
#include "db/DiagnosticLog.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "shell/PracticeInstaller.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace kest::bench {

// Messages go nowhere; every question gets the same answer.
class SilentPrompter final : public platform::Prompter {
public:
    explicit SilentPrompter(bool answerYes = false) : m_yes(answerYes) {}
    void inform(const QString &, const QString &, platform::PromptIcon) override {}
    bool askYesNo(const QString &, const QString &, platform::PromptIcon) override { return m_yes; }
    bool askBeforeRemoving(const QString &, const QString &) override { return m_yes; }
    platform::Answer askYesNoCancel(const QString &, const QString &, platform::PromptIcon) override
    {
        return m_yes ? platform::Answer::Yes : platform::Answer::Cancel;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return {}; }

private:
    bool m_yes;
};

// A new practice database (tables and reference data; with the demo practice
// on request) and the services over it: on the embedded server in a temporary
// folder, or, when KEST_BENCH_SERVER_SOCKET names a MariaDB server's socket,
// in a database of its own on that server (dropped again at the end).
// Destroy it before db::shutdownEmbeddedServer().
struct BenchPractice {
    enum class Content { Practice, Demo };

    explicit BenchPractice(Content content = Content::Practice, bool answerYes = false)
        : db(open(folder)), prompter(answerYes)
    {
        shell::installPracticeDatabase(*db);
        if (content == Content::Demo)
            shell::loadDemoPractice(*db);
    }

    ~BenchPractice()
    {
        if (!db->isEmbedded())
            db->exec(QStringLiteral("DROP DATABASE IF EXISTS ") + db::quoteIdentifier(db->databaseName()));
    }

    QTemporaryDir folder;
    std::unique_ptr<db::Database> db;
    practice::WorkstationSettings workstation{folder.filePath(QStringLiteral("kestsysconfig.json"))};
    SilentPrompter prompter;
    platform::SystemClock clock;
    platform::QtDesktop desktop;
    platform::QtHttpClient http;
    platform::HostSystemInfo system;
    db::DiagnosticLog log{folder.filePath(QStringLiteral("diagnostic.log"))};
    practice::Session session;
    const practice::Services services{*db, workstation, prompter, clock, desktop, http, system, log, session};

private:
    static std::unique_ptr<db::Database> open(const QTemporaryDir &folder)
    {
        db::ConnectionOptions options;
        const QString socket = qEnvironmentVariable("KEST_BENCH_SERVER_SOCKET");
        if (!socket.isEmpty()) {
            static int counter = 0;
            options.mode = db::ConnectionOptions::Mode::Server;
            options.socket = socket;
            options.host = QStringLiteral("localhost");
            options.user = qEnvironmentVariable("KEST_BENCH_SERVER_USER", QStringLiteral("root"));
            options.database =
                QStringLiteral("kest_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
            options.createDatabase = true;
            return db::Database::open(options);
        }
        options.mode = db::ConnectionOptions::Mode::Embedded;
        options.dataDir = folder.filePath(QStringLiteral("db"));
        QDir().mkpath(options.dataDir);
        options.createDatabase = true;
        return db::Database::open(options);
    }
};

struct Figures {
    double median = 0;
    double p90 = 0;
};

// Times `work` (given the sample's number) `samples` times, in milliseconds.
inline Figures measure(int samples, const std::function<void(int)> &work)
{
    std::vector<double> ms;
    ms.reserve(size_t(samples));
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer timer;
        timer.start();
        work(i);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}

inline void report(const char *what, Figures figures)
{
    std::printf("%-60s median %8.3f ms   p90 %8.3f ms\n", what, figures.median, figures.p90);
}

} // namespace kest::bench
