/*
 * Trims each part and keeps the non-blank ones, so joined names and addresses get no doubled
 * separators.
 */
#include "core/TextParts.h"

namespace kest {

QStringList nonEmptyParts(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept;
}

QString joinNonEmpty(const QStringList &parts, const QString &separator)
{
    return nonEmptyParts(parts).join(separator);
}

} // namespace kest
