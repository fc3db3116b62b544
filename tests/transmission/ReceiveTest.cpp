/*
 * Checks the receiving of response files. receiveFolders builds the folders from workstation
 * settings, and transmission::receive runs a pass and reports through the prompter. receiveFiles
 * is called directly to check repeated files, unreadable files, failed archive copies and name
 * clashes. Each file from the incoming folder is brought into the working folder, and only names
 * ending in .rcv, in any case, are stored. A stored file is copied into the archive and then
 * removed from the working folder. Each test builds a fresh fixture with its own data folder, and
 * cleanup checks that every queued prompter answer was used.
 */
#include "practice/WorkstationSettings.h"
#include "transmission/Receive.h"
#include "support/TestRegistry.h"
#include "ResponsesFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

using namespace kest;
using namespace kest::transmission;
using test::ResponsesFixture;

class ReceiveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ResponsesFixture> f;
    // Set by init from the settings, and set again by the test that makes the incoming folder the
    // working folder.
    ReceiveFolders folders;

    practice::Services &services() { return f->services->services; }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    QString dataFolder() const { return f->services->folder.path(); }

    // QVERIFY here returns only from this helper, so a failed open is recorded while the calling
    // test goes on.
    static void write(const QString &folder, const QString &name, const QByteArray &content)
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Files only, sorted by name, so list comparisons do not depend on directory order.
    static QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // One payment line with fee 4480. The claim number is written unpadded, so claim 1 appears as
    // "1".
    static QByteArray schedule(int claim, int charge)
    {
        return ResponsesFixture::interchange({ResponsesFixture::isp(QString::number(claim), 4480, charge)});
    }

private slots:
    // A fresh fixture per test, because tests leave files behind. The setting paths keep their
    // trailing slash, and the folders are read back after the settings are written.
    void init()
    {
        f = std::make_unique<ResponsesFixture>();
        auto &workstation = f->services->workstation;
        workstation.putLocalSetting(ReceiveFolderSetting, dataFolder() + QStringLiteral("/in/"), std::nullopt);
        workstation.putLocalSetting(ReceiveArchiveSetting, dataFolder() + QStringLiteral("/archive/"), std::nullopt);
        folders = receiveFolders(workstation);
    }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    // The working folder always comes from the data folder. An empty archive setting falls back to
    // edi/archive under it.
    void theFoldersComeFromTheSettingsAndTheDataFolder()
    {
        QCOMPARE(folders.incoming, dataFolder() + "/in/");
        QCOMPARE(folders.archive, dataFolder() + "/archive/");
        QCOMPARE(folders.working, dataFolder() + "/edi/rcv");
        f->services->workstation.putLocalSetting(ReceiveArchiveSetting, QString(), std::nullopt);
        QCOMPARE(receiveFolders(f->services->workstation).archive, dataFolder() + "/edi/archive");
    }

    // Claim 1's charge of 2570 leads to status 3, and claim 2's charge of 2000 leads to status 4.
    // notes.txt is copied into the working folder but never stored or archived. The archive copy
    // must match the received bytes.
    void receivedFilesInAnyCaseAreReadArchivedAndDeletedOthersStay()
    {
        f->addClaim({.number = 1});
        f->addClaim({.number = 2});
        write(folders.incoming, "A0DPB001.RCV", schedule(1, 2570));
        write(folders.incoming, "a0dpb002.rcv", schedule(2, 2000));
        write(folders.incoming, "notes.txt", schedule(2, 2570));

        transmission::receive(services());
        QCOMPARE(prompter().texts(), QStringList{"2 file(s) were successfully received"});
        QCOMPARE(prompter().shown().back().title, "Files received");
        QCOMPARE(f->statusOf(1), 3);
        QCOMPARE(f->statusOf(2), 4);
        QCOMPARE(filesIn(folders.incoming), QStringList{"notes.txt"});
        QCOMPARE(filesIn(folders.working), QStringList{"notes.txt"});
        QCOMPARE(filesIn(folders.archive), (QStringList{"A0DPB001.RCV", "a0dpb002.rcv"}));
        QFile archived(QDir(folders.archive).filePath("A0DPB001.RCV"));
        QVERIFY(archived.open(QIODevice::ReadOnly));
        QCOMPARE(archived.readAll(), schedule(1, 2570));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(DISTINCT `Filename`) FROM `Report`"), qint64(2));
    }

    void nothingToReceive()
    {
        transmission::receive(services());
        QCOMPARE(prompter().texts(), QStringList{"No files were received"});
        QCOMPARE(prompter().shown().back().title, "Files received");
    }

    // A second copy with the same name and content is neither counted nor reported as a problem,
    // and it does not create another Report row or a renamed archive file.
    void receivingTheSameFileAgainStoresItOnce()
    {
        f->addClaim({.number = 1});
        write(folders.incoming, "A0DPB001.rcv", schedule(1, 2570));
        QCOMPARE(receiveFiles(f->db(), folders, QDateTime::currentDateTime()).received, 1);
        // The transmission program brings the same file once more.
        write(folders.incoming, "A0DPB001.rcv", schedule(1, 2570));
        const auto again = receiveFiles(f->db(), folders, QDateTime::currentDateTime());
        QCOMPARE(again.received, 0);
        QVERIFY(again.problems.isEmpty());
        QCOMPARE(f->count(u"`Report`"), qint64(1));
        QVERIFY(filesIn(folders.working).isEmpty());
        QCOMPARE(filesIn(folders.archive), QStringList{"A0DPB001.rcv"});
    }

    // Files already in the working folder are read as well. One unreadable file does not stop the
    // rest, and the message names the folder using native separators.
    void aFileThatCannotBeReadStaysWithAMessageAndTheOthersGoOn()
    {
        f->addClaim({.number = 2});
        write(folders.working, "A0DPB001.rcv", "this is no interchange");
        write(folders.working, "A0DPB002.rcv", schedule(2, 2570));
        transmission::receive(services());
        const QString working = QDir::toNativeSeparators(folders.working);
        QCOMPARE(prompter().texts(),
                 (QStringList{"A0DPB001.rcv could not be read: it does not begin with an interchange header (UNB). "
                              "Nothing of it was stored; it was left in " + working + ".",
                              "1 file(s) were successfully received"}));
        QCOMPARE(filesIn(folders.working), QStringList{"A0DPB001.rcv"});
        QCOMPARE(f->statusOf(2), 3);
    }

    // A plain file named archive stops the archive folder from being made. The file is stored but
    // stays in the working folder. Once the blocking file is removed, the next pass archives it
    // without storing it again, so the count is 0 and there is still one Report row.
    void aFileWhoseArchiveCopyFailsIsKeptAndArchivedLaterNotStoredAgain()
    {
        f->addClaim({.number = 1});
        // A file where the archive folder should be: no copy can go there.
        write(dataFolder(), "archive", "in the way");
        write(folders.working, "A0DPB001.rcv", schedule(1, 2570));
        auto first = receiveFiles(f->db(), folders, QDateTime::currentDateTime());
        QCOMPARE(first.received, 1);
        QCOMPARE(first.problems.size(), 1);
        QVERIFY2(first.problems.front().startsWith("A0DPB001.rcv was stored but could not be copied to the archive"),
                 qPrintable(first.problems.front()));
        QCOMPARE(filesIn(folders.working), QStringList{"A0DPB001.rcv"});

        QVERIFY(QFile::remove(dataFolder() + "/archive"));
        const auto second = receiveFiles(f->db(), folders, QDateTime::currentDateTime());
        QCOMPARE(second.received, 0);
        QVERIFY(second.problems.isEmpty());
        QVERIFY(filesIn(folders.working).isEmpty());
        QCOMPARE(filesIn(folders.archive), QStringList{"A0DPB001.rcv"});
        QCOMPARE(f->count(u"`Report`"), qint64(1));
    }

    // Different content under an existing archive name is saved as 2-A0DPB001.rcv, and the older
    // file keeps its bytes.
    void anArchivedFileOfTheSameNameIsNeverOverwritten()
    {
        write(folders.archive, "A0DPB001.rcv", "an older file of that name");
        write(folders.working, "A0DPB001.rcv", schedule(1, 2570));
        QCOMPARE(receiveFiles(f->db(), folders, QDateTime::currentDateTime()).received, 1);
        QCOMPARE(filesIn(folders.archive), (QStringList{"2-A0DPB001.rcv", "A0DPB001.rcv"}));
        QFile older(QDir(folders.archive).filePath("A0DPB001.rcv"));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("an older file of that name"));
    }

    // The setting ends with a slash and the working path does not, yet the file is still received
    // and not left behind.
    void theIncomingFolderMayBeTheWorkingFolder()
    {
        f->services->workstation.putLocalSetting(ReceiveFolderSetting, dataFolder() + "/edi/rcv/", std::nullopt);
        folders = receiveFolders(f->services->workstation);
        write(folders.working, "A0DPB001.rcv", schedule(1, 2570));
        QCOMPARE(receiveFiles(f->db(), folders, QDateTime::currentDateTime()).received, 1);
        QVERIFY(filesIn(folders.working).isEmpty());
    }

private:
    db::Database &db() { return f->db(); }
};

KEST_TEST(ReceiveTest)
#include "ReceiveTest.moc"
