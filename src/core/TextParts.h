#pragma once

#include <QString>
#include <QStringList>

namespace kest {

// The parts that hold anything, each trimmed: a name or an address from
// columns of which some may be empty.
QStringList nonEmptyParts(const QStringList &parts);
QString joinNonEmpty(const QStringList &parts, const QString &separator);

} // namespace kest
