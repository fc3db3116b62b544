/*
 * Builds the text of a claims interchange: filters that strip or replace characters the segment
 * syntax reserves, a digit-mask formatter, and one function per segment. Segments end with "'",
 * elements are joined with "+" and components with ":". claimMessage assembles a claim's message
 * from UNH, PAT, TDA and CHX. It then adds TST, CUR, CHT, OBS, ENC and RPA only when they have
 * content, counting segments so that UNT carries the total. interchangeHeader and
 * interchangeTrailer wrap the messages with the build reference, and checkInterchange later
 * compares against the same counts.
 */
#include "transmission/InterchangeWriter.h"

#include "core/NumberText.h"
#include "practice/Regions.h"

#include <cmath>

namespace kest::transmission {

namespace {

// An assessment scale code starts with this prefix, in any case. In the charged list, one starting
// with the next prefix counts as free.
const QString AssessmentPrefix = QStringLiteral("bcds1");
const QString AssessmentFreePrefix = QStringLiteral("bcds1+F");
const QString BandUnitsCode = QStringLiteral("9150");
const QString EthnicGroupCode = QStringLiteral("9025");
const QString PerioScaleCode = QStringLiteral("PDS+V");
const QString Fp17Form = QStringLiteral("FP17B");
constexpr int PieceLength = 64;
constexpr int ObservationLimit = 640;
constexpr int EnclosureLimit = 648;
constexpr int ChartedTeeth = 32;
constexpr int FirstSegments = 5; // UNH, PAT, TDA, CHX and UNT are always there

// Only ASCII letters, digits, '.', '/' and space pass, so none of the separators '+', ':', ''' or
// '?' can survive textFilter.
bool keptByTextFilter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.'
        || c == u'/' || c == u' ';
}

// Example: segment("RPA", {"1"}) gives "RPA+1'". An empty element list still gives "RPA+'".
QString segment(const QString &tag, const QStringList &elements)
{
    return tag + u'+' + elements.join(u'+') + u'\'';
}

// An invalid date gives an empty element instead of text.
QString shortDate(const QDate &date) { return date.isValid() ? date.toString(QStringLiteral("yyMMdd")) : QString(); }

bool isBandUnitsItem(const InterchangeItem &item)
{
    // An item counts as band units either because its own treatment code is 9150, or because it
    // has an assessment scale code ending in 9150.
    return item.treatmentCode.trimmed() == BandUnitsCode
        || (item.scaleCode.startsWith(AssessmentPrefix, Qt::CaseInsensitive) && item.scaleCode.endsWith(BandUnitsCode));
}

// Q: the band units of the set, the quantities of its 9150 items.
qint64 bandUnits(const std::vector<InterchangeItem> &items)
{
    // Only created items are summed, the same ones itemElements writes.
    qint64 units = 0;
    for (const InterchangeItem &item : items)
        if (item.created && isBandUnitsItem(item))
            units += item.quantity;
    return units;
}

bool isAssessmentFreeItem(const InterchangeItem &item, ItemList list)
{
    // In the charged list the code must start with the free prefix, ignoring case. In the free
    // list, any scale code whose seventh character is 'F' or 'f' counts.
    if (list == ItemList::Charged)
        return item.scaleCode.left(AssessmentFreePrefix.size()).compare(AssessmentFreePrefix, Qt::CaseInsensitive) == 0;
    return item.scaleCode.size() > 6 && item.scaleCode.at(6).toUpper() == u'F';
}

// The seventh character of an assessment scale code, a digit written as two.
QString assessmentBand(const QString &scaleCode)
{
    const QChar band = scaleCode.size() > 6 ? scaleCode.at(6) : QChar();
    // A digit goes through "#00", so '3' gives "03" and '0' gives "00". Any other character passes
    // as it stands. A code of six or fewer characters gives "".
    return band.isDigit() ? formatMask(band.digitValue(), u"#00") : QString(band.isNull() ? QString() : QString(band));
}

QString teethOf(const InterchangeItem &item)
{
    // Each tooth entry adds its first two characters and a ':', and one-character entries are
    // skipped. For example, {"18", "21"} with no addTst gives "18:21" once the last character is
    // chopped.
    QString teeth;
    for (const QString &tooth : item.teeth)
        if (tooth.size() > 1)
            teeth += tooth.left(2) + u':';
    if (item.addTst.size() > 1)
        teeth += item.addTst;
    teeth.chop(teeth.isEmpty() ? 0 : 1);
    return teeth;
}

QString itemElement(const InterchangeItem &item, ItemList list)
{
    const QString &scale = item.scaleCode;
    // Assessment codes write their last four characters, with ":band" unless free. Categories A
    // and C write the treatment code alone. B and D add the quantity with at least two digits, so
    // 3 gives "03". Any other category, including an empty one, adds the teeth after "::".
    if (scale.startsWith(AssessmentPrefix, Qt::CaseInsensitive)) {
        if (isAssessmentFreeItem(item, list))
            return scale.right(4) + u'+';
        return scale.right(4) + u':' + assessmentBand(scale) + u'+';
    }
    if (item.category == u"A" || item.category == u"C")
        return item.treatmentCode + u'+';
    if (item.category == u"B" || item.category == u"D")
        return item.treatmentCode + u':' + formatMask(item.quantity, u"0#") + u'+';
    return item.treatmentCode + QStringLiteral("::") + teethOf(item) + u'+';
}

// A list's elements without the last "+"; empty when the list holds nothing.
QString listSegment(const QString &tag, QString elements)
{
    // A text of one character or less holds no whole element. It gives "", which addOptional then
    // skips.
    if (elements.size() <= 1)
        return {};
    elements.chop(1);
    return tag + u'+' + elements + u'\'';
}

QString ethnicGroupElement(const InterchangeClaim &claim, int region)
{
    const double group = leadingNumber(claim.ethnicGroup);
    // The element is skipped for an empty text, a leadingNumber value of 0 or less, or the
    // Northern Ireland region. Otherwise the value is rounded and written with at least two
    // digits, so 7 gives "9025:07+".
    if (claim.ethnicGroup.isEmpty() || group <= 0 || region == practice::region::NorthernIreland)
        return {};
    return EthnicGroupCode + u':' + formatMask(qint64(std::llround(group)), u"#00") + u'+';
}

QString messageHeader(const InterchangeClaim &claim, const DentistIdentity &dentist)
{
    // Example: claim 42 gives "000042". A version of 0 gives an empty component through "###", and
    // a PIN is padded to six digits.
    const QString claimNo = formatMask(claim.claimNo, u"00000#");
    const QString version = formatMask(claim.versionNo, u"###");
    const QString pin = formatMask(claim.pin, u"0#####");
    const QString contract = unfilteredData(claim.contractNumber);
    const QString resubmission = formatMask(claim.resubmissionCount, u"####");
    // FP17B puts form, version and PIN in one composite with empty components between them, and
    // the claim's contract as the next element. Other forms add the dentist's protection number to
    // the composite and put the dentist's contract in that later element instead.
    if (claim.formUsed == Fp17Form)
        return segment(QStringLiteral("UNH"), {claimNo, claim.formUsed + u':' + version + QStringLiteral(":::") + pin,
                                               contract, resubmission});
    return segment(QStringLiteral("UNH"),
                   {claimNo,
                    QStringList{claim.formUsed, version, contract, unfilteredData(dentist.protectionNumber), pin}.join(u':'),
                    unfilteredData(dentist.contract), resubmission});
}

QString patientSegment(const InterchangeClaim &claim)
{
    // Every address line is filtered and upper-cased, then the lines are joined as components of a
    // single element.
    const QStringList address{textFilter(claim.address1).toUpper(), textFilter(claim.address2).toUpper(),
                              textFilter(claim.address3).toUpper(), textFilter(claim.town).toUpper(),
                              textFilter(claim.county).toUpper(), textFilter(claim.postcode).toUpper()};
    // nameFilter also removes spaces from the surname. The title is cut to four characters before
    // filtering, the sex to its first character, and the date of birth is written as yyyyMMdd or
    // left empty.
    return segment(QStringLiteral("PAT"),
                   {textFilter(claim.nhsNumber).toUpper(), nameFilter(claim.surname).toUpper(),
                    textFilter(claim.forenames).toUpper(), claim.sex.left(1), textFilter(claim.title.left(4)).toUpper(),
                    address.join(u':'), unfilteredData(claim.previousSurname).toUpper(),
                    claim.dateOfBirth.isValid() ? claim.dateOfBirth.toString(QStringLiteral("yyyyMMdd")) : QString()});
}

QString datesSegment(const InterchangeClaim &claim)
{
    // The first element joins the registration, completion and examination dates with ':', each in
    // yyMMdd form or empty.
    QStringList elements{shortDate(claim.regDate) + u':' + completionElement(claim) + u':'
                             + shortDate(claim.examinationDate),
                         claim.typeStr, claim.tntArrangement, formatMask(claim.declaration, u"##")};
    // The "1" element is added only when resubmissionCount exceeds 1. The query indicator follows
    // only when present, so the positions of later elements depend on both.
    if (claim.resubmissionCount > 1)
        elements << QStringLiteral("1");
    if (claim.queryIndicator)
        elements << QString::number(*claim.queryIndicator);
    return segment(QStringLiteral("TDA"), elements);
}

QString chargeSegment(const InterchangeClaim &claim)
{
    // Charges are written in pence with at least one digit, so 0 gives "0". A non-zero remission
    // code gets at least two digits (5 gives "05"), then ":" and the exemption text when there is
    // one.
    QStringList elements{formatMask(claim.patientChargesPence, u"#0")};
    if (claim.remissionCode != 0) {
        QString remission = formatMask(claim.remissionCode, u"##00");
        if (!claim.exemptionText.isEmpty())
            remission += u':' + unfilteredData(claim.exemptionText).toUpper();
        elements << remission;
    }
    return segment(QStringLiteral("CHX"), elements);
}

QString chartingSegment(const InterchangeClaim &claim)
{
    QString results;
    // At most 32 results are used. CHT has no '+' after its tag; the results follow the tag
    // directly.
    for (int i = 0; i < ChartedTeeth && i < claim.chartingResults.size(); ++i)
        results += unfilteredData(claim.chartingResults.at(i));
    return QStringLiteral("CHT") + results + u'\'';
}

QString piecesSegment(const QString &tag, const QStringList &pieces, bool numbered)
{
    QStringList elements;
    // Numbered pieces carry their position as a two-digit component, so the second ENC piece ends
    // ":02".
    for (int i = 0; i < pieces.size(); ++i)
        elements << (numbered ? pieces.at(i) + u':' + formatMask(i + 1, u"0#") : pieces.at(i));
    return segment(tag, elements);
}

} // namespace

QString textFilter(const QString &value)
{
    QString kept;
    kept.reserve(value.size());
    for (QChar c : value)
        if (keptByTextFilter(c))
            kept += c;
    // Trimming comes after filtering, so spaces left at an edge by removed characters also go.
    return kept.trimmed();
}

QString nameFilter(const QString &value)
{
    return textFilter(value).remove(u' ');
}

QString separatorScrub(const QString &value)
{
    QString scrubbed = value;
    scrubbed.replace(u'+', u'&').replace(u':', u'-').remove(u'\'');
    return scrubbed;
}

QString unfilteredData(const QString &value)
{
    return separatorScrub(value).remove(u'?');
}

QString formatMask(qint64 value, QStringView mask)
{
    // Only the first '0' matters: the mask's length from it to the end is the minimum digit count,
    // and the value is never cut to fit. Examples: 42 through "0#####" gives "000042", 0 through
    // "###" gives "", 1234 through "0##" gives "1234", and -5 through "#0" gives "-5".
    const qsizetype firstZero = mask.indexOf(u'0');
    const qsizetype minimumDigits = firstZero < 0 ? 0 : mask.size() - firstZero;
    const qint64 magnitude = value < 0 ? -value : value;
    QString digits = magnitude == 0 ? QString() : QString::number(magnitude);
    if (digits.size() < minimumDigits)
        digits = QString(minimumDigits - digits.size(), u'0') + digits;
    return value < 0 ? u'-' + digits : digits;
}

QString interchangeHeader(qint64 reference, const InterchangeHeaderValues &values)
{
    // The reference gets six digits and only the first character of the test mode is written. Date
    // and time go as one yyMMdd:HHmm element.
    return QStringLiteral("UNB+UNOA:1+") + values.siteNumber + QStringLiteral("+A0DPB+")
        + values.now.toString(QStringLiteral("yyMMdd:HHmm")) + u'+' + formatMask(reference, u"0#####") + u'+'
        + values.revisionLevel + QStringLiteral("+++++") + values.testMode.left(1) + u'\'';
}

QString interchangeTrailer(qint64 reference, int messages)
{
    // The message count is written unpadded and the reference with six digits, the forms
    // checkInterchange reads back.
    return QStringLiteral("UNZ+") + QString::number(messages) + u'+' + formatMask(reference, u"0#####") + u'\'';
}

QString completionElement(const InterchangeClaim &claim)
{
    // Incomplete treatment comes first and gives 999999. Otherwise an rpa of 1 gives 000000.
    if (claim.incompleteTreatment)
        return QStringLiteral("999999");
    if (claim.rpa == 1)
        return QStringLiteral("000000");
    const QString &text = claim.completionDate;
    const QString slashed = text.mid(0, 2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4, 2);
    // The slashed form is shorter than four characters only when the stored text has fewer than
    // two characters; such a claim gets no completion date.
    if (slashed.size() < 4)
        return {};
    if (slashed.startsWith(QStringLiteral("99")))
        return QStringLiteral("999999");
    // A text starting "99" was handled above. Other text is parsed as ddMMyy and rewritten as
    // yyMMdd, swapping day and year. An unparsable text gives "".
    return shortDate(QDate::fromString(text.left(6), QStringLiteral("ddMMyy")));
}

QString itemElements(const std::vector<InterchangeItem> &items, ItemList list)
{
    // Band units are summed over all created band-units items first, then written once where the
    // first such item stands. For example, quantities 2 and 3 give "9150:05+". A total of 0 writes
    // nothing.
    const qint64 units = bandUnits(items);
    bool bandUnitsWritten = false;
    QString elements;
    for (const InterchangeItem &item : items) {
        if (!item.created)
            continue;
        if (isBandUnitsItem(item)) {
            if (units > 0 && !bandUnitsWritten)
                elements += BandUnitsCode + u':' + formatMask(units, u"#00") + u'+';
            bandUnitsWritten = true;
            continue;
        }
        elements += itemElement(item, list);
    }
    return elements;
}

QStringList observationPieces(const QString &text, int limit)
{
    // The text is filtered, scrubbed, upper-cased and cut to `limit` before splitting, so anything
    // past the limit is lost.
    QString rest = separatorScrub(textFilter(text)).toUpper().left(limit);
    QStringList pieces;
    while (!rest.isEmpty()) {
        qsizetype cut = rest.size();
        if (cut > PieceLength) {
            // Each piece ends at the last space at or before position 64, or at 64 when there is
            // none. For example, 100 characters with a space at 60 give pieces of 60 and 39 once
            // the remainder is trimmed.
            const qsizetype space = rest.lastIndexOf(u' ', PieceLength);
            cut = space > 0 ? space : PieceLength;
        }
        pieces << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return pieces;
}

InterchangeMessage claimMessage(const InterchangeClaim &claim, const DentistIdentity &dentist, int region)
{
    InterchangeMessage message;
    // The count starts at five for the segments always written, and addOptional adds one per
    // non-empty optional segment. The count therefore includes UNH and UNT, as checkInterchange
    // expects.
    message.segments = FirstSegments;
    const auto addOptional = [&](const QString &text) {
        if (text.isEmpty())
            return;
        message.text += text;
        ++message.segments;
    };
    message.text = messageHeader(claim, dentist) + patientSegment(claim) + datesSegment(claim) + chargeSegment(claim);
    QString charged = claim.treatmentClaimed ? itemElements(claim.chargedItems, ItemList::Charged) : QString();
    // The ethnic group is appended even when treatment is not claimed, so a TST segment can hold
    // only the 9025 element.
    charged += ethnicGroupElement(claim, region);
    addOptional(listSegment(QStringLiteral("TST"), charged));
    if (!claim.freeItems.empty()) {
        const QString free = listSegment(QStringLiteral("CUR"), itemElements(claim.freeItems, ItemList::Free));
        // This is set when the claim has free items but none yields an element, e.g. none created;
        // the message then has no CUR.
        message.freeItemsWithoutData = free.isEmpty();
        addOptional(free);
    }
    if (claim.charting)
        addOptional(chartingSegment(claim));
    // OBS needs more than one character of observation text, while ENC needs only a non-empty
    // text.
    if (claim.observations.size() > 1)
        addOptional(piecesSegment(QStringLiteral("OBS"), observationPieces(claim.observations, ObservationLimit), false));
    if (!claim.enclosures.isEmpty())
        addOptional(piecesSegment(QStringLiteral("ENC"), observationPieces(claim.enclosures, EnclosureLimit), true));
    // RPA is written only when rpa is 1, so its element is always "1".
    if (claim.rpa == 1)
        addOptional(segment(QStringLiteral("RPA"), {QString::number(claim.rpa)}));
    // The count goes through "##", which would write nothing for 0, but the count never falls
    // below five here.
    message.text += segment(QStringLiteral("UNT"), {formatMask(message.segments, u"##"), formatMask(claim.claimNo, u"00000#")});
    return message;
}

QString buildFileStem(qint64 reference)
{
    // "0##" writes at least three digits without cutting, so 57 gives "A0DPB057" and 1234 gives
    // "A0DPB1234".
    return QStringLiteral("A0DPB") + formatMask(reference, u"0##");
}

QString interchangeFileName(qint64 reference)
{
    return buildFileStem(reference) + QStringLiteral(".snd");
}

} // namespace kest::transmission
