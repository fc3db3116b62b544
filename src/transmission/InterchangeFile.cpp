/*
 * Finds the transmission folder from workstation settings and writes each build's interchange file
 * so that it appears under its final `.snd` name only when whole and checked.
 * PendingInterchangeFile holds a QTemporaryFile in the target folder. write puts the bytes on disk
 * with fsync, closes the file, reads it back and runs checkInterchange. publish renames the file
 * over the final path. finishInterruptedBuilds later renames or removes leftover `.part` files,
 * using `ClaimBuild` rows to tell which builds stood.
 */
#include "transmission/InterchangeFile.h"

#include "db/Database.h"
#include "practice/WorkstationSettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace kest::transmission {

namespace {

// The system's ANSI code page: what the filters leave is plain ASCII.
QByteArray fileBytes(const QString &text) { return text.toLatin1(); }

} // namespace

QString settingFolder(const practice::WorkstationSettings &workstation, const QString &item)
{
    const QString named = workstation.getLocalText(item).trimmed();
    // An absolute name is used as it is and is never created. A relative one is joined to the
    // folder holding the settings file and made with mkpath. This function does not report an
    // mkpath failure, but existingSettingFolder's exists check catches it.
    if (named.isEmpty() || QDir::isAbsolutePath(named))
        return named;
    const QString folder = QFileInfo(workstation.path()).absoluteDir().filePath(named);
    QDir().mkpath(folder);
    return folder;
}

QString existingSettingFolder(const practice::WorkstationSettings &workstation, const QString &item)
{
    const QString folder = settingFolder(workstation, item);
    // An empty setting also throws here, with empty quotes where the folder name would be.
    if (folder.isEmpty() || !QDir(folder).exists())
        throw BuildFailure(QStringLiteral("The transmission folder \"%1\" does not exist. Set it with kest-admin "
                                          "setting %2 FOLDER.").arg(folder, item));
    return folder;
}

QString transmissionFolder(const practice::WorkstationSettings &workstation)
{
    return existingSettingFolder(workstation, TransmissionFolderSetting);
}

// The temporary name keeps the final name as its prefix, e.g. "A0DPB057.snd-XXXXXX.part".
// QTemporaryFile fills in the X's, and finishInterruptedBuilds's pattern recovers the final name
// from it.
PendingInterchangeFile::PendingInterchangeFile(const QString &folder, const QString &fileName)
    : m_finalPath(QDir(folder).filePath(fileName)),
      // Not ending in ".snd": the transmission program never takes a half-written file.
      m_file(std::make_unique<QTemporaryFile>(QDir(folder).filePath(fileName + QStringLiteral("-XXXXXX.part"))))
{
}

PendingInterchangeFile::~PendingInterchangeFile() = default;

void PendingInterchangeFile::write(const Interchange &interchange)
{
    const QByteArray bytes = fileBytes(interchange.text);
    // On the disk before the build commits: a build that stands has its whole file.
    if (!m_file->open() || m_file->write(bytes) != bytes.size() || !m_file->flush() || ::fsync(m_file->handle()) != 0)
        throw BuildFailure(QStringLiteral("The interchange file could not be written in %1: %2")
                               .arg(QFileInfo(m_finalPath).path(), m_file->errorString()));
    m_file->close();
    // The file is read back through a separate QFile after closing, so the check sees what the
    // file holds rather than the text in memory. Latin-1 is used both ways, so the round trip
    // compares like with like.
    QFile written(m_file->fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw BuildFailure(QStringLiteral("The interchange file could not be read back: %1").arg(written.errorString()));
    checkInterchange(QString::fromLatin1(written.readAll()), interchange);
}

void PendingInterchangeFile::publish()
{
    // Its build stands: should naming it fail, the next build names it.
    m_file->setAutoRemove(false);
    std::error_code error;
    // This error_code overload reports failure through `error` instead of throwing, and replaces
    // an existing file of the final name.
    std::filesystem::rename(std::filesystem::path(m_file->fileName().toStdString()),
                            std::filesystem::path(m_finalPath.toStdString()), error);
    // A missing source together with an existing final path means another workstation's
    // finishInterruptedBuilds already renamed this file. That counts as success.
    const bool namedByAnother = error == std::errc::no_such_file_or_directory && QFileInfo::exists(m_finalPath);
    if (error && !namedByAnother)
        throw BuildFailure(QStringLiteral("The interchange file could not be named %1: %2")
                               .arg(m_finalPath, QString::fromStdString(error.message())));
}

void finishInterruptedBuilds(db::Database &db, const QString &folder)
{
    // Capture 1 is the final name and capture 2 the file number. For example,
    // "A0DPB057.snd-abc123.part" gives "A0DPB057.snd" and 57 once read as a number.
    static const QRegularExpression partName(QStringLiteral("^(A0DPB(\\d+)\\.snd)-.+\\.part$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.part")}, QDir::Files)) {
        const QRegularExpressionMatch match = partName.match(name);
        if (!match.hasMatch())
            continue;
        // A build stands when at least one `ClaimBuild` row carries its file number.
        const bool stands = db.scalarInteger(u"SELECT COUNT(*) FROM `ClaimBuild` WHERE `FileNo` = ?",
                                             {match.captured(2).toLongLong()})
            > 0;
        const QString finalPath = dir.filePath(match.captured(1));
        // The temporary file is removed in three cases: its build did not commit, a file of the
        // final name already exists, or the rename fails. Only a standing build with no final file
        // yet gets renamed.
        if (!stands || QFileInfo::exists(finalPath) || !QFile::rename(dir.filePath(name), finalPath))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace kest::transmission
