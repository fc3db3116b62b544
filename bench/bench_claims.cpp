// Figures for the claim form and claims, on the embedded server, in the demo
// practice grown to 20,000 claims (2,000 of them deleted) for one dentist:
//   reading a patient's form, saving one changed entry, the records of one
//   processed claim (number, snapshot, form submitted), the deleted-claims
//   list in each order, a review of a patient's claims, and opening the claim
//   form window.
// Usage: bench_claims (QT_QPA_PLATFORM=offscreen without a display).
#include "claims/ClaimForm.h"
#include "claims/ClaimRecords.h"
#include "claims/ClaimReview.h"
#include "claims/ui/ClaimFormWindow.h"
#include "db/Database.h"
#include "db/DiagnosticLog.h"
#include "platform/ui/MessageBoxPrompter.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/SystemInfo.h"
#include "shell/PracticeInstaller.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"
#include "practice/ui/ModuleRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace kest;

namespace {

// There are 20,000 copied claims; each one whose sequence number is a multiple of 10 is marked
// void, which gives the 2,000 deleted claims.
constexpr int Claims = 20000;
constexpr int Runs = 31;
constexpr int Patient = 120;

// The vector is taken by value, so the caller's copy is left unsorted. The upper middle is taken,
// for example index 15 of Runs = 31, and the vector must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of Runs timed calls, in milliseconds, after one untimed call.
double time(const std::function<void()> &work)
{
    // A first untimed call warms the caches and the connection before any sample is kept.
    work();
    std::vector<double> samples;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided by 1e6 give milliseconds.
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(samples);
}

void addClaims(db::Database &db)
{
    // Copies of the demo claims, numbered on from the demo's, every tenth deleted.
    const QString digits = QStringLiteral("(SELECT 0 d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 "
                                          "UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL "
                                          "SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)");
    // The temporary table is dropped when the connection closes.
    db.exec(u"CREATE TEMPORARY TABLE seq (n INT PRIMARY KEY)");
    // Five copies of the digit table give every number from 1 to 100,000, and HAVING keeps those
    // up to Claims. For example, a = 3, b = 2, c = 0, e = 1, g = 0 gives 1 + 3 + 20 + 1000 = 1024.
    db.exec(QStringLiteral("INSERT INTO seq SELECT 1 + a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * g.d AS n "
                           "FROM %1 a, %1 b, %1 c, %1 e, %1 g HAVING n <= ?").arg(digits),
            {Claims});
    // Each sequence number n is joined with the claims whose Claim id is 1. The copy gets Claim id
    // 1000 + n, a Status of n mod 5 (0 to 4), void when n mod 10 is 0, and a patient cycling from
    // 100 to 299.
    db.exec(u"INSERT INTO `Claim Header` (id, `Claim id`, `Treatment HeaderIndex`, `version no`, Status, `void`, "
            u"PatientIndex, PatientNu, `Dentist Name`, PSurname, `PFirst Forename`, `Dentist Fees`, `Patient Charges`) "
            u"SELECT c.id, 1000 + s.n, c.`Treatment HeaderIndex`, '1', MOD(s.n, 5), IF(MOD(s.n, 10) = 0, 1, 0), "
            u"100 + MOD(s.n, 200), 100 + MOD(s.n, 200), 2, c.PSurname, c.`PFirst Forename`, 26.80, 26.80 "
            u"FROM seq s INNER JOIN `Claim Header` c ON c.`Claim id` = 1");
    // The ClaimNo counter is set to 21,001, one past the highest copied number of 1000 + 20000, so
    // allocated numbers do not fall among the copies.
    db.exec(u"UPDATE tblGlobalSysConfig SET NumberValue = ? WHERE Item = 'ClaimNo'", {1000 + Claims + 1});
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The temporary folder holds the embedded server's data and the workstation file. It is
    // declared first, so it is destroyed last.
    QTemporaryDir folder;
    db::ConnectionOptions options;
    options.dataDir = folder.path();
    options.createDatabase = true;
    auto database = db::Database::open(options);
    db::Database &db = *database;
    shell::installPracticeDatabase(db);
    shell::loadDemoPractice(db);
    addClaims(db);

    practice::WorkstationSettings workstation(folder.filePath(QStringLiteral("kestsysconfig.json")));
    platform::MessageBoxPrompter prompter;
    platform::SystemClock clock;
    platform::QtDesktop desktop;
    platform::QtHttpClient http;
    platform::HostSystemInfo system;
    db::DiagnosticLog log;
    practice::Session session;
    // Services holds references to the locals above, so they must outlive every use of services.
    practice::Services services{db, workstation, prompter, clock, desktop, http, system, log, session};
    practice::ModuleRegistry modules;

    std::printf("claims in the practice: %lld\n", db.scalarInteger(u"SELECT COUNT(*) FROM `Claim Header`"));
    // The result is dereferenced directly, so openClaimForm must return a form for patient 120.
    claims::ClaimForm form = *claims::openClaimForm(db, Patient, clock.today());
    std::printf("read a patient's claim form:        %7.2f ms\n",
                time([&] { claims::loadClaimForm(db, Patient); }));
    // ++flip % 2 alternates 1, 0, 1 and so on, so every save really changes the Trauma entry.
    int flip = 0;
    std::printf("save one changed entry:             %7.2f ms\n", time([&] {
                    form.setTicked(QStringLiteral("Trauma"), ++flip % 2);
                    claims::saveClaimForm(db, form);
                }));
    std::printf("claim number, snapshot, submitted:  %7.2f ms\n", time([&] {
                    // The submission flag is set again at the start of every run, so each run
                    // allocates, snapshots and submits from the same starting state.
                    db.exec(u"UPDATE `FP17B Header` SET submission = 1 WHERE id = ?", {form.id()});
                    claims::allocateClaimNumber(db, form.id());
                    claims::snapshotAndMarkSubmitted(db, form.id());
                }));
    const std::pair<const char *, claims::DeletedClaimOrder> orders[] = {
        {"patient number", claims::DeletedClaimOrder::PatientNumber},
        {"surname", claims::DeletedClaimOrder::Surname},
        {"claim number", claims::DeletedClaimOrder::ClaimNumber}};
    // Each order is timed, and then called once more for the count that is printed.
    for (const auto &[name, order] : orders)
        std::printf("deleted claims list by %-14s %7.2f ms (%zu claims)\n", name,
                    time([&] { claims::deletedClaims(db, 2, order); }), claims::deletedClaims(db, 2, order).size());
    // A fresh review is built in every run, so its construction is part of the figure.
    std::printf("review: start, show a claim, finish:%7.2f ms\n", time([&] {
                    claims::ClaimReview review(services, Patient);
                    review.step(claims::Step::First);
                    review.finish();
                }));
    std::printf("open the claim form window:         %7.2f ms\n", time([&] {
                    // processEvents lets the shown window handle its pending events within the
                    // timed run.
                    claims::ClaimFormWindow window(services, modules, *claims::loadClaimForm(db, Patient));
                    window.show();
                    QApplication::processEvents();
                }));
    // The connection is closed before the embedded server shuts down.
    database.reset();
    db::shutdownEmbeddedServer();
    return 0;
}
