/*
 * Tests how practice::connectionOptions turns a workstation's settings into database options. With
 * no link it gives the embedded database; after linkServer it gives the server fields, with the
 * password kept outside the settings file. When the suite runs on a real server, linkServer,
 * openPracticeDatabase and describeServer are also tested end to end.
 */
#include "practice/DataFolder.h"
#include "practice/PracticeConnection.h"
#include "practice/WorkstationSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;

class PracticeConnectionTest : public QObject {
    Q_OBJECT
private slots:
    // A fresh folder with no link selects Embedded, with its data folder under that folder.
    void unlinkedWorkstationUsesTheEmbeddedDatabase()
    {
        QTemporaryDir folder;
        practice::WorkstationSettings settings(practice::workstationSettingsPath(folder.path()));
        const db::ConnectionOptions options = practice::connectionOptions(settings, folder.path());
        QCOMPARE(options.mode, db::ConnectionOptions::Mode::Embedded);
        QCOMPARE(options.dataDir, practice::embeddedDatabaseFolder(folder.path()));
    }

    void serverLinkIsReadBackAndItsPasswordKeptPrivately()
    {
        QTemporaryDir folder;
        practice::WorkstationSettings settings(practice::workstationSettingsPath(folder.path()));
        practice::ServerLink link;
        link.host = QStringLiteral("surgery-server");
        link.port = 3307;
        link.database = QStringLiteral("practice");
        link.user = QStringLiteral("kest");
        // Both quote characters are in the password so storing and reading it back must keep them
        // intact.
        link.password = QStringLiteral("s3cret'\"");
        link.tls = true;
        QVERIFY(practice::linkServer(settings, folder.path(), link));

        const db::ConnectionOptions options = practice::connectionOptions(settings, folder.path());
        QCOMPARE(options.mode, db::ConnectionOptions::Mode::Server);
        QCOMPARE(options.host, link.host);
        QCOMPARE(options.port, 3307u);
        QCOMPARE(options.database, link.database);
        QCOMPARE(options.user, link.user);
        QCOMPARE(options.password, link.password);
        QVERIFY(options.tls);
        // The password is in its own file that only this user can read, never in the settings file.
        QFile settingsFile(settings.path());
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        // The settings file must not contain the password text.
        QVERIFY(!settingsFile.readAll().contains("s3cret"));
        // 0x0077 masks Qt's group and other permission bits; none may be set on the password file.
        QCOMPARE(QFile::permissions(practice::serverPasswordPath(folder.path())) & 0x0077, QFileDevice::Permissions());
    }

    // Links through the test server's socket to this test's database, opens it and finds the PatNo
    // row.
    void serverLinkReachesTheTestServer()
    {
        if (!test::TestDatabase::onServer())
            QSKIP("runs in the server suite");
        test::TestDatabase practice;
        QTemporaryDir folder;
        practice::WorkstationSettings settings(practice::workstationSettingsPath(folder.path()));
        const db::ConnectionOptions server = test::TestDatabase::baseOptions();
        practice::ServerLink link;
        link.host = QStringLiteral("localhost");
        link.socket = server.socket;
        link.database = practice.name();
        link.user = server.user;
        link.password = server.password;
        QVERIFY(practice::linkServer(settings, folder.path(), link));
        auto db = practice::openPracticeDatabase(settings, folder.path());
        QVERIFY(!db->isEmbedded());
        QCOMPARE(db->scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig WHERE Item = 'PatNo'"), qint64(1));

        // What kest-admin link reports: the server, its case setting, whether the practice is there yet.
        practice::ServerFacts facts = practice::describeServer(settings, folder.path());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+")).match(facts.version).hasMatch(),
                 qPrintable(facts.version));
        // The reported case setting must match what the suite announces in
        // KEST_TEST_LOWER_CASE_TABLE_NAMES.
        QCOMPARE(facts.lowerCaseTableNames, qEnvironmentVariableIntValue("KEST_TEST_LOWER_CASE_TABLE_NAMES"));
        QVERIFY(facts.databaseExists);
        // Relinking to a database that was never created must report it as absent.
        link.database = QStringLiteral("kest_not_made_yet");
        QVERIFY(practice::linkServer(settings, folder.path(), link));
        facts = practice::describeServer(settings, folder.path());
        QVERIFY(!facts.databaseExists);
    }
};
KEST_TEST(PracticeConnectionTest)

#include "PracticeConnectionTest.moc"
