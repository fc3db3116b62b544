/*
 * Starts the real workstation program and the admin tool as child processes, each pointed at a
 * temporary data folder. The tests check what the processes leave on disk, what they write to the
 * diagnostic log and how the program ends when terminated. waitFor polls for up to 30 s while
 * processing events. endSession demands a normal exit with code 0 within 5 s. Every test is
 * skipped when the test database is on a server.
 */
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// The workstation program itself, on a data folder of its own, with its
// message boxes on the offscreen screen where nobody answers them.
class KestProgramTest : public QObject {
    Q_OBJECT

    static QProcessEnvironment environmentFor(const QString &folder)
    {
        // The child inherits the whole system environment; only the data folder and the platform
        // plugin are overridden.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KEST_DATA"), folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return environment;
    }
    static QString fileText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static bool waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < 30000)
            QTest::qWait(50);
        // The condition is checked once more after the loop, so a state reached during the last
        // wait still counts as success.
        return condition();
    }
    // Asks the program to end as a session that ends does; it must be gone
    // within a few seconds, having ended in order.
    static void endSession(QProcess &kest)
    {
        QElapsedTimer ending;
        ending.start();
        kest.terminate();
        // Waiting up to 10 s lets a slow ending finish, so the next check can report its duration
        // instead of a bare timeout.
        QVERIFY(kest.waitForFinished(10000));
        QVERIFY2(ending.elapsed() < 5000, qPrintable(QStringLiteral("took %1 ms to end").arg(ending.elapsed())));
        QCOMPARE(kest.exitStatus(), QProcess::NormalExit);
        QCOMPARE(kest.exitCode(), 0);
    }

private slots:
    void init()
    {
        if (kest::test::TestDatabase::onServer())
            QSKIP("the program runs on its own embedded database");
    }

    void withoutSettingsItAsksForARelinkAndMakesNothing()
    {
        QTemporaryDir folder;
        QProcess kest;
        kest.setProcessEnvironment(environmentFor(folder.path()));
        kest.start(QStringLiteral(KEST_PROGRAM), {});
        const QString log = folder.filePath(QStringLiteral("diagnostic.log"));
        // The program keeps running after logging this, so endSession has to end it.
        QVERIFY(waitFor([&] { return fileText(log).contains(QLatin1String("stopped: no workstation settings file")); }));
        endSession(kest);
        // Only the log exists afterwards: no settings file, lock or database was created.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("diagnostic.log")});
    }

    void initMakesNoPracticeWhereTheLinkCannotBeRead()
    {
        QTemporaryDir folder;
        QFile settings(folder.filePath(QStringLiteral("kestsysconfig.json")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // The JSON string and array are never closed, so the settings cannot be parsed.
        settings.write("[{\"Item\": \"ServerDB\", \"textvalue\": \"surgery-se");
        settings.close();
        QProcess admin;
        admin.setProcessEnvironment(environmentFor(folder.path()));
        admin.start(QStringLiteral(KEST_ADMIN), {QStringLiteral("init")});
        QVERIFY(admin.waitForFinished(30000));
        QCOMPARE(admin.exitCode(), 1);
        QVERIFY(admin.readAllStandardError().contains("cannot be read"));
        // A failed init leaves the folder holding only the unreadable settings file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("kestsysconfig.json")});
    }

    void aSessionEndingWithAQuestionOpenEndsTheProgramInOrder()
    {
        QTemporaryDir folder;
        QProcess admin;
        admin.setProcessEnvironment(environmentFor(folder.path()));
        admin.start(QStringLiteral(KEST_ADMIN), {QStringLiteral("init")});
        // A first init builds the practice's database and may take up to two minutes.
        QVERIFY(admin.waitForFinished(120000));
        QCOMPARE(admin.exitCode(), 0);

        // A practice without fees: the program asks whether to install them, and nobody answers.
        QProcess kest;
        kest.setProcessEnvironment(environmentFor(folder.path()));
        kest.start(QStringLiteral(KEST_PROGRAM), {});
        // The lock file marks a running program. The further second gives it time to put the fees
        // question before the session is ended.
        QVERIFY(waitFor([&] { return QFile::exists(folder.filePath(QStringLiteral("kest-program.lock"))); }));
        QTest::qWait(1000);
        endSession(kest);
        const QString log = fileText(folder.filePath(QStringLiteral("diagnostic.log")));
        // The log must show SIGTERM handled as a session end, with the open question answered No
        // rather than left waiting.
        QVERIFY2(log.contains(QLatin1String("session end\tSIGTERM: ending without waiting for any answer")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("answered No: New Fees found. Do you wish to install them now?")), qPrintable(log));
    }
};
KEST_TEST(KestProgramTest)

#include "KestProgramTest.moc"
