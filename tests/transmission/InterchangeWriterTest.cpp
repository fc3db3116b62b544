/*
 * Checks the writer that turns a claim into message text: the mask formatter, the text and name
 * filters, the separator scrubs, the file name with its interchange header and trailer, and each
 * segment that claimMessage builds. Most tests start from plainClaim and change one or two fields.
 * They then split the text on apostrophes with segmentsOf and take one segment by its tag with
 * segmentOf. The segment count appears both in InterchangeMessage::segments and in the UNT
 * trailer: a plain claim has five, and each optional segment raises both, so adding or removing a
 * segment changes several expectations here.
 */
#include "support/TestRegistry.h"
#include "transmission/InterchangeWriter.h"

#include <QTest>

using namespace kest;
using namespace kest::transmission;

namespace {

// A plain FP17B claim: initial registration, no remission, nothing optional.
InterchangeClaim plainClaim()
{
    // Other tests' expected strings rest on these values: claimNo 1234 is written as 001234 in UNH
    // and UNT, pin 4321 as 004321, completionDate 301123 as 231130, and patientChargesPence 2570
    // as CHX+2570.
    InterchangeClaim claim;
    claim.claimNo = 1234;
    claim.formUsed = QStringLiteral("FP17B");
    claim.versionNo = 2;
    claim.pin = 4321;
    claim.contractNumber = QStringLiteral("AB123456");
    claim.nhsNumber = QStringLiteral("4857773456");
    claim.surname = QStringLiteral("Smith");
    claim.forenames = QStringLiteral("John Paul");
    claim.sex = QStringLiteral("M");
    claim.title = QStringLiteral("Mr");
    claim.dateOfBirth = QDate(1970, 3, 12);
    claim.regDate = QDate(2023, 11, 2);
    claim.examinationDate = QDate(2023, 11, 2);
    claim.completionDate = QStringLiteral("301123");
    claim.typeStr = QStringLiteral("1:::::");
    claim.tntArrangement = QStringLiteral(":::");
    claim.patientChargesPence = 2570;
    return claim;
}

// The message's segments one per entry.
QStringList segmentsOf(const InterchangeClaim &claim, int region = 0)
{
    // Each segment ends with an apostrophe, so the split leaves an empty last entry that
    // removeLast drops. For example, "UNH+a'UNT+5+b'" splits into three entries and two remain.
    // The region is passed to claimMessage unchanged.
    QStringList segments = claimMessage(claim, {}, region).text.split(u'\'');
    segments.removeLast();
    return segments;
}

// Returns the first segment that starts with the tag, or an empty string when there is none. Tests
// compare against QString() to prove that a segment was left out.
QString segmentOf(const InterchangeClaim &claim, const QString &tag, int region = 0)
{
    for (const QString &segment : segmentsOf(claim, region))
        if (segment.startsWith(tag))
            return segment;
    return {};
}

// Fills teeth with 36 empty entries so that tests can assign teeth[5] and teeth[32] directly.
// created is true by default; itemsOf tests set it to false to show that an item is dropped.
InterchangeItem item(const QString &code, const QString &category, qint64 quantity = 1, const QString &scaleCode = {})
{
    InterchangeItem item;
    item.treatmentCode = code;
    item.created = true;
    item.quantity = quantity;
    item.category = category;
    item.scaleCode = scaleCode;
    for (int i = 0; i < 36; ++i)
        item.teeth << QString();
    return item;
}

} // namespace

class InterchangeWriterTest : public QObject {
    Q_OBJECT

private slots:
    // The rows give the expected behaviour. Zeros in the picture force digits, as 7 with "00000#"
    // gives 000007. A picture of only # writes nothing for zero, as 0 with "###" gives an empty
    // string, while 0 with "#0" gives 0. A value wider than the picture is written in full, as
    // 1234 with "0##" gives 1234. Value 3 with "##00" gives 03.
    void masksWriteTheDigitsThePictureAsks_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        QTest::newRow("claim 7") << qint64(7) << "00000#" << "000007";
        QTest::newRow("reference 7") << qint64(7) << "0#####" << "000007";
        QTest::newRow("file counter 7") << qint64(7) << "0##" << "007";
        QTest::newRow("file counter 1234") << qint64(1234) << "0##" << "1234";
        QTest::newRow("version 0") << qint64(0) << "###" << "";
        QTest::newRow("resubmissions 0") << qint64(0) << "####" << "";
        QTest::newRow("remission 3") << qint64(3) << "##00" << "03";
        QTest::newRow("ethnic group 5") << qint64(5) << "#00" << "05";
        QTest::newRow("quantity 2") << qint64(2) << "0#" << "02";
        QTest::newRow("charge 0") << qint64(0) << "#0" << "0";
        QTest::newRow("declaration 0") << qint64(0) << "##" << "";
        QTest::newRow("segments 12") << qint64(12) << "##" << "12";
    }
    void masksWriteTheDigitsThePictureAsks()
    {
        QFETCH(qint64, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        QCOMPARE(formatMask(value, mask), expected);
    }

    // The text filter keeps letters, digits, spaces, slashes and full stops, and trims the ends.
    // It drops apostrophes, hyphens, commas, plus signs, colons and accented letters such as ë.
    // The name filter also removes spaces. Neither filter changes case; upper-casing happens when
    // segments are built.
    void filtersKeepOnlyWhatTheFileCanCarry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("hyphen and apostrophe") << "O'Neil-Smith" << "ONeilSmith" << "ONeilSmith";
        QTest::newRow("address") << "Flat 2, 3 High St." << "Flat 2 3 High St." << "Flat23HighSt.";
        QTest::newRow("separators") << " A+B: C's " << "AB Cs" << "ABCs";
        QTest::newRow("accents and slash") << "Zoë 1/2" << "Zo 1/2" << "Zo1/2";
        QTest::newRow("empty") << "" << "" << "";
    }
    void filtersKeepOnlyWhatTheFileCanCarry()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(textFilter(value), text);
        QCOMPARE(nameFilter(value), name);
    }

    // The scrub maps + to &, maps : to - and drops apostrophes, but keeps ?. unfilteredData also
    // drops ?, so "O'Brien?+" becomes OBrien&.
    void theScrubReplacesSeparators()
    {
        QCOMPARE(separatorScrub(QStringLiteral("A+B: C's?")), QStringLiteral("A&B- Cs?"));
        QCOMPARE(unfilteredData(QStringLiteral("O'Brien?+")), QStringLiteral("OBrien&"));
    }

    // The counter is padded to three digits in the file name (7 gives A0DPB007.snd) and to six
    // digits as the interchange reference (000007). The time 9:30 on 5 January 2024 is written as
    // 240105:0930. The trailer gives the message count, 3, followed by the same reference.
    void theFileIsNamedAndReferencedByTheCounter()
    {
        QCOMPARE(interchangeFileName(7), QStringLiteral("A0DPB007.snd"));
        QCOMPARE(interchangeFileName(57), QStringLiteral("A0DPB057.snd"));
        const InterchangeHeaderValues values{QStringLiteral("12345"), QStringLiteral("3"), QStringLiteral("TEST"),
                                             QDateTime(QDate(2024, 1, 5), QTime(9, 30))};
        QCOMPARE(interchangeHeader(7, values), QStringLiteral("UNB+UNOA:1+12345+A0DPB+240105:0930+000007+3+++++T'"));
        QCOMPARE(interchangeTrailer(7, 3), QStringLiteral("UNZ+3+000007'"));
    }

    // Version 0 leaves an empty field between the colons (FP17B::::), and the pin is padded to six
    // digits. A resubmission count above zero is added after the contract, and zero adds nothing.
    // A plain claim's trailer counts five segments.
    void messageHeaderAndTrailer_data()
    {
        QTest::addColumn<qint64>("claimNo");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<qint64>("resubmissions");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("trailer");
        QTest::newRow("claim 7") << qint64(7) << qint64(2) << qint64(0) << "UNH+000007+FP17B:2:::004321+AB123456+"
                                 << "UNT+5+000007";
        QTest::newRow("version 0") << qint64(1234) << qint64(0) << qint64(0)
                                   << "UNH+001234+FP17B::::004321+AB123456+" << "UNT+5+001234";
        QTest::newRow("resubmitted twice") << qint64(1234) << qint64(2) << qint64(2)
                                           << "UNH+001234+FP17B:2:::004321+AB123456+2" << "UNT+5+001234";
    }
    void messageHeaderAndTrailer()
    {
        QFETCH(qint64, claimNo);
        QFETCH(qint64, version);
        QFETCH(qint64, resubmissions);
        QFETCH(QString, header);
        QFETCH(QString, trailer);
        InterchangeClaim claim = plainClaim();
        claim.claimNo = claimNo;
        claim.versionNo = version;
        claim.resubmissionCount = resubmissions;
        const QStringList segments = segmentsOf(claim);
        QCOMPARE(segments.first(), header);
        QCOMPARE(segments.last(), trailer);
    }

    // With an assessment form, the two extra values change the header. The contract moves into the
    // form element after the version, MP99 follows it, and K1 takes the place where the contract
    // stood.
    void anAssessmentHeaderNamesTheDentist()
    {
        InterchangeClaim claim = plainClaim();
        claim.formUsed = QStringLiteral("BCDS1");
        claim.versionNo = 1;
        QCOMPARE(claimMessage(claim, {QStringLiteral("MP99"), QStringLiteral("K1")}, 0).text.section(u'\'', 0, 0),
                 QStringLiteral("UNH+001234+BCDS1:1:AB123456:MP99:004321+K1+"));
    }

    // Names and the address are filtered and then upper-cased. The sex "Female" is cut to F and
    // the title "Mrs.x" to MRS. The address fills the first of five colon-separated parts. The
    // previous surname D'Arcy loses its apostrophe, and the date of birth is written as yyyyMMdd.
    void patientNamesAndAddressesAreFiltered()
    {
        InterchangeClaim claim = plainClaim();
        claim.surname = QStringLiteral("O'Neil-Smith");
        claim.title = QStringLiteral("Mrs.x");
        claim.sex = QStringLiteral("Female");
        claim.address1 = QStringLiteral("Flat 2, 3 High St.");
        claim.previousSurname = QStringLiteral("D'Arcy");
        QCOMPARE(segmentOf(claim, QStringLiteral("PAT")),
                 QStringLiteral("PAT+4857773456+ONEILSMITH+JOHN PAUL+F+MRS.+FLAT 2 3 HIGH ST.:::::+DARCY+19700312"));
    }

    // The completion date is reordered from ddMMyy to yyMMdd, so 301123 becomes 231130. The value
    // 999999 and an empty value pass through unchanged. Incomplete treatment overrides the date
    // with 999999, and a nonzero rpa overrides it with 000000.
    void theCompletionElement_data()
    {
        QTest::addColumn<QString>("completion");
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<qint64>("rpa");
        QTest::addColumn<QString>("expected");
        QTest::newRow("completed") << "301123" << false << qint64(0) << "231130";
        QTest::newRow("not completed yet") << "999999" << false << qint64(0) << "999999";
        QTest::newRow("no date") << "" << false << qint64(0) << "";
        QTest::newRow("incomplete treatment") << "301123" << true << qint64(0) << "999999";
        QTest::newRow("prior approval") << "301123" << false << qint64(1) << "000000";
    }
    void theCompletionElement()
    {
        QFETCH(QString, completion);
        QFETCH(bool, incomplete);
        QFETCH(qint64, rpa);
        QFETCH(QString, expected);
        InterchangeClaim claim = plainClaim();
        claim.completionDate = completion;
        claim.incompleteTreatment = incomplete;
        claim.rpa = rpa;
        QCOMPARE(completionElement(claim), expected);
    }

    // A resubmission count of 0 or 1 adds no trailing element, while a count of 2 adds "+1". A
    // query indicator is written in that same last place. In the data, -1 means the indicator is
    // left unset.
    void datesAndArrangements_data()
    {
        QTest::addColumn<qint64>("resubmissions");
        QTest::addColumn<qint64>("queryIndicator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first sending") << qint64(0) << qint64(-1) << "TDA+231102:231130:231102+1:::::+:::+";
        QTest::newRow("resubmitted once") << qint64(1) << qint64(-1) << "TDA+231102:231130:231102+1:::::+:::+";
        QTest::newRow("resubmitted twice") << qint64(2) << qint64(-1) << "TDA+231102:231130:231102+1:::::+:::++1";
        QTest::newRow("query indicator") << qint64(0) << qint64(3) << "TDA+231102:231130:231102+1:::::+:::++3";
    }
    void datesAndArrangements()
    {
        QFETCH(qint64, resubmissions);
        QFETCH(qint64, queryIndicator);
        QFETCH(QString, expected);
        InterchangeClaim claim = plainClaim();
        claim.resubmissionCount = resubmissions;
        // Only a real indicator is assigned, so the "no indicator" rows keep the claim's default
        // value.
        if (queryIndicator >= 0)
            claim.queryIndicator = queryIndicator;
        QCOMPARE(segmentOf(claim, QStringLiteral("TDA")), expected);
    }

    // The remission code is padded to two digits and joined by a colon to the exemption text,
    // which is upper-cased. No remission code means the charge stands alone.
    void chargeAndExemption()
    {
        InterchangeClaim claim = plainClaim();
        QCOMPARE(segmentOf(claim, QStringLiteral("CHX")), QStringLiteral("CHX+2570"));
        claim.patientChargesPence = 0;
        claim.remissionCode = 3;
        claim.exemptionText = QStringLiteral("due 1/5");
        QCOMPARE(segmentOf(claim, QStringLiteral("CHX")), QStringLiteral("CHX+0+03:DUE 1/5"));
    }

    // A TST segment appears only for region 0 with a nonzero group, where "12" gives TST+9025:12
    // and raises the count from five to six. Region 4, group "0" or an empty group leave it out.
    void theEthnicGroupStandsInTheChargedList_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("ethnicGroup");
        QTest::addColumn<QString>("tst");
        QTest::addColumn<int>("segments");
        QTest::newRow("group 12") << 0 << "12" << "TST+9025:12" << 6;
        QTest::newRow("group 12 in region 4") << 4 << "12" << "" << 5;
        QTest::newRow("group 0") << 0 << "0" << "" << 5;
        QTest::newRow("no group") << 0 << "" << "" << 5;
    }
    void theEthnicGroupStandsInTheChargedList()
    {
        QFETCH(int, region);
        QFETCH(QString, ethnicGroup);
        QFETCH(QString, tst);
        QFETCH(int, segments);
        InterchangeClaim claim = plainClaim();
        claim.ethnicGroup = ethnicGroup;
        const InterchangeMessage message = claimMessage(claim, {}, region);
        QCOMPARE(segmentOf(claim, QStringLiteral("TST"), region), tst);
        QCOMPARE(message.segments, segments);
        // The UNT trailer must carry the same count as message.segments.
        QVERIFY(message.text.endsWith(QStringLiteral("UNT+%1+001234'").arg(segments)));
    }

    // The charged list is traced item by item. 0101 with quantity 1 has no quantity part, and 1401
    // with quantity 3 gives 1401:03. For X2 and X3, the seventh character of the scale code gives
    // 03 or nothing, and the tenth character on gives the code. The teeth entries 16X and 36P give
    // 16 and 36 after an empty element, and addTst "BU:" gives BU. notCreated is left out, and
    // every element ends with a plus sign.
    void itemElementsFollowTheirRules()
    {
        InterchangeItem teeth = item(QStringLiteral("3000"), QStringLiteral("E"));
        teeth.teeth[5] = QStringLiteral("16X");  // UR6
        teeth.teeth[32] = QStringLiteral("36P"); // LL6
        teeth.addTst = QStringLiteral("BU:");
        InterchangeItem notCreated = item(QStringLiteral("0101"), QStringLiteral("A"));
        notCreated.created = false;
        const std::vector<InterchangeItem> items{
            item(QStringLiteral("0101"), QStringLiteral("A")),
            item(QStringLiteral("1401"), QStringLiteral("B"), 3),
            item(QStringLiteral("PERIO"), QStringLiteral("D"), 12, QStringLiteral("PDS+V")),
            item(QStringLiteral("9150"), QStringLiteral("A"), 2),
            item(QStringLiteral("X1"), QString(), 1, QStringLiteral("bcds1+9150")),
            item(QStringLiteral("X2"), QString(), 1, QStringLiteral("bcds1+3xx4001")),
            item(QStringLiteral("X3"), QString(), 1, QStringLiteral("bcds1+Fxx4002")),
            teeth,
            notCreated,
        };
        QCOMPARE(itemElements(items, ItemList::Charged),
                 QStringLiteral("0101+1401:03+PERIO:12+9150:03+4001:03+4002+3000::16:36:BU+"));
        // A free list takes an "F" in the seventh place as the free mark too.
        QCOMPARE(itemElements({item(QStringLiteral("X4"), QString(), 1, QStringLiteral("bcds1-Fxx4003"))}, ItemList::Free),
                 QStringLiteral("4003+"));
        QCOMPARE(itemElements({item(QStringLiteral("X4"), QString(), 1, QStringLiteral("bcds1-Fxx4003"))},
                              ItemList::Charged),
                 QStringLiteral("4003:F+"));
        // Without units the 9150 element is left out.
        QCOMPARE(itemElements({item(QStringLiteral("9150"), QStringLiteral("A"), 0)}, ItemList::Charged), QString());
    }

    // A free list whose only item is not created produces no CUR segment. In that case
    // freeItemsWithoutData is set and the count falls back to five.
    void freeItemsGoInCurAndAnEmptyListIsReported()
    {
        InterchangeClaim claim = plainClaim();
        claim.freeItems = {item(QStringLiteral("0101"), QStringLiteral("A"))};
        QCOMPARE(segmentOf(claim, QStringLiteral("CUR")), QStringLiteral("CUR+0101"));
        QVERIFY(!claimMessage(claim, {}, 0).freeItemsWithoutData);
        claim.freeItems.front().created = false;
        const InterchangeMessage message = claimMessage(claim, {}, 0);
        QVERIFY(message.freeItemsWithoutData);
        QVERIFY(!message.text.contains(QStringLiteral("CUR")));
        QCOMPARE(message.segments, 5);
    }

    // A one-character observation writes no OBS segment, yet a one-character enclosure is still
    // written as X:01. A 65-character text is split at the last space that fits within 64
    // characters: six words trimmed to 59 characters, then ABCDE. Enclosure pieces are numbered
    // :01, :02 in order.
    void observationsAndEnclosures()
    {
        InterchangeClaim claim = plainClaim();
        claim.observations = QStringLiteral("A+B: C's");
        QCOMPARE(segmentOf(claim, QStringLiteral("OBS")), QStringLiteral("OBS+AB CS"));
        claim.observations = QStringLiteral("x");
        QCOMPARE(segmentOf(claim, QStringLiteral("OBS")), QString());
        claim.enclosures = QStringLiteral("x");
        QCOMPARE(segmentOf(claim, QStringLiteral("ENC")), QStringLiteral("ENC+X:01"));

        const QString word = QStringLiteral("abcdefghi ");  // ten characters
        claim.observations = word.repeated(6) + QStringLiteral("abcde");  // 65 characters
        QCOMPARE(segmentOf(claim, QStringLiteral("OBS")),
                 QStringLiteral("OBS+") + word.toUpper().repeated(6).trimmed() + QStringLiteral("+ABCDE"));
        claim.enclosures = word.repeated(6) + QStringLiteral("abcde");
        QCOMPARE(segmentOf(claim, QStringLiteral("ENC")),
                 QStringLiteral("ENC+") + word.toUpper().repeated(6).trimmed() + QStringLiteral(":01+ABCDE:02"));
    }

    // Only the first 640 of the 1000 characters are used. Six ten-character words trimmed make 59
    // characters, and a seventh would make 69, so the 64 words need 11 pieces. Text with no spaces
    // is cut hard at 64, giving 64 and then 6 characters, upper-cased.
    void longObservationsAreCutAtSpacesAndStopAtTheLimit()
    {
        const QStringList pieces = observationPieces(QStringLiteral("abcdefghi ").repeated(100), 640);
        QCOMPARE(pieces.size(), 11);
        for (const QString &piece : pieces)
            QVERIFY2(piece.size() <= 64 && !piece.endsWith(u' ') && !piece.startsWith(u' '), qPrintable(piece));
        QCOMPARE(pieces.join(u' ').size(), 639); // the 640 characters taken, the last space trimmed
        const QStringList unbroken = observationPieces(QString(70, u'a'), 640);
        QCOMPARE(unbroken, (QStringList{QString(64, u'A'), QString(6, u'A')}));
    }

    // The 32 charting results are joined with empties contributing nothing, so "1" and "9" give
    // CHT19. rpa 1 adds RPA+1. Both come just before UNT and raise the count from five to seven.
    void chartingAndPriorApprovalAddTheirSegments()
    {
        InterchangeClaim claim = plainClaim();
        claim.charting = true;
        for (int i = 0; i < 32; ++i)
            claim.chartingResults << (i == 0 ? QStringLiteral("1") : i == 31 ? QStringLiteral("9") : QString());
        claim.rpa = 1;
        const InterchangeMessage message = claimMessage(claim, {}, 0);
        QVERIFY(message.text.contains(QStringLiteral("'CHT19'RPA+1'UNT+7+001234'")));
        QCOMPARE(message.segments, 7);
    }
};

// Registers the class with the test runner. The .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
KEST_TEST(InterchangeWriterTest)
#include "InterchangeWriterTest.moc"
