#pragma once

#include "db/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// Installs one fee year from a fee file: comma-separated text whose first
// line names the columns of the fee-scale row, then one line per code and
// price band (docs/fee-file-format.md). Every row is checked before anything
// is written; the year table is then replaced whole or not at all.
namespace kest::chart {

// One thing wrong with a fee file.
struct FeeFileProblem {
    int line = 0;       // where the record starts (1 is the header)
    QString column;     // the column it is about; empty when it is about the whole line
    QString message;
};

// A fee file read and checked: its rows, with a value for every column of
// the fee-scale row in feeFileColumns() order, or everything wrong with it.
struct FeeFile {
    std::vector<db::Params> rows;
    std::vector<FeeFileProblem> problems;
};

// The columns a fee file may name, as the fee-scale row names them.
const QStringList &feeFileColumns();

FeeFile readFeeFile(const QByteArray &content, const QDateTime &now);

struct FeeImportResult {
    QString table;          // the year table installed, e.g. FeeScales2025
    int rows = 0;
    QString feesVersion;    // the practice's `theFeesVersion` afterwards
    // "file:line: "column": what is wrong". Nothing was installed unless the
    // one error says the fees were installed but the version was not recorded.
    QStringList errors;
};

// Replaces the year table of the fee year and region with the file's rows and
// records the installed version: the newest fee year installed.
FeeImportResult importFeeYear(db::Database &db, const QString &path, int feeYear, bool wales);

} // namespace kest::chart
