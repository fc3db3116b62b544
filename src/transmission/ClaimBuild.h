#pragma once

#include "transmission/InterchangeWriter.h"

#include <QString>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// Building a transmission: a dentist's selected claims become the build list
// (the per-connection table `TClaimsItemBuild List`), the interchange file is
// written from it, and the claims it carried are marked sent. The whole build
// is one transaction that holds the file counter `A0DPBx` from the moment it
// takes a number, so builds on several workstations follow one another and
// never share a file name.
namespace kest::transmission {

inline const QString BuildListTable = QStringLiteral("TClaimsItemBuild List");

// A line of the build list as a window or a print-out shows it.
enum class BuildKind { Claims, Assessments };

// Makes the build list afresh for the dentist's selected claims of the kind
// (`Status` 1, or 11 for assessments), not deleted, in claim number order.
// Answers how many rows it holds.
int prepareBuildList(db::Database &db, int dentist, BuildKind kind);

// The rows of the build list with their coded columns worked out and written
// back, money in pence, and each claim's items and charting.
std::vector<InterchangeClaim> readBuildList(const practice::Services &services);

// The next file number (`A0DPBx`), shared by the interchange files and the
// assessment documents. Take it first in the build's transaction: its row
// stays locked until the build ends, and a failed build gives it back.
qint64 takeFileNumber(db::Database &db);

// The claims of the build list become sent (2, or 12 for assessments), in
// `Claim Header` and on the send screen's copy of their kind.
void markBuilt(db::Database &db, BuildKind kind);

// What a build tells the user when it cannot go on: the list is empty; the
// site number is the placeholder; another failure, in its own words. And
// what it tells when the file is written.
void tellNothingToBuild(const practice::Services &services);
void tellBuildComplete(const practice::Services &services);
void tellIncorrectSiteNumber(const practice::Services &services);
void tellBuildFailure(const practice::Services &services, const QString &why);
// The build stands but its file kept its temporary name: the next build names it.
void tellBuiltButNotNamed(const practice::Services &services, const QString &why);

// The identifiers of the dentist's `Employee Data` row, trimmed; "" when no such dentist.
struct DentistItems {
    QString protectionNumber;   // `Medical Protection Number`
    QString contract;
    QString healthServiceNumber;
    QString pin;                // `New Pin`
};
DentistItems dentistItems(db::Database &db, int dentist);
// False while the workstation's `Practice SiteNo` is still the placeholder.
bool siteNumberValid(const practice::Services &services);

struct BuildResult {
    bool built = false;
    QString fileName;   // the full path of the file written
    int claims = 0;
};

// The whole build for the dentist's selected form claims, telling the user
// what the system tells ("Encoding Complete", the failures). A failure leaves
// no file under a final name and changes nothing in the database.
BuildResult buildClaimsSend(const practice::Services &services, int dentist);

} // namespace kest::transmission
