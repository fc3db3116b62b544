#include "transmission/InterchangeFile.h"

#include "practice/WorkstationSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace kest::transmission {

namespace {

const QString FolderSetting = QStringLiteral("FilePathTxTransmission");

// The system's ANSI code page: what the filters leave is plain ASCII.
QByteArray fileBytes(const QString &text) { return text.toLatin1(); }

} // namespace

QString settingFolder(const practice::WorkstationSettings &workstation, const QString &item)
{
    const QString named = workstation.getLocalText(item).trimmed();
    if (named.isEmpty() || QDir::isAbsolutePath(named))
        return named;
    const QString folder = QFileInfo(workstation.path()).absoluteDir().filePath(named);
    QDir().mkpath(folder);
    return folder;
}

QString existingSettingFolder(const practice::WorkstationSettings &workstation, const QString &item)
{
    const QString folder = settingFolder(workstation, item);
    if (folder.isEmpty() || !QDir(folder).exists())
        throw BuildFailure(QStringLiteral("The transmission folder \"%1\" does not exist. Set it with kest-admin "
                                          "setting %2 FOLDER.").arg(folder, item));
    return folder;
}

QString transmissionFolder(const practice::WorkstationSettings &workstation)
{
    return existingSettingFolder(workstation, FolderSetting);
}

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
    if (!m_file->open() || m_file->write(bytes) != bytes.size() || !m_file->flush())
        throw BuildFailure(QStringLiteral("The interchange file could not be written in %1: %2")
                               .arg(QFileInfo(m_finalPath).path(), m_file->errorString()));
    m_file->close();
    QFile written(m_file->fileName());
    if (!written.open(QIODevice::ReadOnly))
        throw BuildFailure(QStringLiteral("The interchange file could not be read back: %1").arg(written.errorString()));
    checkInterchange(QString::fromLatin1(written.readAll()), interchange);
}

void PendingInterchangeFile::publish()
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(m_file->fileName().toStdString()),
                            std::filesystem::path(m_finalPath.toStdString()), error);
    if (error)
        throw BuildFailure(QStringLiteral("The interchange file could not be named %1: %2")
                               .arg(m_finalPath, QString::fromStdString(error.message())));
    m_file->setAutoRemove(false);
    m_published = true;
}

void PendingInterchangeFile::withdraw()
{
    if (m_published)
        QFile::remove(m_finalPath);
    m_published = false;
}

} // namespace kest::transmission
