// One workstation of the cluster test: adds COUNT new patients and gives each
// a claim number through the program's own routines, on the practice database
// this workstation is linked to ($KEST_DATA). Prints one line per number:
//   patient PATNO | claim CLAIMNO FORMID | refused patient|claim FORMID: MESSAGE
// A unit the cluster refused every time is reported, never half applied: the
// test checks the database against these lines.
#include "claims/ClaimForm.h"
#include "claims/ClaimRecords.h"
#include "claims/NewPatient.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "practice/DataFolder.h"
#include "practice/PracticeConnection.h"
#include "practice/WorkstationSettings.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace kest;

namespace {

claims::ClaimForm newPatientDetails(const QString &workstation, int n)
{
    claims::ClaimForm details;
    details.setText(QStringLiteral("PSurname"), QStringLiteral("Cluster") + workstation);
    details.setText(QStringLiteral("PFirst Forename"), QStringLiteral("Patient%1").arg(n));
    details.setDate(QStringLiteral("PDOB"), QDate(1980, 1, 1).addDays(n));
    return details;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    bool countOk = false;
    const int count = args.size() == 3 ? args.at(2).toInt(&countOk) : 0;
    if (!countOk || count <= 0) {
        err << "usage: cluster_allocate WORKSTATION COUNT\n";
        return 2;
    }
    const QString workstation = args.at(1);
    try {
        const QString folder = practice::dataFolder();
        practice::WorkstationSettings settings(practice::workstationSettingsPath(folder));
        std::unique_ptr<db::Database> db = practice::openPracticeDatabase(settings, folder);
        test::TestServices fixture(*db);
        int refused = 0;
        QElapsedTimer timer;
        timer.start();
        auto refusal = [&](const db::DbError &e, const QString &what) {
            if (e.code() != db::ConcurrentChange)
                throw e;
            ++refused;
            out << "refused " << what << ": " << e.message() << "\n";
        };
        for (int n = 0; n < count; ++n) {
            std::optional<claims::ClaimForm> form;
            try {
                form = claims::addPatientFromDetails(fixture.services, newPatientDetails(workstation, n));
            } catch (const db::DbError &e) {
                refusal(e, QStringLiteral("patient"));
                continue;
            }
            if (!form) {
                err << workstation << ": patient " << n << " was not added: " << fixture.prompter.texts().join(u" | ")
                    << "\n";
                return 1;
            }
            out << "patient " << form->patientNo() << "\n";
            try {
                out << "claim " << claims::allocateClaimNumber(*db, form->id()) << " " << form->id() << "\n";
            } catch (const db::DbError &e) {
                refusal(e, QStringLiteral("claim %1").arg(form->id()));
            }
        }
        err << workstation << ": " << count << " patients and claims in " << timer.elapsed() << " ms, " << refused
            << " refused\n";
        return 0;
    } catch (const db::DbError &e) {
        err << workstation << ": " << e.message() << "\n";
        return 1;
    }
}
