/*
 * Works with the 36 tooth columns of a claim line. The mark of each column is its last character,
 * a click steps a column through planned and completed, and the teeth and completed teeth of a
 * line are counted, with three codes counted as at most one tooth.
 */
#include "chart/TeethNotation.h"

#include <algorithm>

namespace kest::chart {

const QStringList &toothColumns()
{
    // Built once, on the first call, and shared by every caller after that.
    static const QStringList columns = [] {
        QStringList names;
        for (const char *quadrant : {"UR", "UL", "LL", "LR"})
            for (int position = 1; position <= 9; ++position)
                names << QLatin1String(quadrant) + QString::number(position);
        return names;
    }();
    return columns;
}

bool isToothColumn(const QString &designation)
{
    return toothColumns().contains(designation);
}

QString toothMarkOf(const QString &value)
{
    const QString trimmed = value.trimmed();
    // The last character is upper-cased, so "36p" gives "P"; a value of only spaces gives no mark.
    return trimmed.isEmpty() ? QString() : trimmed.right(1).toUpper();
}

QString steppedToothValue(const QString &current, const QString &toothNumber)
{
    const QString mark = toothMarkOf(current);
    // For tooth "36", an empty value becomes "36P", "36P" becomes "36X", and "36X" or "36T"
    // becomes empty.
    if (mark.isEmpty())
        return toothNumber + QLatin1Char('P');
    if (mark == QLatin1String("P"))
        return toothNumber + QLatin1Char('X');
    return {};
}

bool countsAsOneTooth(const QString &code)
{
    return code == QLatin1String("1421") || code == QLatin1String("1426") || code == QLatin1String("1431");
}

TeethCounts countTeeth(const QStringList &columnValues, const QString &code)
{
    TeethCounts counts;
    for (const QString &value : columnValues) {
        const QString mark = toothMarkOf(value);
        if (mark.isEmpty())
            continue;
        ++counts.teeth;
        if (mark == QLatin1String("X"))
            ++counts.completed;
    }
    // The cap applies after counting: three teeth with two completed count as 1 and 1 for code
    // 1421.
    if (countsAsOneTooth(code)) {
        counts.teeth = std::min(counts.teeth, 1);
        counts.completed = std::min(counts.completed, 1);
    }
    return counts;
}

} // namespace kest::chart
