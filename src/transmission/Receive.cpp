/*
 * Moves response files from the folder the transmission program writes to into a working folder.
 * Each "rcv" file there is stored in the database through storeResponseFile, then copied to an
 * archive and removed. Every step on a file reports failure by adding a sentence to ReceiveResult
 * instead of stopping, so one bad file leaves the others to be processed. receiveFiles runs in a
 * fixed order: it makes the working folder, brings in the incoming files, then handles the working
 * files in name order. receive feeds it the workstation's folders and the clock, then shows the
 * result.
 */
#include "transmission/Receive.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/WorkstationSettings.h"
#include "transmission/ResponseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace kest::transmission {

namespace {

const QString ReceivedEnding = QStringLiteral("rcv");

bool isReceivedFile(const QString &name)
{
    // This is a plain suffix test with no dot required, so "a.RCV" and "datarcv" both match.
    return name.endsWith(ReceivedEnding, Qt::CaseInsensitive);
}

QString nativeFolder(const QString &folder)
{
    // Used only to word the messages shown to the user.
    return QDir::toNativeSeparators(QDir::cleanPath(folder));
}

std::optional<QByteArray> readWhole(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

bool holds(const QString &path, const QByteArray &content)
{
    QString ignored;
    const auto existing = readWhole(path, ignored);
    // Also false when the file cannot be read.
    return existing && *existing == content;
}

// Where a copy of `name` goes in the folder: its own name, unless a file of
// that name already holds something else; then a free name "2-name", "3-name".
QString copyTarget(const QDir &folder, const QString &name, const QByteArray &content)
{
    QString target = folder.filePath(name);
    // The loop stops at the first name that is either free or already holds this content. If
    // "a.rcv" holds something else and "2-a.rcv" holds this file, the copy goes to "2-a.rcv" and
    // is not written again.
    for (int n = 2; QFileInfo::exists(target) && !holds(target, content); ++n)
        target = folder.filePath(QString::number(n) + u'-' + name);
    return target;
}

// Copies the content into the folder and reads the copy back: true only when
// the copy holds exactly the content.
bool placeVerifiedCopy(const QByteArray &content, const QString &folderPath, const QString &name, QString &error)
{
    QDir folder(folderPath);
    // mkpath also succeeds when the folder already exists, and it makes any missing parents.
    if (!folder.mkpath(QStringLiteral("."))) {
        error = QStringLiteral("the folder cannot be made");
        return false;
    }
    const QString target = copyTarget(folder, name, content);
    // An existing target already holds the content, because copyTarget chose it, so nothing is
    // written.
    if (!QFileInfo::exists(target)) {
        QSaveFile out(target);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
        // write or a failed commit leaves no partial copy under the target name.
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
            error = out.errorString();
            return false;
        }
    }
    // Reading the copy back catches a write that succeeded but stored different bytes.
    if (!holds(target, content)) {
        error = QStringLiteral("the copy does not match the file");
        return false;
    }
    return true;
}

bool sameFolder(const QString &a, const QString &b)
{
    // Canonical paths let a relative path or a link to the working folder count as the same
    // folder.
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Files the transmission program left: copied into the working folder; a
// received file is then deleted there, so that it is not brought in again.
void bringIncomingFiles(const ReceiveFolders &folders, ReceiveResult &result)
{
    // Skipped when both names lead to one folder: the copy would find the file already in place,
    // and the deletion below would then remove the only copy.
    if (folders.incoming.trimmed().isEmpty() || !QFileInfo(folders.incoming).isDir()
        || sameFolder(folders.incoming, folders.working))
        return;
    for (const QString &name : filesIn(folders.incoming)) {
        const QString source = QDir(folders.incoming).filePath(name);
        QString error;
        const auto content = readWhole(source, error);
        // On failure the source stays in the incoming folder and is tried again on the next
        // Receive.
        if (!content || !placeVerifiedCopy(*content, folders.working, name, error)) {
            result.problems += QStringLiteral("%1 could not be copied from %2 (%3). It was left there.")
                                   .arg(name, nativeFolder(folders.incoming), error);
            continue;
        }
        // Other files are copied on every run, but copyTarget reuses an identical copy instead of
        // making a new one.
        if (isReceivedFile(name) && !QFile::remove(source))
            result.problems += QStringLiteral("%1 was copied but could not be deleted from %2.")
                                   .arg(name, nativeFolder(folders.incoming));
    }
}

// Stores one file of the working folder; answers whether it was read and is
// now stored (by this run or an earlier one).
bool storeFile(db::Database &db, const ReceiveFolders &folders, const QString &name, const QByteArray &content,
               const QDateTime &now, ReceiveResult &result)
{
    QString why;
    try {
        // A file stored before still returns true, so it is archived and removed, but it does not
        // count as received.
        const StoredFile stored = storeResponseFile(db, name, content, now);
        if (stored.alreadyStored)
            db.diagnosticLog().write(QStringLiteral("Receive"), name + QStringLiteral(" was stored before; archived again"));
        else
            ++result.received;
        return true;
    } catch (const ResponseFileError &e) {
        why = QStringLiteral("could not be read: ") + e.reason();
    } catch (const db::DbError &e) {
        db.diagnosticLog().write(QStringLiteral("Receive"), name + QStringLiteral(": ") + e.message());
        why = QStringLiteral("could not be stored: ") + e.message();
    }
    // The file stays in the working folder and is read again on the next Receive.
    result.problems += QStringLiteral("%1 %2. Nothing of it was stored; it was left in %3.")
                           .arg(name, why, nativeFolder(folders.working));
    return false;
}

void archiveAndDelete(const ReceiveFolders &folders, const QString &name, const QByteArray &content,
                      ReceiveResult &result)
{
    QString error;
    // On failure the file stays in the working folder. The next run finds it already stored and
    // only archives it.
    if (!placeVerifiedCopy(content, folders.archive, name, error)) {
        result.problems += QStringLiteral("%1 was stored but could not be copied to the archive %2 (%3). "
                                          "It was left in %4 and is archived at the next Receive.")
                               .arg(name, nativeFolder(folders.archive), error, nativeFolder(folders.working));
        return;
    }
    // Removal happens only after the archive copy has been read back and matched.
    if (!QFile::remove(QDir(folders.working).filePath(name)))
        result.problems += QStringLiteral("%1 was stored and archived but could not be deleted from %2.")
                               .arg(name, nativeFolder(folders.working));
}

} // namespace

ReceiveFolders receiveFolders(const practice::WorkstationSettings &workstation)
{
    // The data folder is the folder that holds the workstation's settings file.
    const QDir dataFolder = QFileInfo(workstation.path()).absoluteDir();
    // A folder named without its path lies in the data folder.
    const auto folderOf = [&](const QString &setting) {
        const QString folder = workstation.getLocalText(setting).trimmed();
        // QDir::filePath returns an absolute setting unchanged. An empty setting stays empty,
        // which means no incoming folder.
        return folder.isEmpty() ? folder : dataFolder.filePath(folder);
    };
    QString archive = folderOf(ReceiveArchiveSetting);
    if (archive.isEmpty())
        archive = dataFolder.filePath(QStringLiteral("edi/archive"));
    // Brace order is incoming, working, archive, as declared in ReceiveFolders.
    return {folderOf(ReceiveFolderSetting), dataFolder.filePath(QStringLiteral("edi/rcv")), archive};
}

void placeDemoResponseFiles(const practice::WorkstationSettings &workstation)
{
    const QString incoming = receiveFolders(workstation).incoming;
    // With no incoming folder set, nothing is placed.
    if (incoming.isEmpty() || !QDir().mkpath(incoming))
        return;
    const QDir demo(QStringLiteral(":/data/demo/receive"));
    for (const QString &name : demo.entryList(QDir::Files, QDir::Name)) {
        const QString target = QDir(incoming).filePath(name);
        // Copies of built-in files are read-only; the receive deletes them once archived.
        if (!QFileInfo::exists(target) && QFile::copy(demo.filePath(name), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

ReceiveResult receiveFiles(db::Database &db, const ReceiveFolders &folders, const QDateTime &now)
{
    ReceiveResult result;
    // Without the working folder nothing can be read, so the run ends with this single problem.
    if (!QDir().mkpath(folders.working)) {
        result.problems += QStringLiteral("The working folder %1 cannot be made.").arg(nativeFolder(folders.working));
        return result;
    }
    // Incoming files come first so that files arriving now are stored in this same run.
    bringIncomingFiles(folders, result);
    for (const QString &name : filesIn(folders.working)) {
        // Files without the ending stay in the working folder untouched.
        if (!isReceivedFile(name))
            continue;
        QString error;
        const auto content = readWhole(QDir(folders.working).filePath(name), error);
        if (!content) {
            result.problems += QStringLiteral("%1 could not be opened (%2). It was left in %3.")
                                   .arg(name, error, nativeFolder(folders.working));
            continue;
        }
        // A file is archived only after it has been stored, either now or earlier.
        if (storeFile(db, folders, name, *content, now, result))
            archiveAndDelete(folders, name, *content, result);
    }
    return result;
}

QString receivedMessage(int received)
{
    // 0 gives "No files were received"; 3 gives "3 file(s) were successfully received".
    return received == 0 ? QStringLiteral("No files were received")
                         : QString::number(received) + QStringLiteral(" file(s) were successfully received");
}

void receive(practice::Services &services)
{
    const ReceiveResult result = receiveFiles(services.db, receiveFolders(services.workstation), services.clock.now());
    // Each problem is shown as its own warning before the count.
    for (const QString &problem : result.problems)
        services.prompter.inform(problem, FilesReceivedTitle, platform::PromptIcon::Warning);
    services.prompter.inform(receivedMessage(result.received), FilesReceivedTitle);
}

} // namespace kest::transmission
