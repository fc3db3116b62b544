// Figures for finding patients in a practice of 100,000 (as after
// `kest-admin demo --patients 100000`), on the embedded server:
//   the surname search (a substring anywhere in the surname) for several
//   kinds of text, the street and account searches and the letter filter;
//   the patient pick list: its model's first page, the widget opened with its
//   list shown and painted, a type-ahead step, and scrolling to the very end.
// Usage: bench_people [data folder]; a folder kept from an earlier run is
// reused as it is.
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

// The median of Runs timed calls, in milliseconds, after one untimed call.
double time(const std::function<void()> &work, int runs = Runs)
{
    work();
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(samples);
}

std::unique_ptr<db::Database> openPractice(const QString &folder)
{
    db::ConnectionOptions options;
    options.mode = db::ConnectionOptions::Mode::Embedded;
    options.dataDir = folder;
    options.createDatabase = true;
    auto db = db::Database::open(options);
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
    std::printf("%lld patients\n\nsurname search (median of %d):\n", patients, Runs);
    std::vector<double> all;
    for (const char *text : {"Smith", "son", "O'Neil", "ow", "zzq"}) {
        size_t found = 0;
        const double ms = time([&] { found = people::findPeople(db, people::SearchBy::Surname, QString::fromUtf8(text)).size(); });
        all.push_back(ms);
        std::printf("  %-8s %6zu found  %7.1f ms\n", text, found, ms);
    }
    std::printf("  median of the medians: %.1f ms\n\n", median(all));

    size_t found = 0;
    double ms = time([&] { found = people::findPeople(db, people::SearchBy::Street, QStringLiteral("Mill Lane")).size(); }, 11);
    std::printf("street search \"Mill Lane\": %zu found, %.1f ms\n", found, ms);
    ms = time([&] { found = people::findPeople(db, people::SearchBy::Account, QStringLiteral("54321")).size(); });
    std::printf("account search: %zu found, %.2f ms\n", found, ms);
    for (const char *prefix : {"S", "O'"}) {
        ms = time([&] { found = people::surnamesStartingWith(db, QString::fromUtf8(prefix)).size(); }, 11);
        std::printf("letter filter \"%s\": %zu listed, %.1f ms\n", prefix, found, ms);
    }
}

void pickList(db::Database &db)
{
    using people::PatientListModel;
    std::printf("\npatient pick list (median of %d):\n", Runs);
    for (PatientListModel::Order order : {PatientListModel::Order::ByName, PatientListModel::Order::ByNumber}) {
        const char *name = order == PatientListModel::Order::ByName ? "by name" : "by number";
        std::printf("  model %s, first page of %d: %.1f ms\n", name, PatientListModel::PageSize,
                    time([&] { PatientListModel model(db, order); }));
    }
    const double opened = time([&] {
        people::PatientPickList pick(db);
        pick.resize(500, pick.sizeHint().height());
        pick.show();
        pick.findChild<QToolButton *>()->click();
        pick.findChild<QListView *>()->repaint();
        QApplication::processEvents();
    });
    std::printf("  widget made, its list shown and painted: %.1f ms\n", opened);

    PatientListModel model(db, PatientListModel::Order::ByName);
    std::printf("  type-ahead \"smi\" -> \"smit\" -> \"smith j\": %.1f ms per step\n", time([&] {
                    for (const char *text : {"smi", "smit", "smith j"})
                        model.setFilter(QString::fromUtf8(text));
                }) / 3);
    const double toEnd = time([&] {
        PatientListModel whole(db, PatientListModel::Order::ByName);
        while (whole.canFetchMore({}))
            whole.fetchMore({});
    }, 3);
    std::printf("  scrolling to the end, every page of the whole list: %.0f ms (%.1f ms a page)\n", toEnd,
                toEnd / (100200.0 / PatientListModel::PageSize));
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
