#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QSaveFile;

namespace kest::db { class Database; }

// Consistency checks a practice can run on its database (kest-admin check):
// rows that lost what they belong to, and counters behind the numbers their
// tables already hold. A repair mends only what is safe to mend: counters are
// raised to the highest number used, and rows nothing can reach any more are
// removed after being written out; postings, claims and clinical records are
// only ever reported.
namespace kest::shell {

enum class Mend {
    ReportOnly,    // a person must look: the rows carry money or clinical records
    RaiseCounter,  // the counter is raised past the highest number used
    RemoveRows,    // the rows are written out, then removed
};

struct CheckFinding {
    QString fault;         // what is wrong, in words
    qint64 count = 0;      // rows (or numbers) concerned
    QStringList examples;  // a few of them: row ids, or "counter N, highest used M"
    Mend mend = Mend::ReportOnly;
};

// Every check, in a fixed order; only the faults found are answered.
std::vector<CheckFinding> checkPractice(db::Database &db);

// What a repair did, one sentence a line, and what it left for a person.
struct RepairOutcome {
    QStringList done;
    std::vector<CheckFinding> left;
};

// Mends the safe findings in one transaction. The rows removed are first
// written to `removed` (open for writing) as SQL statements that put them back, and that file is
// committed before the transaction is: a file that cannot be kept removes
// nothing. With nothing removed the file is not made.
RepairOutcome repairPractice(db::Database &db, QSaveFile &removed);

} // namespace kest::shell
