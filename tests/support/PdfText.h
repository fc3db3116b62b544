#pragma once

#include <QProcess>
#include <QStringList>

namespace kest::test {

// The text of a PDF's pages (pdftotext -layout), ligatures and other
// compatibility forms folded (NFKC) so that "ﬁ" compares as "fi". Pages are
// counted from 1; 0 and 0 read the whole file.
inline QString pdfText(const QString &path, int firstPage = 0, int lastPage = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l")
                  << QString::number(lastPage);
    arguments << path << QStringLiteral("-");
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), arguments);
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        qFatal("pdftotext could not read %s (install poppler-utils)", qPrintable(path));
    return QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The page count pdfinfo reports.
inline int pdfPageCount(const QString &path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    if (!info.waitForFinished(30000) || info.exitCode() != 0)
        qFatal("pdfinfo could not read %s (install poppler-utils)", qPrintable(path));
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

} // namespace kest::test
