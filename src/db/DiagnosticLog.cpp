/*
 * Appends one tab-separated line per call: a timestamp, the place, then the message with each
 * newline turned into a space so that every entry stays on one line.
 */
#include "db/DiagnosticLog.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace kest::db {

void DiagnosticLog::write(const QString &where, const QString &what) const
{
    // An empty path or a file that cannot be opened drops the entry without any report.
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << QDateTime::currentDateTime().toString(Qt::ISODate) << '\t' << where << '\t'
        << QString(what).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
}

} // namespace kest::db
