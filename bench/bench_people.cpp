// Figures for finding patients in a large practice (the demo practice with
// 100,000 generated patients, as after `kest-admin demo --patients 100000`):
//   the find-patient window's searches (surname, street, account) for several
//   kinds of text, each its count and first page, and the letter filter;
//   the same surname searches once the surnames are as varied as a real
//   practice's;
//   the patient pick list: its model's first page, the widget opened with its
//   list shown and painted, a type-ahead step, and scrolling to the very end.
// Usage: bench_people [--patients N]. On the embedded server unless
// KEST_BENCH_SERVER_SOCKET names a MariaDB server (see BenchSupport.h).
#include "BenchSupport.h"
#include "people/PatientListModel.h"
#include "people/PatientSearch.h"
#include "people/ui/PatientPickList.h"
#include "shell/DemoPractice.h"

#include <QApplication>
#include <QListView>
#include <QToolButton>
#include <ctime>

using namespace kest;
using namespace kest::bench;

namespace {

constexpr int DefaultPatients = 100000;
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
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Medians of Runs timed calls, after one untimed call: the wall-clock time,
// and the processor time of this thread. The embedded server runs each
// statement on the caller's thread, so there the second figure is the work
// itself, which other programs on a busy machine do not inflate; on a server
// it is only the client's share.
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
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    return {median(wall), median(cpu)};
}

int patientsWanted(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--patients"));
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : DefaultPatients;
}

qint64 patientCount(db::Database &db)
{
    return db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Patient'");
}

// What the find-patient window does for a search: the count and the first page.
size_t search(db::Database &db, people::SearchBy by, const char *text)
{
    const std::unique_ptr<people::PeopleFound> found = people::findPeople(db, by, QString::fromUtf8(text));
    found->nextPage();
    return size_t(found->count());
}

void surnameSearches(db::Database &db, std::initializer_list<const char *> texts)
{
    std::vector<double> wall, cpu;
    for (const char *text : texts) {
        size_t found = 0;
        const Timing t = time([&] { found = search(db, people::SearchBy::Surname, text); });
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
        std::printf("  %-10s %7zu found  %7.1f / %5.1f ms\n", text, found, t.wallMs, t.cpuMs);
    }
    std::printf("  median: %.1f / %.1f ms\n\n", median(wall), median(cpu));
}

void searches(db::Database &db)
{
    std::printf("%lld patients; medians of %d runs, wall clock / processor time of the thread\n\n", patientCount(db), Runs);
    std::printf("surname search:\n");
    surnameSearches(db, {"Smith", "son", "O'Neil", "O’Connor", "oconnor", "ow", "zzq"});

    size_t found = 0;
    for (const char *text : {"Mill Lane", "leeds", "zzq"}) {
        const Timing t = time([&] { found = search(db, people::SearchBy::Street, text); }, 11);
        std::printf("street search \"%s\": %zu found, %.1f / %.1f ms\n", text, found, t.wallMs, t.cpuMs);
    }
    const Timing t = time([&] { found = search(db, people::SearchBy::Account, "54321"); });
    std::printf("account search: %zu found, %.2f / %.2f ms\n", found, t.wallMs, t.cpuMs);
    for (const char *prefix : {"S", "O'"}) {
        const Timing l = time([&] { found = people::surnamesStartingWith(db, QString::fromUtf8(prefix)).size(); }, 11);
        std::printf("letter filter \"%s\": %zu listed, %.1f / %.1f ms\n", prefix, found, l.wallMs, l.cpuMs);
    }
}

// Gives two patients in three a surname made of three generated syllables,
// so that the practice has as many different ones as a real practice of
// its size (some 20,000 at 100,000 patients).
void varySurnames(db::Database &db)
{
    static const char *const first[] = {"Ab", "Bar", "Cal", "Dun", "El", "Fair", "Gar", "Hal", "Ing", "Kil",
                                         "Lan", "Mar", "Nor", "Oak", "Pen", "Quar", "Ros", "Sut", "Tre", "Up",
                                         "Ven", "Wal", "Yar", "Ash", "Bro", "Cro", "Dal", "Fen", "Gil", "Hat"};
    static const char *const middle[] = {"be", "ton", "ley", "ham", "wick", "bury", "ford", "more", "worth", "stead",
                                          "ing", "den", "field", "low", "by", "cott", "well", "land", "hurst", "brook",
                                          "dale", "shaw", "wood", "combe", "thorpe", "ridge", "gate", "sey", "ock", "mer"};
    static const char *const last[] = {"", "s", "e", "son", "er", "ey", "ell", "in", "an", "ow", "et", "ing", "all",
                                        "ard", "ick", "ly", "ot", "ers", "ham", "ton", "es", "ie", "y", "on", "man"};
    auto list = [](const char *const *words, size_t n) {
        QStringList quoted;
        for (size_t i = 0; i < n; ++i)
            quoted << QLatin1Char('\'') + QString::fromLatin1(words[i]) + QLatin1Char('\'');
        return quoted.join(QLatin1Char(','));
    };
    QElapsedTimer timer;
    timer.start();
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `Surname` = CONCAT("
                           "ELT(1 + CRC32(CONCAT('a', `Payroll ID`)) % %1, %2), "
                           "ELT(1 + CRC32(CONCAT('b', `Payroll ID`)) % %3, %4), "
                           "ELT(1 + CRC32(CONCAT('c', `Payroll ID`)) % %5, %6)) "
                           "WHERE `Type` = 'Patient' AND CRC32(CONCAT('d', `Payroll ID`)) % 3 <> 0")
                .arg(std::size(first)).arg(list(first, std::size(first)))
                .arg(std::size(middle)).arg(list(middle, std::size(middle)))
                .arg(std::size(last)).arg(list(last, std::size(last))));
    std::printf("\n%lld different surnames (changed in %.1f s)\n", db.scalarInteger(u"SELECT COUNT(DISTINCT `Surname`) FROM `Employee Data`"),
                double(timer.elapsed()) / 1000.0);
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
    const double pages = double(patientCount(db)) / PatientListModel::PageSize;
    std::printf("  scrolling to the end, every page of the whole list: %.0f / %.0f ms (%.1f / %.1f ms a page)\n",
                t.wallMs, t.cpuMs, t.wallMs / pages, t.cpuMs / pages);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int patients = patientsWanted(QApplication::arguments());
    {
        BenchPractice practice(BenchPractice::Content::Demo);
        db::Database &db = *practice.db;
        std::printf("%s\n", db.isEmbedded() ? "embedded server" : "MariaDB server");
        QElapsedTimer timer;
        timer.start();
        shell::addDemoPatients(db, patients, 1);
        std::printf("added %d patients in %.1f s\n", patients, double(timer.elapsed()) / 1000.0);
        searches(db);
        pickList(db);
        varySurnames(db);
        std::printf("surname search:\n");
        surnameSearches(db, {"Smith", "son", "ow", "e", "zzq"});
    }
    db::shutdownEmbeddedServer();
    return 0;
}
