/*
 * Reads one received interchange from the payment authority and writes it into the database inside
 * a single transaction. storeResponseFile splits the Latin-1 text into segments and claims the
 * file by its SHA-256 checksum in `ReceivedFile`. It then hands the segments to ResponseStore,
 * which loads the patient names of every claim the ISP and RSP lines name before walking the
 * segments in order. Each stored line becomes a `Report` row, buffered and written in batched
 * INSERTs, and ISP amounts are gathered per claim and written in batched UPDATEs of `Claim
 * Header`. The interchange, message and contract state carried from segment to segment decides the
 * date, serial number and contract each row takes.
 */
#include "transmission/ResponseFile.h"

#include "claims/ClaimRecords.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "transmission/Segments.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <optional>
#include <vector>

namespace kest::transmission {

namespace {

using db::Params;
using db::SqlValue;

// Rows sent to the server in one INSERT; claims looked up in one SELECT.
// Statements are few and large: each one costs far more than a row in it.
constexpr int RowsPerInsert = 1000;
constexpr int ClaimsPerLookup = 500;
// Distinct claims held before flushPayments runs; each adds five parameters to its UPDATE, so a
// full batch sends 1007.
constexpr int ClaimsPerPayment = 200;

const QString ReportColumns = QStringLiteral(
    "(`DateSent`, `Filename`, `SerialNo`, `Type`, `Contract`, `ClaimNo`, `Code`, `Message`, `RMessage`, "
    "`PatDetails`, `USerialNo`, `theDateCreated`, `Archived`)");
// Twelve markers per row, matching the twelve values addRow appends; `Archived` is written as 0 in
// the SQL itself.
const QString ReportRowPlaceholders = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");

// ISP elements: the claim, the fee paid and the patient charge taken (pence),
// two references of the authority's own, then the text of the line.
constexpr int IspClaim = 1;
constexpr int IspFeePaid = 2;
constexpr int IspChargeTaken = 3;
constexpr int IspFirstReference = 4;
constexpr int IspLastReference = 5;
constexpr int IspFirstText = 6;
constexpr int IspLastText = 9;

// The elements of the other segments.
constexpr int UnbDate = 4;          // yymmdd:hhmm
constexpr int UnbReference = 5;
constexpr int UnhContract = 3;
constexpr int RmuCode = 1;
constexpr int RmuFirstWording = 2;
constexpr int UciSite = 1;
constexpr int UciSender = 2;
constexpr int UciFileNumber = 3;
constexpr int UciCode = 4;
constexpr int RspContract = 1;
constexpr int RspClaim = 2;
constexpr int RspCode = 3;
constexpr int RspMarkerValues = 4;  // one component per marker
constexpr int SdlContract = 1;
constexpr int SdlPaymentDate = 2;

// Only these two UCI codes get a wording; any other code still stores an acknowledgement row, with
// an empty message.
const QString AcknowledgedCode = QStringLiteral("1");
const QString RejectedCode = QStringLiteral("4");

// Fields left empty are filled by addRow: serialNo from the interchange and contract from the
// current message; claimNo, rMessage, patDetails and uSerialNo are stored as NULL when empty.
struct ReportRow {
    QString type = {};
    QString serialNo = {};
    QString contract = {};
    QString claimNo = {};
    QString message = {};
    QString rMessage = {};
    QString patDetails = {};
    QString uSerialNo = {};
};

struct Payment {
    Money fee;
    Money charge;
};

// Every component of elements first to last, with last capped at the element count, empty
// components dropped and the rest joined by single spaces: components ["A","B"], [""], ["C"] give
// "A B C".
QString joinedElements(const Segment &segment, int first, int last)
{
    QStringList parts;
    for (int position = first; position <= last && position <= segment.elementCount(); ++position)
        parts += segment.components(position);
    parts.removeAll(QString());
    return parts.join(u' ');
}

// Whole pence after trimming; empty text, a decimal point or any other non-digit gives nullopt,
// which keeps the ISP line from paying its claim.
std::optional<Money> penceAmount(const QString &text)
{
    bool ok = false;
    const qint64 pence = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<Money>(Money::fromPence(pence)) : std::nullopt;
}

QString patientName(const QString &title, const QString &surname, const QString &forename)
{
    return title + QStringLiteral("  ") + surname + u' ' + forename;
}

// One file's content on its way into the database.
class ResponseStore {
public:
    // now stamps `theDateCreated` on every row and sets the oldest acceptance year a payment may
    // reach.
    ResponseStore(db::Database &db, QString fileName, QDateTime now)
        : m_db(db), m_fileName(std::move(fileName)), m_now(std::move(now))
    {
    }

    // Names are loaded before any row is built so each row can carry its patient, and both buffers
    // are flushed at the end because they otherwise write only when full or, for payments, at the
    // next UNB.
    void store(const QList<Segment> &segments, StoredFile &result)
    {
        loadPatientNames(segments);
        for (const Segment &segment : segments)
            dispatch(segment);
        flushRows();
        flushPayments();
        result.rows = m_rowsAdded;
        result.claimsPaid = m_claimsPaid;
    }

    QString serialNo() const { return m_serialNo; }

private:
    // Tags not tested here store nothing.
    void dispatch(const Segment &segment)
    {
        const QString tag = segment.tag();
        if (tag == u"UNB") {
            beginInterchange(segment);
            return;
        }
        // UNH starts a message whose contract stands for rows that carry none; UNT and UNZ end it,
        // so later rows fall back to AnyContract.
        if (tag == u"UNH")
            m_contract = segment.component(UnhContract, 0);
        else if (tag == u"UNT" || tag == u"UNZ")
            m_contract.clear();
        else if (tag == u"BUL")
            addRow({.type = BulletinType, .message = segment.textAfterTag().trimmed()});
        else if (tag == u"RMU")
            defineResponse(segment);
        else if (tag == u"ISP")
            storeServicePayment(segment);
        else if (tag == u"UCI")
            storeAcknowledgement(segment);
        else if (tag == u"RSP")
            storeResponse(segment);
        else if (tag == u"SDL")
            storePaymentDate(segment);
    }

    void beginInterchange(const Segment &unb)
    {
        flushPayments(); // they take the date of their own interchange
        // Only the yymmdd component before the time is read; a bad date throws out of store, so
        // storeResponseFile never reaches its commit.
        const QString date = unb.component(UnbDate, 0);
        m_dateSent = interchangeDate(date);
        if (m_dateSent.isNull())
            throw ResponseFileError(QStringLiteral("its interchange date \"%1\" is not a date").arg(date));
        // The serial number of every following row that brings none of its own.
        m_serialNo = unb.element(UnbReference);
        m_contract.clear();
    }

    void defineResponse(const Segment &rmu)
    {
        const QString code = rmu.element(RmuCode);
        const QString wording = joinedElements(rmu, RmuFirstWording, rmu.elementCount());
        // Upserted so a code sent again takes its newest wording, and cached so RSP lines in this
        // file need no lookup.
        m_db.exec(u"INSERT INTO `Response` (`Code`, `Message`) VALUES (?, ?) "
                  u"ON DUPLICATE KEY UPDATE `Message` = VALUES(`Message`)",
                  {code, wording});
        m_responses.insert(code, wording);
    }

    void storeServicePayment(const Segment &isp)
    {
        // A claim number of 0, or one with no `Claim Header` row, finds an empty name, stored as
        // NULL.
        const QString claimText = isp.element(IspClaim);
        addRow({.type = ServicePaymentType,
                .claimNo = claimText,
                .message = joinedElements(isp, IspFirstText, IspLastText),
                .rMessage = joinedElements(isp, IspFirstReference, IspLastReference),
                .patDetails = m_names.value(claimNumberOf(claimText))});
        const auto fee = penceAmount(isp.element(IspFeePaid));
        const auto charge = penceAmount(isp.element(IspChargeTaken));
        const int claim = claimNumberOf(claimText);
        // The row is kept even when the claim or an amount cannot be read; only the payment is
        // skipped.
        if (claim > 0 && fee && charge)
            payClaim(claim, {*fee, *charge});
    }

    // A later line for the same claim overwrites the amounts of an earlier one.
    void payClaim(int claim, Payment payment)
    {
        // QHash insert replaces, so the batch counts distinct claims and flushes at exactly 200 of
        // them.
        m_payments.insert(claim, payment);
        if (m_payments.size() == ClaimsPerPayment)
            flushPayments();
    }

    // A claim still waiting for its money takes the amounts; one already
    // posted to the account, deleted, or accepted too long ago does not.
    void flushPayments()
    {
        if (m_payments.isEmpty())
            return;
        db::Params fees;
        db::Params charges;
        db::Params claims;
        for (auto i = m_payments.cbegin(); i != m_payments.cend(); ++i) {
            fees.insert(fees.end(), {i.key(), i->fee});
            charges.insert(charges.end(), {i.key(), i->charge});
            claims.emplace_back(i.key());
        }
        // For two claims whens is "WHEN ? THEN ? WHEN ? THEN ?", used once for the fee and once
        // for the charge, and marks is "?,?".
        const QString whens = QStringList(m_payments.size(), QStringLiteral("WHEN ? THEN ?")).join(u' ');
        const QString marks = QStringList(m_payments.size(), QStringLiteral("?")).join(u',');
        // Parameters follow the markers in order: fee pairs, charge pairs, return date and the two
        // result statuses, the claim ids, then the three statuses allowed and the oldest year, 5n
        // + 7 in all for n claims.
        db::Params params = fees;
        params.insert(params.end(), charges.cbegin(), charges.cend());
        params.insert(params.end(), {m_dateSent, int(claims::ClaimStatus::PaidChargeDiffers), int(claims::ClaimStatus::Paid)});
        params.insert(params.end(), claims.cbegin(), claims.cend());
        // In year Y only claims accepted in Y - 2 or later can be paid.
        params.insert(params.end(), {int(claims::ClaimStatus::Transmitted), int(claims::ClaimStatus::Paid),
                                     int(claims::ClaimStatus::PaidChargeDiffers),
                                     m_now.date().year() - PayableYearsBack});
        // `Status` is set after `Patient Charge Rcv`, so it compares the charge just received.
        m_claimsPaid += int(m_db.exec(
            QStringLiteral("UPDATE `Claim Header` SET `ScaleFeeRcv` = CASE `Claim id` ") + whens
                + QStringLiteral(" END, `Patient Charge Rcv` = CASE `Claim id` ") + whens
                + QStringLiteral(" END, `Return Date` = ?, `Status` = CASE WHEN COALESCE(`Patient Charge Rcv`, 0) "
                                 "<> COALESCE(`Patient Charges`, 0) THEN ? ELSE ? END WHERE `Claim id` IN (")
                + marks
                + QStringLiteral(") AND `void` = 0 AND `Status` IN (?, ?, ?) AND YEAR(`Acceptance Date`) >= ?"),
            params));
        m_payments.clear();
    }

    void storeAcknowledgement(const Segment &uci)
    {
        const QString site = uci.element(UciSite);
        // The file name is the sender and file number followed by ".Snd"; the file number also
        // replaces the interchange's serial number on this row.
        const QString file = uci.element(UciSender) + uci.element(UciFileNumber) + QStringLiteral(".Snd");
        const QString code = uci.element(UciCode);
        QString message;
        if (code == AcknowledgedCode)
            message = QStringLiteral("File ") + file + QStringLiteral(" Acknowledged: For Site: ") + site;
        else if (code == RejectedCode)
            message = QStringLiteral("File ") + file + QStringLiteral(" Rejected: For Site: ") + site;
        addRow({.type = AcknowledgementType,
                .serialNo = uci.element(UciFileNumber),
                .message = message,
                .uSerialNo = file});
    }

    // RSP+contract+claim+code+values of the code's markers'
    void storeResponse(const Segment &rsp)
    {
        // The code's wording, from this file's RMU lines or from `Response`, has its markers
        // filled from the components of the fourth element.
        const QString claimText = rsp.element(RspClaim);
        addRow({.type = ResponseType,
                .contract = contractOrAny(rsp.element(RspContract)),
                .claimNo = claimText,
                .message = fillMarkers(wordingOf(rsp.element(RspCode)), rsp.components(RspMarkerValues)),
                .patDetails = m_names.value(claimNumberOf(claimText))});
        // Later rows without a contract take this one until the next UNH, UNT or UNZ; an empty
        // contract leaves them on AnyContract.
        m_contract = rsp.element(RspContract);
    }

    void storePaymentDate(const Segment &sdl)
    {
        // The message shows the first two and last two characters joined by a slash; anything
        // between them is dropped.
        const QString date = sdl.element(SdlPaymentDate);
        addRow({.type = PaymentScheduleType,
                .contract = contractOrAny(sdl.element(SdlContract)),
                .message = QStringLiteral("Payments will be made on ") + date.left(2) + u'/' + date.right(2)});
        m_contract = sdl.element(SdlContract);
    }

    static QString contractOrAny(const QString &contract)
    {
        return contract.isEmpty() ? AnyContract : contract;
    }

    // Codes are cached even when their wording is empty, so each unknown code costs one query per
    // file.
    QString wordingOf(const QString &code)
    {
        const auto known = m_responses.constFind(code);
        if (known != m_responses.cend())
            return *known;
        const QString wording = responseText(m_db, code);
        m_responses.insert(code, wording);
        return wording;
    }

    void addRow(ReportRow row)
    {
        // UCI rows bring their own serial number; the others take the current interchange's.
        if (row.serialNo.isEmpty())
            row.serialNo = m_serialNo;
        if (row.contract.isEmpty())
            row.contract = contractOrAny(m_contract);
        // m_dateSent is the date of the interchange the row was read in, and `Code` is NULL on
        // every row.
        m_pending.insert(m_pending.end(), {m_dateSent, m_fileName, row.serialNo, row.type, row.contract,
                             SqlValue::textOrNull(row.claimNo), db::Null, row.message, SqlValue::textOrNull(row.rMessage),
                             SqlValue::textOrNull(row.patDetails), SqlValue::textOrNull(row.uSerialNo), m_now});
        // At 1000 rows the buffer holds 12000 parameters and is written in one INSERT.
        if (++m_pendingRows == RowsPerInsert)
            flushRows();
    }

    void flushRows()
    {
        if (m_pendingRows == 0)
            return;
        QStringList placeholders(m_pendingRows, ReportRowPlaceholders);
        m_db.exec(QStringLiteral("INSERT INTO `Report` ") + ReportColumns + QStringLiteral(" VALUES ")
                      + placeholders.join(u','),
                  m_pending);
        // The running total becomes StoredFile::rows.
        m_rowsAdded += m_pendingRows;
        m_pending.clear();
        m_pendingRows = 0;
    }

    // The patients of every claim the file names, in a few statements.
    void loadPatientNames(const QList<Segment> &segments)
    {
        QList<int> claims;
        for (const Segment &segment : segments) {
            const QString tag = segment.tag();
            // Each of the two tags is read at its own claim element, and a claim already seen is
            // not queried again.
            const int claim = claimNumberOf(segment.element(tag == u"ISP" ? IspClaim : RspClaim));
            if ((tag == u"ISP" || tag == u"RSP") && claim > 0 && !m_names.contains(claim)) {
                // An empty entry goes in first, so a claim with no `Claim Header` row counts as
                // looked up and yields an empty name.
                m_names.insert(claim, QString());
                claims.append(claim);
            }
        }
        // Claims go 500 to a SELECT: 1200 claims take three queries, of 500, 500 and 200.
        for (qsizetype from = 0; from < claims.size(); from += ClaimsPerLookup) {
            const auto chunk = claims.mid(from, ClaimsPerLookup);
            Params params(chunk.cbegin(), chunk.cend());
            const QStringList marks(chunk.size(), QStringLiteral("?"));
            const auto rows = m_db.query(QStringLiteral("SELECT `Claim id`, `PTitle`, `PSurname`, `PFirst Forename` FROM `Claim Header` "
                                                        "WHERE `Claim id` IN (")
                                             + marks.join(u',') + QStringLiteral(") ORDER BY `Myid`"),
                                         params);
            // Rows come in `Myid` order and patientName is never empty, so the first row for a
            // claim id sets its name and later rows are ignored.
            for (const auto row : rows) {
                QString &name = m_names[row.int32(u"Claim id")];
                if (name.isEmpty())
                    name = patientName(row.text(u"PTitle"), row.text(u"PSurname"), row.text(u"PFirst Forename"));
            }
        }
    }

    db::Database &m_db;
    const QString m_fileName;
    const QDateTime m_now;
    QDate m_dateSent;
    QString m_serialNo;
    QString m_contract; // of the message being read
    QHash<int, QString> m_names;
    QHash<QString, QString> m_responses;
    QHash<int, Payment> m_payments;
    Params m_pending;
    int m_pendingRows = 0;
    int m_rowsAdded = 0;
    int m_claimsPaid = 0;
};

// Hex SHA-256 of the raw bytes, so the same content under another file name is found as already
// stored.
QString checksumOf(const QByteArray &content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

} // namespace

StoredFile storeResponseFile(db::Database &db, const QString &fileName, const QByteArray &content, const QDateTime &now)
{
    // Latin-1 decoding maps each byte to one character, so no content fails to decode.
    const QList<Segment> segments = splitSegments(QString::fromLatin1(content));
    if (segments.isEmpty() || segments.first().tag() != u"UNB")
        throw ResponseFileError(QStringLiteral("it does not begin with an interchange header (UNB)"));

    const QString checksum = checksumOf(content);
    StoredFile result;
    db::Transaction transaction(db);
    // Claimed first: a second workstation storing the same file waits here, then finds it stored.
    if (db.exec(u"INSERT IGNORE INTO `ReceivedFile` (`Checksum`, `Filename`, `theDateCreated`) VALUES (?, ?, ?)",
                {checksum, fileName, now})
        == 0) {
        // Returns without committing, with rows and claimsPaid left at 0.
        result.alreadyStored = true;
        return result;
    }
    ResponseStore store(db, fileName, now);
    store.store(segments, result);
    // The serial number kept is that of the last UNB read.
    db.exec(u"UPDATE `ReceivedFile` SET `SerialNo` = ? WHERE `Checksum` = ?", {store.serialNo(), checksum});
    transaction.commit();
    return result;
}

QString responseText(db::Database &db, const QString &code)
{
    return db.scalar(u"SELECT `Message` FROM `Response` WHERE `Code` = ?", {code}).value_or(QString());
}

QString fillMarkers(const QString &wording, const QStringList &values)
{
    // Wording "Claim <no> late by <" with values ["12"] gives "Claim 12 late by <": the first
    // marker takes the value, and the lone "<" has none, so it stays.
    static const QRegularExpression marker(QStringLiteral("<[^<>]*>|<"));
    QString filled;
    qsizetype from = 0;
    qsizetype next = 0;
    auto matches = marker.globalMatch(wording);
    while (matches.hasNext()) {
        const auto match = matches.next();
        filled += wording.mid(from, match.capturedStart() - from);
        filled += next < values.size() ? values.at(next++) : match.captured();
        from = match.capturedEnd();
    }
    return filled + wording.mid(from);
}

QString claimPatientName(db::Database &db, int claim)
{
    // When the claim id appears more than once, the row with the lowest `Myid` gives the name.
    const auto rows = db.query(u"SELECT `PTitle`, `PSurname`, `PFirst Forename` FROM `Claim Header` "
                               u"WHERE `Claim id` = ? ORDER BY `Myid` LIMIT 1",
                               {claim});
    if (rows.isEmpty())
        return QString();
    const auto row = rows.first();
    return patientName(row.text(u"PTitle"), row.text(u"PSurname"), row.text(u"PFirst Forename"));
}

int claimNumberOf(const QString &text)
{
    // "1,234" and "001234" both give 1234; negative, zero, too-large or non-numeric text gives 0,
    // which the store treats as no claim.
    QString digits = text.trimmed();
    digits.remove(u',');
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

QDate interchangeDate(const QString &yymmdd)
{
    // Month or day values out of range pass the pattern but give a null QDate.
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    if (!sixDigits.match(yymmdd).hasMatch())
        return QDate();
    return QDate(2000 + yymmdd.left(2).toInt(), yymmdd.mid(2, 2).toInt(), yymmdd.right(2).toInt());
}

} // namespace kest::transmission
