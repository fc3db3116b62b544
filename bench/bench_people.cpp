// Figures for finding patients in a practice of 100,000 (as after
// `kest-admin demo --patients 100000`), on the embedded server:
//   the surname search (a substring anywhere in the surname) for several
//   kinds of text, the street and account searches and the letter filter;
//   the patient pick list: its model's first page, the widget opened with its
//   list shown and painted, a type-ahead step, and scrolling to the very end.
// Usage: bench_people [data folder]; a folder kept from an earlier run is
// reused as it is. With KEST_BENCH_SERVER_SOCKET the same runs on that
// MariaDB server, in its database kest_bench_people (kept for the next run).
#include "BenchSupport.h"
#include "db/Database.h"
#include "people/PatientListModel.h"
#include "people/PatientSearch.h"
#include "people/ui/PatientPickList.h"
#include "shell/DemoPractice.h"
#include "shell/PracticeInstaller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

using namespace kest;

namespace {

constexpr int ExtraPatients = 100000;
constexpr int Runs = 31;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Medians of Runs timed calls, after one untimed call: the wall-clock time,
// and the processor time of this thread (the embedded server runs each
// statement on the caller's thread), which other programs on a busy machine
// do not inflate.
struct Timing {
    double wallMs;
    double cpuMs;
};

Timing time(const std::function<void()> &work, int runs = Runs)
{
    work();
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        work();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    return {median(wall), median(cpu)};
}

std::unique_ptr<db::Database> openPractice(const QString &folder)
{
    auto db = bench::openBenchDatabase(folder, QStringLiteral("kest_bench_people"));
    std::printf("%s\n", db->isEmbedded() ? "embedded server" : "MariaDB server (database kest_bench_people)");
    shell::installPracticeDatabase(*db);
    if (db->scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Patient'") >= ExtraPatients)
        return db;
    shell::loadDemoPractice(*db);
    QElapsedTimer timer;
    timer.start();
    shell::addDemoPatients(*db, ExtraPatients, 1);
    std::printf("added %d patients in %.1f s\n", ExtraPatients, timer.elapsed() / 1000.0);
    return db;
}

void searches(db::Database &db)
{
    const qint64 patients = db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Patient'");
    std::printf("%lld patients; medians of %d runs, wall clock / processor time of the thread\n\n", patients, Runs);
    std::printf("surname search:\n");
    std::vector<double> wall, cpu;
    for (const char *text : {"Smith", "son", "O'Neil", "ow", "zzq"}) {
        size_t found = 0;
        const Timing t = time([&] { found = people::findPeople(db, people::SearchBy::Surname, QString::fromUtf8(text)).size(); });
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
        std::printf("  %-8s %6zu found  %7.1f / %5.1f ms\n", text, found, t.wallMs, t.cpuMs);
    }
    std::printf("  median of the five: %.1f / %.1f ms\n\n", median(wall), median(cpu));

    size_t found = 0;
    Timing t = time([&] { found = people::findPeople(db, people::SearchBy::Street, QStringLiteral("Mill Lane")).size(); }, 11);
    std::printf("street search \"Mill Lane\": %zu found, %.1f / %.1f ms\n", found, t.wallMs, t.cpuMs);
    t = time([&] { found = people::findPeople(db, people::SearchBy::Account, QStringLiteral("54321")).size(); });
    std::printf("account search: %zu found, %.2f / %.2f ms\n", found, t.wallMs, t.cpuMs);
    for (const char *prefix : {"S", "O'"}) {
        t = time([&] { found = people::surnamesStartingWith(db, QString::fromUtf8(prefix)).size(); }, 11);
        std::printf("letter filter \"%s\": %zu listed, %.1f / %.1f ms\n", prefix, found, t.wallMs, t.cpuMs);
    }
}

void pickList(db::Database &db)
{
    using people::PatientListModel;
    std::printf("\npatient pick list:\n");
    for (PatientListModel::Order order : {PatientListModel::Order::ByName, PatientListModel::Order::ByNumber}) {
        const Timing t = time([&] { PatientListModel model(db, order); });
        std::printf("  model %s, first page of %d: %.1f / %.1f ms\n",
                    order == PatientListModel::Order::ByName ? "by name" : "by number", PatientListModel::PageSize,
                    t.wallMs, t.cpuMs);
    }
    Timing t = time([&] {
        people::PatientPickList pick(db);
        pick.resize(500, pick.sizeHint().height());
        pick.show();
        pick.findChild<QToolButton *>()->click();
        pick.findChild<QListView *>()->repaint();
        QApplication::processEvents();
    });
    std::printf("  widget made, its list shown and painted: %.1f / %.1f ms\n", t.wallMs, t.cpuMs);

    PatientListModel model(db, PatientListModel::Order::ByName);
    t = time([&] {
        for (const char *text : {"smi", "smit", "smith j"})
            model.setFilter(QString::fromUtf8(text));
    });
    std::printf("  type-ahead \"smi\" -> \"smit\" -> \"smith j\": %.1f / %.1f ms a step\n", t.wallMs / 3, t.cpuMs / 3);
    t = time([&] {
        PatientListModel whole(db, PatientListModel::Order::ByName);
        while (whole.canFetchMore({}))
            whole.fetchMore({});
    }, 3);
    const double pages = double(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Patient'"))
                         / PatientListModel::PageSize;
    std::printf("  scrolling to the end, every page of the whole list: %.0f / %.0f ms (%.1f / %.1f ms a page)\n",
                t.wallMs, t.cpuMs, t.wallMs / pages, t.cpuMs / pages);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    {
        auto db = openPractice(folder);
        searches(*db);
        pickList(*db);
    }
    db::shutdownEmbeddedServer();
    return 0;
}
