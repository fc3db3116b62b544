/*
 * Starts the crash-child program three times on one temporary folder: it creates a database,
 * writes a row and then kills itself, and finally reads the folder back. The row written before
 * the kill must be printed, which shows that the embedded database keeps committed work through a
 * crash. The test is skipped when the tests run against a server.
 */
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class EmbeddedRecoveryTest : public QObject {
    Q_OBJECT
private slots:
    void committedWorkSurvivesAKilledProgram()
    {
        if (kest::test::TestDatabase::onServer())
            QSKIP("the server recovers on its own; this is the embedded database's");
        QTemporaryDir folder;
        QProcess creator;
        creator.start(QStringLiteral(KEST_CRASH_CHILD), {QStringLiteral("create"), folder.path()});
        QVERIFY(creator.waitForFinished(30000));
        QCOMPARE(creator.exitCode(), 0);

        QProcess writer;
        writer.start(QStringLiteral(KEST_CRASH_CHILD), {QStringLiteral("write"), folder.path()});
        QVERIFY(writer.waitForFinished(30000));
        // CrashExit shows that the writer died by its signal rather than returning normally.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        QProcess reader;
        reader.start(QStringLiteral(KEST_CRASH_CHILD), {QStringLiteral("read"), folder.path()});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        // trimmed drops the newline that printf writes after the surname.
        QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray("O'Neil"));
    }
};
KEST_TEST(EmbeddedRecoveryTest)

#include "EmbeddedRecoveryTest.moc"
