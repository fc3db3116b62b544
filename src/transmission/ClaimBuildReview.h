#pragma once

#include "core/Money.h"
#include "practice/PrintDocument.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// Earlier builds: the files built, the claims each carried, the authority's
// acknowledgements and rejections of files, and one claim's build record.
namespace kest::transmission {

std::vector<qint64> builtFileNumbers(db::Database &db);

struct BuiltClaim {
    qint64 claimNo = 0;
    QString claimText;
    QString names;
    int status = 0;
    Money scaleFee;
    Money patientCharges;
};
std::vector<BuiltClaim> claimsOfFile(db::Database &db, qint64 fileNo);

struct FileReportLine {
    qint64 id = 0;
    QDate date;
    QString message;
};
// The acknowledgement and rejection lines not yet dealt with; none before any response was read.
std::vector<FileReportLine> fileReportLines(db::Database &db);
void archiveReportLine(db::Database &db, qint64 id);

// The file's sent claims back to selected, to be built again; answers how many.
int reselectFile(db::Database &db, qint64 fileNo);
// The file's selected claims marked sent; answers how many.
int markFileSent(db::Database &db, qint64 fileNo);

practice::PrintDocument builtFileDocument(const practice::Services &services, qint64 fileNo);

// The claim's `ClaimBuild` row as labelled values; nullopt when it was never built.
std::optional<std::vector<std::pair<QString, QString>>> claimBuildDetails(db::Database &db, qint64 claimNo);

} // namespace kest::transmission
