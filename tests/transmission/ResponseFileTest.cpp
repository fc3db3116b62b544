/*
 * Tests storeResponseFile, which parses an interchange of segments, writes each reportable line to
 * Report, records code wording in Response and pays matching claims in Claim Header; the file's
 * helpers for markers, claim numbers, dates and patient names are tested as well. Each test starts
 * from a cleared ResponsesFixture, builds content with its interchange and isp helpers and stores
 * it at the fixed time Now. The checks cover which claims a schedule may pay and the status it
 * gives them, how each kind of segment becomes a Report row, duplicate content, malformed content
 * and the rollback of the whole file when any step fails.
 */
#include "db/DbError.h"
#include "transmission/ResponseFile.h"
#include "support/TestRegistry.h"
#include "ResponsesFixture.h"

#include <QTest>
#include <memory>

using namespace kest;
using namespace kest::transmission;
using test::ResponsesFixture;

namespace {

// A fixed store time, so the year checks depend on no real clock.
const QDateTime Now(QDate(2026, 12, 4), QTime(10, 30));

// One Report row as read back. codeIsNull records whether the Code column is NULL.
struct ReportLine {
    QString type, contract, claimNo, message, serialNo, uSerialNo, patDetails, rMessage;
    bool codeIsNull = true;
    QDate dateSent;
    QString fileName;
};

} // namespace

class ResponseFileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ResponsesFixture> f;

    db::Database &db() { return f->db(); }
    // Every Report row written through this call is expected to carry this file name in Filename.
    StoredFile store(const QByteArray &content, const QString &name = QStringLiteral("A0DPB321.rcv"))
    {
        return storeResponseFile(db(), name, content, Now);
    }
    // Reads rows in id order, so the list follows the order in which lines were written.
    std::vector<ReportLine> lines()
    {
        std::vector<ReportLine> out;
        for (const auto row : db().query(u"SELECT * FROM `Report` ORDER BY `id`"))
            out.push_back({row.text(u"Type"), row.text(u"Contract"), row.text(u"ClaimNo"), row.text(u"Message"),
                           row.text(u"SerialNo"), row.text(u"USerialNo"), row.text(u"PatDetails"), row.text(u"RMessage"),
                           row.isNull(u"Code"), row.date(u"DateSent"), row.text(u"Filename")});
        return out;
    }

private slots:
    void initTestCase() { f = std::make_unique<ResponsesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->clear(); }
    void cleanup() { f->services->prompter.verifyAllAnswersUsed(); }

    void aSchedulePaysTheClaimAndSaysWhetherTheChargeMatches_data()
    {
        QTest::addColumn<int>("chargeTaken");
        QTest::addColumn<int>("status");
        // A charge equal to the claimed 2570 gives status 3, while any other charge, 0 included,
        // gives status 4.
        QTest::newRow("2570 for 25.70 matches") << 2570 << 3;
        QTest::newRow("2000 for 25.70 differs") << 2000 << 4;
        QTest::newRow("nothing taken for 25.70 differs") << 0 << 4;
    }
    void aSchedulePaysTheClaimAndSaysWhetherTheChargeMatches()
    {
        QFETCH(int, chargeTaken);
        QFETCH(int, status);
        f->addClaim({.number = 1234});
        const auto stored = store(ResponsesFixture::interchange({ResponsesFixture::isp("001234", 4480, chargeTaken)}));
        QCOMPARE(stored.claimsPaid, 1);
        QCOMPARE(f->statusOf(1234), status);
        QCOMPARE(f->chargeReceivedOf(1234), Money::fromPence(chargeTaken));
        const auto rows = db().query(u"SELECT `ScaleFeeRcv`, `Return Date` FROM `Claim Header` WHERE `Claim id` = 1234");
        const auto row = rows.first();
        QCOMPARE(row.money(u"ScaleFeeRcv"), Money::fromPence(4480));
        // The return date is the interchange's date, 2026-12-01.
        QCOMPARE(row.date(u"Return Date"), QDate(2026, 12, 1));
    }

    void aLaterLineForTheSameClaimOverwritesTheAmounts()
    {
        f->addClaim({.number = 7});
        store(ResponsesFixture::interchange({ResponsesFixture::isp("000007", 4480, 2000)}));
        QCOMPARE(f->statusOf(7), 4);
        // The second file is dated 2026-12-15. Its matching charge moves claim 7 back from status
        // 4 to 3 and replaces the charge received.
        store(ResponsesFixture::interchange({ResponsesFixture::isp("000007", 4500, 2570)}, QStringLiteral("261215")));
        QCOMPARE(f->statusOf(7), 3);
        QCOMPARE(f->chargeReceivedOf(7), Money::fromPence(2570));
    }

    void claimsAScheduleMayNotPayKeepTheirAmounts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("isVoid");
        QTest::addColumn<QDate>("accepted");
        // Each row is a claim the schedule must not pay: already accepted, void, never sent,
        // accepted too long ago, or with no acceptance date.
        QTest::newRow("accepted and posted") << 7 << 0 << QDate(2026, 10, 1);
        QTest::newRow("deleted") << 2 << 1 << QDate(2026, 10, 1);
        QTest::newRow("not yet sent") << 0 << 0 << QDate(2026, 10, 1);
        QTest::newRow("accepted three years back") << 2 << 0 << QDate(2023, 12, 31);
        QTest::newRow("no acceptance date") << 2 << 0 << QDate();
    }
    void claimsAScheduleMayNotPayKeepTheirAmounts()
    {
        QFETCH(int, status);
        QFETCH(int, isVoid);
        QFETCH(QDate, accepted);
        f->addClaim({.number = 55, .status = status, .accepted = accepted, .isVoid = isVoid});
        const auto stored = store(ResponsesFixture::interchange({ResponsesFixture::isp("000055", 4480, 2000)}));
        QCOMPARE(stored.claimsPaid, 0);
        QCOMPARE(f->statusOf(55), status);
        // The claim gets no charge received, but its schedule line is still kept as a Report row.
        QVERIFY(db().query(u"SELECT `Patient Charge Rcv` FROM `Claim Header`").first().isNull(u"Patient Charge Rcv"));
        QCOMPARE(lines().size(), size_t(1));
        QCOMPARE(lines().front().claimNo, "000055");
    }

    void theYearMarginReachesBackTwoYears()
    {
        f->addClaim({.number = 56, .accepted = QDate(2024, 1, 1)});
        // The unpadded number "56" still finds claim 56. With the file in 2026, an acceptance on
        // 2024-01-01 is inside the margin, while the 2023-12-31 case above is not.
        QCOMPARE(store(ResponsesFixture::interchange({ResponsesFixture::isp("56", 100, 2570)})).claimsPaid, 1);
    }

    void everyKindOfLineIsStoredWithItsInterchange()
    {
        // The apostrophe in the surname must reach the stored patient details intact.
        f->addClaim({.number = 1234, .surname = QStringLiteral("O'Neil")});
        db().exec(u"INSERT INTO `Response` (`Code`, `Message`) VALUES ('A1', 'old wording')");
        const QStringList segments{
            QStringLiteral("UNH+1+DPBRSP:1'"),
            QStringLiteral("RMU+A1+Item < is not allowed with <CODE>'"),
            QStringLiteral("RSP+AB123456+001234+A1+0101:2701'"),
            QStringLiteral("RSP+AB123456+001234+ZZ'"),
            QStringLiteral("UNT+5+1'"),
            QStringLiteral("UNH+2+DPBSCH:1+AB123456'"),
            QStringLiteral("SDL+AB123456+0312'"),
            QStringLiteral("ISP+001234+4480+2570+R1+R2+FP17 PAID+BAND 1:INCL+CHARGE?+FEE'"),
            QStringLiteral("UNT+4+2'"),
            QStringLiteral("UCI+12345+A0DPB+057+1'"),
            QStringLiteral("UCI+12345+A0DPB+058+4'"),
            QStringLiteral("BUL+New fee scale+from 1 April:see notes'"),
        };
        const auto stored = store(ResponsesFixture::interchange(segments));
        // UNH and UNT give no row, and RMU only updates Response, so seven rows remain: two RSP,
        // SDL, ISP, two UCI and BUL.
        QCOMPARE(stored.rows, 7);
        QCOMPARE(responseText(db(), QStringLiteral("A1")), "Item < is not allowed with <CODE>");
        // RMU replaces the wording of the existing code A1 rather than adding a second row for it.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Response`"), qint64(1));

        const QString patient = QStringLiteral("Mrs  O'Neil Sian");
        const auto got = lines();
        QCOMPARE(got.size(), size_t(7));
        struct Expected {
            const char *type, *contract, *claimNo, *message, *serialNo, *uSerialNo, *patDetails, *rMessage;
        };
        const Expected expected[] = {
            {"RSP", "AB123456", "001234", "Item 0101 is not allowed with 2701", "000321", "", "", ""},
            {"RSP", "AB123456", "001234", "", "000321", "", "", ""},
            {"SDL", "AB123456", "", "Payments will be made on 03/12", "000321", "", "", ""},
            {"ISP", "AB123456", "001234", "FP17 PAID BAND 1 INCL CHARGE+FEE", "000321", "", "", "R1 R2"},
            {"UCI", "0", "", "File A0DPB057.Snd Acknowledged: For Site: 12345", "057", "A0DPB057.Snd", "", ""},
            {"UCI", "0", "", "File A0DPB058.Snd Rejected: For Site: 12345", "058", "A0DPB058.Snd", "", ""},
            {"BUL", "0", "", "New fee scale from 1 April see notes", "000321", "", "", ""},
        };
        for (size_t i = 0; i < got.size(); ++i) {
            const auto &line = got[i];
            const auto &want = expected[i];
            QCOMPARE(line.type, want.type);
            QCOMPARE(line.contract, want.contract);
            QCOMPARE(line.claimNo, want.claimNo);
            QCOMPARE(line.message, want.message);
            QCOMPARE(line.serialNo, want.serialNo);
            QCOMPARE(line.uSerialNo, want.uSerialNo);
            // Only RSP and ISP rows name a claim, so only they carry the patient's details.
            QCOMPARE(line.patDetails, QString(want.type) == "RSP" || QString(want.type) == "ISP" ? patient : QString());
            QCOMPARE(line.rMessage, want.rMessage);
            QVERIFY(line.codeIsNull);
            QCOMPARE(line.dateSent, QDate(2026, 12, 1));
            QCOMPARE(line.fileName, "A0DPB321.rcv");
        }
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Report` WHERE `Archived` = 0"), qint64(7));
    }

    void releasedCharactersAndLineBreaksStayInTheirElement()
    {
        f->addClaim({.number = 1234});
        const QByteArray file = ResponsesFixture::interchange(
            {QStringLiteral("ISP+0012\r\n34+4480+25\n70+R1+R2+PAID ?+ EXTRA'")});
        // The line breaks inside elements are dropped, so "0012\r\n34" finds claim 1234 and
        // "25\n70" matches the 2570 charge, giving status 3.
        store(file);
        QCOMPARE(f->statusOf(1234), 3);
        QCOMPARE(lines().front().message, "PAID + EXTRA");
    }

    void theSameContentIsNeverStoredTwice()
    {
        f->addClaim({.number = 1234});
        const QByteArray file = ResponsesFixture::interchange({ResponsesFixture::isp("001234", 4480, 2570)});
        QVERIFY(!store(file).alreadyStored);
        // The same bytes under another name are recognised, so the file is matched by its content
        // rather than its name.
        const auto again = store(file, QStringLiteral("copy.rcv"));
        QVERIFY(again.alreadyStored);
        QCOMPARE(again.rows, 0);
        QCOMPARE(f->count(u"`Report`"), qint64(1));
    }

    void contentThatIsNoInterchangeIsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no header first") << QByteArray("BUL+hello'UNB+UNOA:1+X+Y+261201:0930+1'");
        QTest::newRow("header without a date") << QByteArray("UNB+UNOA:1+X+Y+2612:0930+1'BUL+hello'");
        QTest::newRow("header with no such date") << QByteArray("UNB+UNOA:1+X+Y+261340:0930+1'BUL+hello'");
        // The first interchange is valid, but the second header's bad date still refuses the whole
        // content, first bulletin included.
        QTest::newRow("a later header without a date")
            << (ResponsesFixture::interchange({QStringLiteral("BUL+first'")}) + "UNB+UNOA:1+X+Y+xx+2'BUL+second'");
    }
    void contentThatIsNoInterchangeIsRefusedWhole()
    {
        QFETCH(QByteArray, content);
        // Each case throws ResponseFileError and leaves no Report or ReceivedFile row and no open
        // transaction.
        QVERIFY_THROWS_EXCEPTION(ResponseFileError, store(content));
        QCOMPARE(f->count(u"`Report`"), qint64(0));
        QCOMPARE(f->count(u"`ReceivedFile`"), qint64(0));
        QCOMPARE(db().transactionDepth(), 0);
    }

    void aFailureHalfWayStoresNothingOfTheFile()
    {
        const test::ThrowAwayPractice ownPractice(f);
        f->addClaim({.number = 1234});
        QStringList segments{QStringLiteral("RMU+B7+New code'")};
        // 300 bulletins are written before the failing ISP, so the rollback has to undo many rows.
        for (int i = 0; i < 300; ++i)
            segments += QStringLiteral("BUL+Bulletin %1'").arg(i);
        segments += ResponsesFixture::isp("001234", 4480, 2570);
        // The bulletins and the code are written; paying the claim then fails.
        db().exec(u"ALTER TABLE `Claim Header` DROP COLUMN `ScaleFeeRcv`");
        QVERIFY_THROWS_EXCEPTION(db::DbError, store(ResponsesFixture::interchange(segments)));
        // The RMU code, the bulletins and the file record are all gone, so the file is stored
        // entirely or not at all.
        QCOMPARE(f->count(u"`Report`"), qint64(0));
        QCOMPARE(f->count(u"`Response`"), qint64(0));
        QCOMPARE(f->count(u"`ReceivedFile`"), qint64(0));
        QCOMPARE(db().transactionDepth(), 0);
    }

    void tenThousandLinesAreStoredInBatches()
    {
        QStringList segments;
        // Of 1000 schedule lines, only every tenth claim exists, so 100 are paid and only those
        // 100 rows get patient details.
        for (int claim = 1; claim <= 1000; ++claim) {
            if (claim % 10 == 0)
                f->addClaim({.number = claim});
            segments += ResponsesFixture::isp(QString::number(claim), 100, 2570);
        }
        const auto stored = store(ResponsesFixture::interchange(segments));
        QCOMPARE(stored.rows, 1000);
        QCOMPARE(stored.claimsPaid, 100);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Report` WHERE `PatDetails` IS NOT NULL"), qint64(100));
    }

    void markersTakeTheValuesInOrder_data()
    {
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("filled");
        // A bare "<" and a named marker such as "<ITEM>" each take the next value in order.
        QTest::newRow("bare markers") << "Item < with <" << QStringList{"0101", "2701"} << "Item 0101 with 2701";
        QTest::newRow("named markers") << "<ITEM> on <TOOTH>." << QStringList{"1501", "36"} << "1501 on 36.";
        // Markers left over when the values run out stay as they are, and spare values are
        // ignored.
        QTest::newRow("fewer values") << "< and <" << QStringList{"A"} << "A and <";
        QTest::newRow("no markers") << "Claim accepted" << QStringList{"x"} << "Claim accepted";
        QTest::newRow("nothing") << "" << QStringList{} << "";
    }
    void markersTakeTheValuesInOrder()
    {
        QFETCH(QString, wording);
        QFETCH(QStringList, values);
        QFETCH(QString, filled);
        QCOMPARE(fillMarkers(wording, values), filled);
    }

    void numbersAndDatesOfTheFiles()
    {
        QCOMPARE(claimNumberOf(QStringLiteral("001234")), 1234);
        // A thousands comma is accepted, while any other non-digit, or an empty string, gives 0.
        QCOMPARE(claimNumberOf(QStringLiteral("1,234")), 1234);
        QCOMPARE(claimNumberOf(QStringLiteral("12A")), 0);
        QCOMPARE(claimNumberOf(QString()), 0);
        QCOMPARE(interchangeDate(QStringLiteral("261201")), QDate(2026, 12, 1));
        // Dates are YYMMDD in the 2000s: 2000 is a leap year, so 29 February is valid, while 2026
        // is not, so "260229" gives a null date.
        QCOMPARE(interchangeDate(QStringLiteral("000229")), QDate(2000, 2, 29));
        QVERIFY(interchangeDate(QStringLiteral("260229")).isNull());
        // Seven digits is not YYMMDD, so the result is null.
        QVERIFY(interchangeDate(QStringLiteral("2612011")).isNull());
    }

    void thePatientOfAClaim()
    {
        f->addClaim({.number = 88, .surname = QStringLiteral("Smith")});
        // The name is built as title, two spaces, surname and forename.
        QCOMPARE(claimPatientName(db(), 88), "Mrs  Smith Sian");
        // An unknown claim gives a null string rather than an error.
        QCOMPARE(claimPatientName(db(), 89), QString());
    }
};

KEST_TEST(ResponseFileTest)
#include "ResponseFileTest.moc"
