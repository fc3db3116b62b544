/*
 * Exercises WorkstationSettings against a JSON file in a fresh temporary folder for each test. The
 * constructor gets a clock function that always returns the same moment, so creation stamps
 * compare exactly. Each test writes items with putLocalSetting and then checks what it reads back:
 * texts, numbers, row counts, the file's state and its raw bytes. Some tests also check side
 * effects: a copy of the file in a program folder, or a program start that FakeDesktop records
 * instead of running.
 */
#include "practice/WorkstationSettings.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kest::practice::WorkstationSettings;

class WorkstationSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The settings file inside this test's own temporary folder, which init recreates before every
    // test function.
    QString path() const { return m_dir->filePath(QStringLiteral("kestsysconfig.json")); }
    // Raw bytes of the settings file, empty when it is absent or cannot be opened; used to prove
    // that a read left the file untouched.
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Passed as a function rather than a value, so the settings ask for the time whenever they
    // stamp a row; the constant result lets dateCreated be compared exactly.
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 4), QTime(10, 0)); }

private slots:
    // init runs before each test function, so every test starts with a new empty folder and no
    // settings file; the previous folder is removed when its QTemporaryDir is replaced.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void absentItemReadsEmptyAndChangesNothing()
    {
        WorkstationSettings settings(path(), fixedNow);
        // A first write gives the file real content, so the byte comparison below means something.
        QVERIFY(settings.putLocalSetting(QStringLiteral("Region"), QStringLiteral("6"), 0));
        const QByteArray before = fileBytes();
        QCOMPARE(settings.getLocalText(QStringLiteral("ImgRoot")), QString());
        // For a missing item the number read falls back to the caller's second argument, here 5.
        QCOMPARE(settings.getLocalNumber(QStringLiteral("ImgRoot"), 5), qint64(5));
        QVERIFY(!settings.hasItem(QStringLiteral("ImgRoot")));
        // Reading a missing item must neither add a row nor rewrite the file.
        QCOMPARE(fileBytes(), before);
    }

    void writingAddsOneRowAndKeepsTheOthers()
    {
        WorkstationSettings settings(path(), fixedNow);
        settings.putLocalSetting(QStringLiteral("Region"), QStringLiteral("6"), 0);
        settings.putLocalSetting(QStringLiteral("UserName"), QStringLiteral("reception"), 3);
        // Item names match regardless of case, so this overwrites the UserName row instead of
        // adding a third, leaving two rows.
        settings.putLocalSetting(QStringLiteral("username"), QStringLiteral("dentist"), 5); // same item, any case
        const auto rows = settings.rows();
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(settings.getLocalText(QStringLiteral("Region")), QStringLiteral("6"));
        QCOMPARE(settings.getLocalText(QStringLiteral("UserName")), QStringLiteral("dentist"));
        // The number is stored with the row apart from its text, so the later write's 5 replaces
        // the earlier 3.
        QCOMPARE(settings.getLocalNumber(QStringLiteral("UserName"), 0), qint64(5));
        // Rows are stamped with the injected clock's time when written.
        QCOMPARE(rows[1].dateCreated, fixedNow());
        // Deleting by name removes that one row, leaving only Region.
        QVERIFY(settings.deleteLocalSetting(QStringLiteral("UserName")));
        QCOMPARE(settings.rows().size(), size_t(1));
    }

    void nullNumberGivesTheCallersDefault()
    {
        WorkstationSettings settings(path(), fixedNow);
        // std::nullopt stores the text with no number, so the read below falls back to the
        // caller's default, 1.
        settings.putLocalSetting(QStringLiteral("Perio"), QStringLiteral("/opt/perio"), std::nullopt);
        QCOMPARE(settings.getLocalNumber(QStringLiteral("Perio"), 1), qint64(1));
    }

    void brokenFileReadsAsDefaultsAndIsKeptAside()
    {
        {
            // The unparsable bytes are written before the settings object opens the file.
            QFile f(path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{ this is not json");
        }
        WorkstationSettings settings(path(), fixedNow);
        // A broken file is reported as Unreadable, yet every read behaves as if it were empty.
        QCOMPARE(settings.fileState(), WorkstationSettings::FileState::Unreadable);
        QCOMPARE(settings.getLocalText(QStringLiteral("Version")), QString());
        // The first write replaces the broken file with a readable one and keeps the old bytes
        // under a name with a broken- suffix.
        QVERIFY(settings.putLocalSetting(QStringLiteral("Version"), QStringLiteral("5.60"), 0));
        QCOMPARE(settings.fileState(), WorkstationSettings::FileState::Readable);
        // The part after broken- is not fixed, so the test matches it by pattern and expects
        // exactly one such file, holding the original bytes.
        const QStringList kept = QDir(m_dir->path()).entryList({QStringLiteral("kestsysconfig.json.broken-*")});
        QCOMPARE(kept.size(), 1);
        QFile broken(m_dir->filePath(kept.first()));
        QVERIFY(broken.open(QIODevice::ReadOnly));
        QCOMPARE(broken.readAll(), QByteArray("{ this is not json"));
    }

    // Region is the number the text starts with: leading spaces are skipped and reading stops at
    // the first non-digit, so " 4 (FP17B)" gives 4 and "1.0" gives 1; text that starts without a
    // digit gives 0.
    void regionIsTheNumberItsTextBeginsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("region");
        QTest::newRow("plain") << "6" << 6;
        QTest::newRow("with a decimal point") << "1.0" << 1;
        QTest::newRow("spaces and words after") << " 4 (FP17B)" << 4;
        QTest::newRow("not a number") << "Wales" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void regionIsTheNumberItsTextBeginsWith()
    {
        QFETCH(QString, text);
        QFETCH(int, region);
        WorkstationSettings settings(path(), fixedNow);
        // Before any Region item is written, region() is 0.
        QCOMPARE(settings.region(), 0);
        QVERIFY(settings.putLocalSetting(QStringLiteral("Region"), text, 0));
        QCOMPARE(settings.region(), region);
    }

    void accessInternetIsCreatedOnceWithACopyInTheProgramFolder()
    {
        WorkstationSettings settings(path(), fixedNow);
        QTemporaryDir programFolder;
        // Root names the program folder, where accessInternet places a copy of the settings file.
        settings.putLocalSetting(QStringLiteral("Root"), programFolder.path(), 0);
        // With no accessInternet item, the first call creates one with the number 1 and also
        // writes kestsysconfig.json into the Root folder.
        QCOMPARE(settings.accessInternet(), qint64(1));
        QCOMPARE(settings.getLocalNumber(QStringLiteral("accessInternet"), 0), qint64(1));
        QVERIFY(QFile::exists(programFolder.filePath(QStringLiteral("kestsysconfig.json"))));
        // An existing item, even one with empty text and the number 0, is returned as it is
        // instead of being created again.
        settings.putLocalSetting(QStringLiteral("accessInternet"), QString(), 0);
        QCOMPARE(settings.accessInternet(), qint64(0));
    }

    void runLocalProgramStartsOnlyWhatIsSet()
    {
        WorkstationSettings settings(path(), fixedNow);
        kest::test::FakeDesktop desktop;
        // An item that is not set starts nothing, and the call returns false.
        QVERIFY(!settings.runLocalProgram(QStringLiteral("Perio"), QStringLiteral("1"), desktop));
        settings.putLocalSetting(QStringLiteral("Perio"), QStringLiteral("/opt/kest/perio"), 0);
        QVERIFY(settings.runLocalProgram(QStringLiteral("Perio"), QStringLiteral("1234 0"), desktop));
        // The item's text is the program to start, and the parameters pass through unchanged;
        // FakeDesktop records each start instead of running it.
        QCOMPARE(desktop.started.size(), size_t(1));
        QCOMPARE(desktop.started[0].program, QStringLiteral("/opt/kest/perio"));
        QCOMPARE(desktop.started[0].parameters, QStringLiteral("1234 0"));
    }
};
KEST_TEST(WorkstationSettingsTest)

#include "WorkstationSettingsTest.moc"
