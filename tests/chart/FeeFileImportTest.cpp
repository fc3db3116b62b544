/*
 * Drives importFeeYear with CSV files written into a temporary folder and checks what lands in the
 * database: the FeeScales<year> table, the import result and the theFeesVersion setting. All tests
 * share one database, and initTestCase installs 2024 from GoodFile so the bad-file cases can show
 * that year still holds its three rows afterwards. Qt runs the slots in declaration order, and the
 * version setting relies on it: the first install finds no version row, and aNewerVersionStays,
 * which pins the version at 2030, comes last.
 */
#include "chart/FeeFileImport.h"
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "db/Schema.h"
#include "practice/PracticeSettings.h"
#include "practice/Regions.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "FeeFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::pounds;
using kest::test::TestDatabase;

namespace {

// Three fee rows that exercise the reader: a leading UTF-8 byte-order mark, CRLF line ends, a
// blank line that must not count as a row, a quoted amount, a comma inside quotes, doubled quotes
// and a line break inside one quoted field, both date forms (2025-04-01 and 01/04/2025 both read
// as 1 April 2025), and RPA given as empty, no and yes.
const QByteArray GoodFile =
    "\xEF\xBB\xBF"
    "Type,Code,Dentist Fee,Patient Charges,ScaleCode,Cat Code,ShortCode,RPA,Instruction Text,Date\r\n"
    "0,0101,1,27.90,NHS+B+1,A,Examination,,,2025-04-01\r\n"
    "\r\n"
    "1,PXR,15,\"15.00\",CB>00<04,B,\"Radiograph, periapical\",no,\"Say \"\"cheese\"\"\n"
    "and keep still\",01/04/2025\r\n"
    "1,PXR,12,12,CB>03,B,\"Radiograph, periapical\",yes,,\r\n";

} // namespace

class FeeFileImportTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // Every file is written here under reused names such as fees.csv and bad.csv; each write
    // truncates, so a test reads only its own content.
    QTemporaryDir m_folder;
    db::Database &db() { return m_test->db(); }

    // Returns the full path, and error lines start with that path; a short or failed write aborts
    // the whole run with qFatal rather than letting a test import half a file.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The table name is pasted into the SQL, so it is only ever given fixed literal names.
    qint64 rowsOf(const char *table)
    {
        return db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }

private slots:
    // One database: each test installs a year of its own. The bad files would replace 2024.
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>();
        // The result is not checked here: the bad-file tests import into 2024 later and require
        // these three rows to survive.
        importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2024, false);
        // Deletes any version row, so the 2025 install in installsEveryColumnInFileOrder, the next
        // slot to run, has to create it; that test then expects text 2025 and number 1.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'");
    }
    void cleanupTestCase() { m_test.reset(); }

    void installsEveryColumnInFileOrder()
    {
        const FeeImportResult result = importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2025, false);
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.join('\n')));
        QCOMPARE(result.table, QStringLiteral("FeeScales2025"));
        // The blank line in GoodFile is skipped, so three rows are reported, not four.
        QCOMPARE(result.rows, 3);
        const db::ResultSet rows = db().query(u"SELECT * FROM FeeScales2025 ORDER BY id");
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.row(0).text(u"Code"), QStringLiteral("0101"));
        QCOMPARE(rows.row(0).money(u"Patient Charges"), pounds("27.90"));
        // Enable is absent from GoodFile, yet the installed row holds -1.
        QCOMPARE(rows.row(0).integer(u"Enable"), qint64(-1));
        // An empty RPA reads as 0; the third row's yes reads as -1 further down.
        QCOMPARE(rows.row(0).integer(u"RPA"), qint64(0));
        QCOMPARE(rows.row(0).date(u"Date"), QDate(2025, 4, 1));
        QVERIFY(!rows.row(0).isNull(u"theDateCreated"));
        QCOMPARE(rows.row(1).text(u"ShortCode"), QStringLiteral("Radiograph, periapical"));
        // Each doubled quote became one quote, and the line break inside the quoted field was
        // kept.
        QCOMPARE(rows.row(1).text(u"Instruction Text"), QStringLiteral("Say \"cheese\"\nand keep still"));
        QCOMPARE(rows.row(1).date(u"Date"), QDate(2025, 4, 1));
        // DentistMax is not in the file; either null or zero passes.
        QVERIFY(rows.row(1).isNull(u"DentistMax") || rows.row(1).money(u"DentistMax").isZero());
        QCOMPARE(rows.row(2).integer(u"RPA"), qint64(-1));
        QCOMPARE(result.feesVersion, QStringLiteral("2025"));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("theFeesVersion")), QStringLiteral("2025"));
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("theFeesVersion")), qint64(1));
    }

    void theInstalledYearPricesCourses()
    {
        importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2025, true);
        test::TestServices services(db());
        services.workstation.putLocalSetting(QStringLiteral("Region"), QString::number(practice::region::Wales), 0);
        // With a year table found, no not-installed notice reaches the prompter, which the last
        // check confirms.
        QVERIFY(loadFeeScale(services.services, 2025, 1).fromYearTable);
        // Five radiographs: 5 is outside CB>00<04 but above 03, so the CB>03 row prices them at
        // 12.
        QCOMPARE(bandedFeeFor(db(), QStringLiteral("PXR"), 5, FeeSide::Patient), pounds("12"));
        QVERIFY(services.prompter.shown().empty());
    }

    void aNewFileReplacesTheYearWhole()
    {
        importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2026, false);
        const FeeImportResult again = importFeeYear(
            db(), write(QStringLiteral("fees2.csv"), "Code,Type,Patient Charges\n0101,0,28.10\n"), 2026, false);
        QVERIFY(again.errors.isEmpty());
        // One row, not four: the earlier 2026 rows are replaced, not merged with the new ones.
        QCOMPARE(rowsOf("FeeScales2026"), qint64(1));
        // Read back in the database's text form with four decimals, so 28.10 shows as 28.1000.
        QCOMPARE(db().scalar(u"SELECT `patient Charges` FROM FeeScales2026"), QStringLiteral("28.1000"));
        // No staging table ending in _new or _old may be left behind after a successful swap.
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("FeeScales2026_new")));
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("FeeScales2026_old")));
    }

    void badFilesInstallNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // Each message starts with the file name and line; badFilesInstallNothing puts the folder
        // path in front before matching.
        QTest::newRow("unknown column") << QByteArray("Code,Type,Dentist Fees\n0101,0,1\n")
                                        << "bad.csv:1: \"Dentist Fees\": unknown column (column 3 of the header)";
        // Header names match without regard to case, so code repeats Code.
        QTest::newRow("column named twice") << QByteArray("Code,Type,code\n0101,0,0101\n")
                                            << "bad.csv:1: \"code\": named twice in the header";
        QTest::newRow("no code column") << QByteArray("Type,Dentist Fee\n0,1\n")
                                        << "bad.csv:1: \"Code\": required column missing";
        QTest::newRow("bad money") << QByteArray("Code,Type,Dentist Fee\n0101,0,1\n0111,0,12.3.4\n")
                                   << "bad.csv:3: \"Dentist Fee\": \"12.3.4\" is not an amount of money (like 26.80)";
        // GoodFile's 27.90 is accepted, but five decimals are refused.
        QTest::newRow("too many decimals") << QByteArray("Code,Type,PatientMax\n0101,0,1.23456\n")
                                           << "bad.csv:2: \"PatientMax\": \"1.23456\" is not an amount of money (like 26.80)";
        QTest::newRow("bad category") << QByteArray("Code,Type,Cat Code\n0101,0,AB\n")
                                      << "bad.csv:2: \"Cat Code\": \"AB\" is not a category (one letter)";
        QTest::newRow("bad list type") << QByteArray("Code,Type\n0101,NHS\n")
                                       << "bad.csv:2: \"Type\": \"NHS\" is not a list number (0 NHS, 1 private, 99 every "
                                          "list, or a contract)";
        // A code of a single space counts as empty.
        QTest::newRow("empty code") << QByteArray("Code,Type\n ,0\n") << "bad.csv:2: \"Code\": the code is empty";
        // 51 characters, one over the limit the message names.
        QTest::newRow("long code") << QByteArray("Code,Type\n" + QByteArray(51, 'X') + ",0\n")
                                   << "bad.csv:2: \"Code\": longer than 50 characters";
        QTest::newRow("bad flag") << QByteArray("Code,Type,RPA\n0101,0,maybe\n")
                                  << "bad.csv:2: \"RPA\": \"maybe\" is not a yes/no value (-1, 1, 0, yes, no)";
        QTest::newRow("bad date") << QByteArray("Code,Type,Date\n0101,0,2025-02-30\n")
                                  << "bad.csv:2: \"Date\": \"2025-02-30\" is not a date (yyyy-mm-dd or dd/mm/yyyy)";
        QTest::newRow("short line") << QByteArray("Code,Type,ShortCode\n\"a\nb\",0,x\n0102,0\n")
                                    << "bad.csv:4: 2 fields where the header has 3";
        QTest::newRow("quote left open") << QByteArray("Code,Type,ShortCode\n0101,0,\"Exam\n")
                                         << "bad.csv:2: a quoted field is not closed";
        // With no data rows, the error points at the header line.
        QTest::newRow("header only") << QByteArray("Code,Type\n") << "bad.csv:1: the file has no fee rows";
        QTest::newRow("not UTF-8") << QByteArray("Code,Type,ShortCode\n0101,0,caf\xE9\n")
                                   << "bad.csv:1: the file is not UTF-8 text";
    }
    void badFilesInstallNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString path = write(QStringLiteral("bad.csv"), content);
        // Every case imports into 2024, so an install that slipped through would show up as a
        // changed row count.
        const FeeImportResult result = importFeeYear(db(), path, 2024, false);
        // The expected message only has to be among the errors, with the folder path in front.
        QVERIFY2(result.errors.contains(m_folder.filePath(error)), qPrintable(result.errors.join('\n')));
        // Still GoodFile's three rows from initTestCase.
        QCOMPARE(rowsOf("FeeScales2024"), qint64(3));
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("FeeScales2024_new")));
    }

    void everyBadRowIsReported()
    {
        const QString versionBefore = practice::getGlobalText(db(), QStringLiteral("theFeesVersion"));
        const FeeImportResult result = importFeeYear(
            db(), write(QStringLiteral("bad.csv"), "Code,Type,Dentist Fee,Cat Code\n0101,0,x,A\n0111,0,1,A\n0121,0,1,99\n"),
            2027, false);
        // Both bad rows are reported, in file order, instead of stopping at the first.
        QCOMPARE(result.errors.size(), 2);
        QVERIFY(result.errors.at(0).contains(QStringLiteral("bad.csv:2: \"Dentist Fee\"")));
        QVERIFY(result.errors.at(1).contains(QStringLiteral("bad.csv:4: \"Cat Code\"")));
        // A year that did not exist is not created from a partly bad file, and the version setting
        // is left alone.
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("FeeScales2027")));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("theFeesVersion")), versionBefore);
    }

    void aFailureWhileInstallingLeavesTheOldYear()
    {
        importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2028, false);
        // A view where the old year would be parked makes the swap fail part-way.
        db().exec(u"CREATE VIEW FeeScales2028_old AS SELECT 1 AS x");
        const FeeImportResult result = importFeeYear(
            db(), write(QStringLiteral("next.csv"), "Code,Type,Patient Charges\n0101,0,99\n"), 2028, false);
        // The failed swap yields exactly one error, saying the old table is unchanged.
        QCOMPARE(result.errors.size(), 1);
        QVERIFY(result.errors.front().contains(QStringLiteral("not installed, the FeeScales2028 fees are unchanged")));
        // The old three rows survive, and the staging table is gone.
        QCOMPARE(rowsOf("FeeScales2028"), qint64(3));
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("FeeScales2028_new")));
    }

    void yearMustHaveFourDigits()
    {
        // 25 is refused with this single exact message.
        const FeeImportResult result = importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 25, false);
        QCOMPARE(result.errors, QStringList{QStringLiteral("25 is not a fee year (four digits, like 2025)")});
        // A file that does not exist gives at least one error; its wording is not checked.
        QVERIFY(!importFeeYear(db(), m_folder.filePath(QStringLiteral("missing.csv")), 2025, false).errors.isEmpty());
    }

    void aNewerVersionStays()
    {
        // Pins the version text at 2030, above the year imported next.
        db().exec(u"UPDATE tblGlobalSysConfig SET TextValue = '2030' WHERE Item = 'theFeesVersion'");
        // Importing 2029 reports the version that stays, 2030, not the imported year.
        QCOMPARE(importFeeYear(db(), write(QStringLiteral("fees.csv"), GoodFile), 2029, false).feesVersion,
                 QStringLiteral("2030"));
        // The import must not add a second version row.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig WHERE Item = 'theFeesVersion'"), qint64(1));
    }
};

KEST_TEST(FeeFileImportTest)
#include "FeeFileImportTest.moc"
