#pragma once

#include <QString>
#include <QStringList>

// The teeth notation of a claim line: a `Treatment` row has one column per
// tooth position, named by its designation (UR1..UR9, UL1..UL9, LL1..LL9,
// LR1..LR9). A column holds the tooth number the item is claimed under
// followed by its mark: "36P" planned, "36X" completed; null or empty when the
// tooth is not on the item. Older rows may hold a bare mark ("P") or "T".
namespace kest::chart {

// The 36 column names in claim order: UR1..UR9, UL1..UL9, LL1..LL9, LR1..LR9.
const QStringList &toothColumns();
bool isToothColumn(const QString &designation);

// The mark of a column value: its last character ("P", "X", "T"); empty for an empty value.
QString toothMarkOf(const QString &value);

// One chart click on a tooth of the line: empty -> number + "P" -> number + "X"
// -> empty; any other mark ("T") -> empty.
QString steppedToothValue(const QString &current, const QString &toothNumber);

// The codes that count one tooth on the claim whatever the number of teeth.
bool countsAsOneTooth(const QString &code);

// The counts of a line's notation: every non-empty column is a tooth on the
// item, those marked "X" are completed. The codes that count one tooth give at
// most 1 of each.
struct TeethCounts {
    int teeth = 0;
    int completed = 0;
};
TeethCounts countTeeth(const QStringList &columnValues, const QString &code);

} // namespace kest::chart
