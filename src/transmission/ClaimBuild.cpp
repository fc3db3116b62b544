/*
 * Builds a claims transmission file for one dentist inside one database transaction.
 * buildClaimsSend takes a file number from a counter and records the build. It copies the
 * dentist's selected, non-void claims into a temporary build list and reads them back as
 * InterchangeClaim values with codes, treatment items and charting. It then composes the
 * interchange text and writes it to a pending file. The claims are marked transmitted and the
 * transaction commits; only then does the file take its final name. The build list table named by
 * BuildListTable is the state all steps share, so prepareBuildList must run before readBuildList,
 * markBuilt and the joins in addItems and addCharting.
 */
#include "transmission/ClaimBuild.h"

#include "chart/FeeScales.h"
#include "claims/ClaimRecords.h"
#include "core/NumberText.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/WorkstationSettings.h"
#include "transmission/ClaimBuildCodes.h"
#include "transmission/InterchangeFile.h"

#include <QHash>

namespace kest::transmission {

namespace {

// Scratch table for writeBackCodes, created and dropped within each call.
const QString CodesTable = QStringLiteral("TClaimsItemBuild Codes");
// Names of global counters: FileCounter gives each file its reference, SerialCounter the serial
// that recordBuild stores.
const QString FileCounter = QStringLiteral("A0DPBx");
const QString SerialCounter = QStringLiteral("ClaimBuildSerialNo");
const QString EncoderTitle = QStringLiteral("Encoder");
// Batch size for the inserts in writeBackCodes: 1203 claims go in as three statements of 500, 500
// and 203 rows.
constexpr int WriteBackRows = 500;

// The build list's columns: the claim's under their new names, then the rest under their own.
const QString BuildListColumns = QStringLiteral(
    "REPLACE(LPAD(c.`Claim id`, 6, '0'), ',', '') AS MyClaimNo, c.`PatientIndex` AS zPatientNo, "
    "c.`PatientNu` AS PatientNo, c.`PSurname` AS Surname, d.`New Pin` AS PIN, c.`Treatment Datails` AS TmntClaim, "
    "c.`PFirst Forename` AS Forenames, c.`Acceptance Date` AS RegDate, c.`Dentist Name` AS DentistNo, "
    "c.`version no` AS VersionNo, c.`Dentist Fees` AS ScaleFee, "
    "c.`PDOB`, c.`Status`, c.`Declaration`, c.`Capitation`, c.`void`, c.`seen`, c.`RPA`, c.`SchedNo`, c.`id`, "
    "c.`Dentist Forename`, c.`Dentist Surname`, c.`Dentist Title`, c.`Practice Name`, c.`Address 1`, c.`Address 2`, "
    "c.`Address 3`, c.`Town`, c.`County`, c.`Postcode`, c.`Contract Number`, "
    "c.`PNHS Number`, c.`PAddress 1`, c.`PAddress 2`, c.`PAddress 3`, c.`PTown`, c.`PCounty`, c.`PPostcode`, "
    "c.`PPreviousSurname`, c.`PTitle`, c.`PSex`, "
    "c.`Initial Registration`, c.`Re-Registration`, c.`Other Dentist care`, c.`Occasional Treatment`, "
    "c.`Referral Treatment`, c.`Part NHS`, c.`Patient under18`, c.`Full remission AG2`, c.`Partial remission AG3`, "
    "c.`Expectant mother`, c.`Nursing mother`, c.`Aged 18FT Education`, c.`IncomeSupport`, c.`WFamilyTaxCredit`, "
    "c.`DPersonTaxCredit`, c.`JobSeekerAllowance`, c.`PensionCredit`, c.`IncomeEmpSupport`, c.`universalcredit`, "
    "c.`RemissionEvidence`, c.`TContCareAt18`, c.`OrthoStudycasts`, c.`Trauma`, c.`Item41B`, "
    "c.`Acceptance Date`, DATE_FORMAT(c.`Completion Date`, '%d%m%y') AS `Completion Date`, c.`Examination Date`, "
    "c.`Completion`, c.`Incomplete Treatment`, c.`DateCreated`, "
    "c.`Patient Charges`, c.`Dentist Fees`, c.`Full Dentist Fee`, c.`Full Patient Charges`, c.`ScaleFeeRcv`, "
    "c.`Patient Charge Rcv`, c.`SchedRemission`, "
    "c.`FormUsed`, c.`Observations`, c.`Enclosures`, c.`Treatment HeaderIndex`, c.`submission`, c.`Return Date`, "
    "c.`CareStatus`, c.`Type`, c.`RemissionCode`, c.`FormType`, c.`TntArrangement`, c.`CUR`, c.`CHT`, "
    "c.`ResubmissionCount`, c.`TypeStr`, c.`ExemptionTxt`, c.`CHI_Number`, c.`Myid`, c.`EthnicGroup`, c.`sqind`");

// The 36 tooth columns UR1 to LL9, four quadrants of nine, in the order addItems joins them.
const QStringList ToothColumns = [] {
    QStringList columns;
    for (const char *quadrant : {"UR", "UL", "LR", "LL"})
        for (int position = 1; position <= 9; ++position)
            columns << QLatin1String(quadrant) + QString::number(position);
    return columns;
}();

// The 32 charting result columns ResultUR1 to ResultLL8, four quadrants of eight, read by
// addCharting in this order.
const QStringList ResultColumns = [] {
    QStringList columns;
    for (const char *quadrant : {"UR", "UL", "LR", "LL"})
        for (int position = 1; position <= 8; ++position)
            columns << QStringLiteral("Result") + QLatin1String(quadrant) + QString::number(position);
    return columns;
}();

// The status that marks a claim as chosen for this kind of build; prepareBuildList and markBuilt
// both filter on it.
int selectedStatus(BuildKind kind)
{
    return kind == BuildKind::Claims ? claims::Selected : claims::AssessmentSelected;
}

// Backquotes and prefixes each column: UR1 and UR2 with t. give t.`UR1`, t.`UR2`.
QString quotedList(const QStringList &columns, const QString &prefix)
{
    QStringList quoted;
    for (const QString &column : columns)
        quoted << prefix + u'`' + column + u'`';
    return quoted.join(QStringLiteral(", "));
}

// Maps one build-list row to a claim, reading renamed columns such as MyClaimNo, PIN and RegDate
// by their aliases. Incomplete treatment is true only when the trimmed box holds X, and the query
// indicator stays unset when sqind is null. The four codes are derived last from the box columns;
// the remission code must come before the declaration, which takes it as input.
InterchangeClaim claimOf(const db::Row &row)
{
    InterchangeClaim claim;
    claim.claimNo = row.integer(u"MyClaimNo");
    claim.formUsed = row.text(u"FormUsed");
    // Version number and PIN keep only what leadingNumber reads from the front of their text.
    claim.versionNo = qint64(leadingNumber(row.text(u"VersionNo")));
    claim.pin = qint64(leadingNumber(row.text(u"PIN")));
    claim.contractNumber = row.text(u"Contract Number");
    claim.resubmissionCount = row.integer(u"ResubmissionCount");
    claim.nhsNumber = row.text(u"PNHS Number");
    claim.surname = row.text(u"Surname");
    claim.forenames = row.text(u"Forenames");
    claim.sex = row.text(u"PSex");
    claim.title = row.text(u"PTitle");
    claim.address1 = row.text(u"PAddress 1");
    claim.address2 = row.text(u"PAddress 2");
    claim.address3 = row.text(u"PAddress 3");
    claim.town = row.text(u"PTown");
    claim.county = row.text(u"PCounty");
    claim.postcode = row.text(u"PPostcode");
    claim.previousSurname = row.text(u"PPreviousSurname");
    claim.dateOfBirth = row.date(u"PDOB");
    claim.regDate = row.date(u"RegDate");
    claim.examinationDate = row.date(u"Examination Date");
    claim.completionDate = row.text(u"Completion Date");
    claim.incompleteTreatment = row.text(u"Incomplete Treatment").trimmed() == u"X";
    claim.rpa = row.integer(u"RPA");
    if (!row.isNull(u"sqind"))
        claim.queryIndicator = row.integer(u"sqind");
    // Patient charges are carried as rounded whole pence.
    claim.patientChargesPence = row.money(u"Patient Charges").roundedPence();
    claim.exemptionText = row.text(u"ExemptionTxt");
    claim.treatmentClaimed = row.flag(u"TmntClaim");
    claim.ethnicGroup = row.text(u"EthnicGroup");
    claim.charting = row.flag(u"CHT");
    claim.observations = row.text(u"Observations");
    claim.enclosures = row.text(u"Enclosures");
    const ClaimBoxes boxes = [&row](const QString &column) { return row.text(column); };
    claim.typeStr = claimTypeCode(boxes);
    claim.tntArrangement = treatmentArrangementCode(boxes);
    claim.remissionCode = remissionCode(boxes, {claim.regDate, claim.dateOfBirth, claim.sex});
    claim.declaration = declarationCode(boxes, int(claim.remissionCode));
    return claim;
}

// The coded columns go back onto the build list, money in pence.
void writeBackCodes(db::Database &db, const std::vector<InterchangeClaim> &claims, const std::vector<qint64> &rowIds)
{
    // Dropping first clears a copy left on this connection by an earlier call, since temporary
    // tables belong to the connection.
    db.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + db::quoteIdentifier(CodesTable));
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE ") + db::quoteIdentifier(CodesTable)
            + QStringLiteral(" (`Myid` INT NOT NULL PRIMARY KEY, `TypeStr` VARCHAR(20), `TntArrangement` VARCHAR(20), "
                             "`RemissionCode` INT, `Declaration` INT) ENGINE=Aria"));
    // Each batch is one multi-row INSERT with five parameters per row; rowIds[i] pairs with
    // claims[i] because readBuildList fills both in one pass.
    for (size_t first = 0; first < claims.size(); first += WriteBackRows) {
        const size_t last = std::min(claims.size(), first + WriteBackRows);
        QStringList rows;
        db::Params params;
        for (size_t i = first; i < last; ++i) {
            rows << QStringLiteral("(?, ?, ?, ?, ?)");
            params.insert(params.end(), {rowIds[i], claims[i].typeStr, claims[i].tntArrangement,
                                         claims[i].remissionCode, claims[i].declaration});
        }
        db.exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(CodesTable)
                    + QStringLiteral(" (`Myid`, `TypeStr`, `TntArrangement`, `RemissionCode`, `Declaration`) VALUES ")
                    + rows.join(QStringLiteral(", ")),
                params);
    }
    // Only build-list rows with a coded row are updated, and the same statement turns Patient
    // Charges and ScaleFee into pence, 12.34 becoming 1234, so it runs once per build list.
    db.exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(BuildListTable) + QStringLiteral(" b INNER JOIN ")
            + db::quoteIdentifier(CodesTable)
            + QStringLiteral(" k ON k.`Myid` = b.`Myid` SET b.`TypeStr` = k.`TypeStr`, "
                             "b.`TntArrangement` = k.`TntArrangement`, b.`RemissionCode` = k.`RemissionCode`, "
                             "b.`Declaration` = k.`Declaration`, b.`Patient Charges` = ROUND(b.`Patient Charges` * 100), "
                             "b.`ScaleFee` = ROUND(b.`ScaleFee` * 100)"));
    db.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + db::quoteIdentifier(CodesTable));
}

// The scale code and category a treatment code carries in the loaded fee scale; a code missing
// from the scale yields both empty.
struct FeeRow {
    QString scaleCode;
    QString category;
};

// The working fee scale by code (the first row of each code).
QHash<QString, FeeRow> feeRowsByCode(db::Database &db)
{
    QHash<QString, FeeRow> rows;
    // Ordering by id makes the first row of a repeated code win; later rows with that code are
    // skipped.
    for (const db::Row row : db.query(u"SELECT `Code`, `ScaleCode`, `Cat Code` FROM FeeScales ORDER BY `id`")) {
        const QString code = row.text(u"Code");
        if (!rows.contains(code))
            rows.insert(code, {row.text(u"ScaleCode"), row.text(u"Cat Code")});
    }
    return rows;
}

// Each claim's charged and free items, priced from the fee year of its
// acceptance date; the working copy is built again only when the year changes.
void addItems(const practice::Services &services, std::vector<InterchangeClaim> &claims,
              const std::vector<int> &courses)
{
    db::Database &db = services.db;
    // One query fetches the items of every build-list claim: treatment rows of type 0 with a code
    // and creation date, kept when they name a tooth, count teeth, have a quantity or carry a fee
    // or charge. CONCAT_WS joins the tooth columns with commas and skips nulls.
    const db::ResultSet items = db.query(
        QStringLiteral("SELECT CAST(b.MyClaimNo AS INT) AS claimNo, t.TreatmentCode, t.DateCreated, t.qty, t.FreeBees, "
                       "t.AddTst, CONCAT_WS(',', %1) AS teeth FROM %2 b "
                       "INNER JOIN Treatment t ON t.DummyIndex = b.`Treatment HeaderIndex` "
                       "WHERE t.TreatmentCode IS NOT NULL AND t.Type = '0' AND t.DateCreated IS NOT NULL "
                       "AND (LENGTH(CONCAT_WS('', %1)) > 1 OR t.TeethNotationCount > 0 OR t.qty > '0' "
                       "OR t.`Dentist Fee` > 0 OR t.`Patient Charges` > 0) ORDER BY t.id")
            .arg(quotedList(ToothColumns, QStringLiteral("t.")), db::quoteIdentifier(BuildListTable)));
    // Each claim number maps to its row indices in treatment-id order, so each claim's items keep
    // that order.
    QHash<qint64, std::vector<int>> itemsOfClaim; // rows of the result by claim
    for (int i = 0; i < items.rowCount(); ++i)
        itemsOfClaim[items.row(i).integer(u"claimNo")].push_back(i);

    const int feeMonth = int(practice::getGlobalNumber(db, QStringLiteral("FeeMonth")));
    int loadedYear = 0;
    QHash<QString, FeeRow> fees;
    for (size_t i = 0; i < claims.size(); ++i) {
        InterchangeClaim &claim = claims[i];
        // The fee year comes from the acceptance date and the practice's FeeMonth; a claim without
        // a valid date keeps the year already loaded. loadedYear starts at 0, so the first dated
        // claim always loads a scale, and undated claims before it find no fee rows.
        const int year = claim.regDate.isValid() ? chart::feeYearFor(claim.regDate, feeMonth) : loadedYear;
        // A reload happens at each change between consecutive claims: years 2021, 2021, 2022, 2021
        // load three times, each time for that claim's own course courses[i].
        if (year != loadedYear) {
            chart::loadFeeScale(services, year, courses[i]);
            fees = feeRowsByCode(db);
            loadedYear = year;
        }
        const auto found = itemsOfClaim.constFind(claim.claimNo);
        if (found == itemsOfClaim.constEnd())
            continue;
        for (int index : *found) {
            const db::Row row = items.row(index);
            InterchangeItem item;
            item.treatmentCode = row.text(u"TreatmentCode");
            item.created = !row.isNull(u"DateCreated");
            item.quantity = row.integer(u"qty");
            // The tooth columns in their order, nulls left out; no tooth mark holds a comma.
            for (const QString &tooth : row.text(u"teeth").split(u','))
                if (tooth.size() > 1)
                    item.teeth << tooth;
            item.addTst = row.text(u"AddTst");
            // A code missing from the loaded scale gets an empty FeeRow; items with FreeBees 1
            // then go to the free list, all others to the charged list.
            const FeeRow fee = fees.value(item.treatmentCode);
            item.scaleCode = fee.scaleCode;
            item.category = fee.category;
            (row.integer(u"FreeBees") == 1 ? claim.freeItems : claim.chargedItems).push_back(item);
        }
    }
}

void addCharting(db::Database &db, std::vector<InterchangeClaim> &claims)
{
    // Reads charting results, in id order, only for build-list claims whose CHT is non-zero.
    const db::ResultSet charting = db.query(
        QStringLiteral("SELECT CAST(b.MyClaimNo AS INT) AS claimNo, %1 FROM `Approval Charting` a INNER JOIN %2 b "
                       "ON a.TreatmentIndexHeader = b.`Treatment HeaderIndex` WHERE b.CHT <> 0 ORDER BY a.id")
            .arg(quotedList(ResultColumns, QStringLiteral("a.")), db::quoteIdentifier(BuildListTable)));
    QHash<qint64, QStringList> results;
    for (const db::Row row : charting) {
        const qint64 claimNo = row.integer(u"claimNo");
        // Only the first charting row of each claim is kept.
        if (results.contains(claimNo))
            continue;
        QStringList values;
        for (const QString &column : ResultColumns)
            values << row.text(column);
        results.insert(claimNo, values);
    }
    // A claim with charting but no result row gets an empty list; claims without charting are left
    // as they are.
    for (InterchangeClaim &claim : claims)
        if (claim.charting)
            claim.chartingResults = results.value(claim.claimNo);
}

// Records the dentist's selected, non-void claims in ClaimBuild with this build's serial, date and
// file number; a claim already recorded has those three columns replaced. The serial is one more
// than the counter value returned, or 1 when none comes back.
void recordBuild(const practice::Services &services, int dentist, qint64 fileNo)
{
    db::Database &db = services.db;
    const std::optional<qint64> serial = practice::reserveGlobalCounterBlock(db, SerialCounter, 1);
    const QDateTime now = services.clock.now();
    db.exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `SerialNo`, `BuildDate`, `FileNo`, `theDateCreated`) "
            u"SELECT `Claim id`, ?, ?, ?, ? FROM `Claim Header` WHERE `Dentist Name` = ? AND `Status` = ? AND `void` = 0 "
            u"ON DUPLICATE KEY UPDATE `SerialNo` = VALUES(`SerialNo`), `BuildDate` = VALUES(`BuildDate`), "
            u"`FileNo` = VALUES(`FileNo`)",
            {serial.value_or(0) + 1, now.date(), fileNo, now, dentist, int(claims::Selected)});
}

// Header fields come from the workstation's local settings, with the current time.
InterchangeHeaderValues headerValues(const practice::Services &services)
{
    const practice::WorkstationSettings &workstation = services.workstation;
    return {workstation.getLocalText(QStringLiteral("Practice SiteNo")),
            workstation.getLocalText(QStringLiteral("RevisionLevel")),
            workstation.getLocalText(QStringLiteral("TxTestMode")), services.clock.now()};
}

// The file's text and the claim numbers it carries.
Interchange composeInterchange(const practice::Services &services, qint64 reference,
                               const std::vector<InterchangeClaim> &claims, const DentistIdentity &dentist)
{
    // The user is told once for each claim whose message has free items without data, so several
    // such claims prompt several times. The trailer carries the reference and the claim count.
    Interchange interchange;
    interchange.text = interchangeHeader(reference, headerValues(services));
    const int region = services.workstation.region();
    for (const InterchangeClaim &claim : claims) {
        const InterchangeMessage message = claimMessage(claim, dentist, region);
        if (message.freeItemsWithoutData)
            services.prompter.inform(QStringLiteral("No Treatment data found"), QStringLiteral("Treatment Data"));
        interchange.text += message.text;
        interchange.messages.push_back({claim.claimNo, message.segments});
    }
    interchange.text += interchangeTrailer(reference, int(claims.size()));
    interchange.reference = reference;
    return interchange;
}

void tellNothingEncoded(const practice::Services &services)
{
    services.prompter.inform(QStringLiteral("Encoding errors encountered. No claims encoded."), EncoderTitle);
}

} // namespace

// Reserves one number from the file counter; a missing counter throws BuildFailure, which
// buildClaimsSend reports as a failed build.
qint64 takeFileNumber(db::Database &db)
{
    const std::optional<qint64> reference = practice::reserveGlobalCounterBlock(db, FileCounter, 1);
    if (!reference)
        throw BuildFailure(QStringLiteral("The practice has no interchange file counter (A0DPBx)."));
    return *reference;
}

// Moves the built claims from selected to transmitted in Claim Header and in the matching temp
// table, joined to the build list on Myid. The status condition leaves alone any row whose status
// changed after the list was made.
void markBuilt(db::Database &db, BuildKind kind)
{
    const bool assessments = kind == BuildKind::Assessments;
    const int built = assessments ? claims::AssessmentTransmitted : claims::Transmitted;
    for (const char *table : {"Claim Header", assessments ? "claimheaderOHAtemp" : "claimheadertemp"})
        db.exec(QStringLiteral("UPDATE %1 c INNER JOIN %2 b ON b.`Myid` = c.`Myid` SET c.`Status` = ? "
                               "WHERE c.`Status` = ? AND c.`void` = 0")
                    .arg(db::quoteIdentifier(QLatin1String(table)), db::quoteIdentifier(BuildListTable)),
                {built, selectedStatus(kind)});
}

void tellNothingToBuild(const practice::Services &services)
{
    services.prompter.inform(QStringLiteral("No patient record found to build"), QStringLiteral("Build Transmission file"));
}

void tellBuildComplete(const practice::Services &services)
{
    services.prompter.inform(QStringLiteral("Encoding Complete"), EncoderTitle);
}

// Shows two messages: the site number one, then the nothing-encoded notice.
void tellIncorrectSiteNumber(const practice::Services &services)
{
    services.prompter.inform(QStringLiteral("Incorrect Practice Site Number. Please enter correct Practice Site "
                                            "Number. ie goto Patient Treatment, Utilities"));
    tellNothingEncoded(services);
}

// Used when the transaction committed but naming the file failed, so the claims are already marked
// sent.
void tellBuiltButNotNamed(const practice::Services &services, const QString &why)
{
    services.prompter.inform(why + QStringLiteral("\nThe claims are marked sent; the next build gives the file its name."),
                             EncoderTitle, platform::PromptIcon::Critical);
}

void tellBuildFailure(const practice::Services &services, const QString &why)
{
    services.prompter.inform(why, EncoderTitle, platform::PromptIcon::Critical);
    tellNothingEncoded(services);
}

// Rebuilds the build list from the dentist's selected, non-void claims in claim-number order and
// returns its row count. The inner join with Employee Data leaves out claims whose dentist has no
// row there.
int prepareBuildList(db::Database &db, int dentist, BuildKind kind)
{
    const QString table = db::quoteIdentifier(BuildListTable);
    db.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + table);
    // Aria: the list is written whole, read and dropped, and needs no
    // transactions of its own; it fills several times faster than InnoDB.
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 (PRIMARY KEY (`Myid`)) ENGINE=Aria SELECT %2 "
                           "FROM `Claim Header` c INNER JOIN `Employee Data` d ON c.`Dentist Name` = d.`Payroll ID` "
                           "WHERE c.`Dentist Name` = ? AND c.`Status` = ? AND c.`void` = 0 ORDER BY c.`Claim id`")
                .arg(table, BuildListColumns),
            {dentist, selectedStatus(kind)});
    return int(db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ") + table));
}

// Reads the list in numeric claim order, keeping row ids and treatment courses in vectors parallel
// to the claims, so index i of each names the same row. Codes are written back before items and
// charting are added.
std::vector<InterchangeClaim> readBuildList(const practice::Services &services)
{
    db::Database &db = services.db;
    const db::ResultSet rows = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY CAST(MyClaimNo AS INT)")
                                            .arg(db::quoteIdentifier(BuildListTable)));
    std::vector<InterchangeClaim> claims;
    std::vector<qint64> rowIds;
    std::vector<int> courses;
    claims.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows) {
        claims.push_back(claimOf(row));
        rowIds.push_back(row.integer(u"Myid"));
        courses.push_back(row.int32(u"Treatment HeaderIndex"));
    }
    writeBackCodes(db, claims, rowIds);
    addItems(services, claims, courses);
    addCharting(db, claims);
    return claims;
}

// Returns empty items when no Employee Data row of type Dentist has this payroll id; otherwise the
// first row's four values, trimmed.
DentistItems dentistItems(db::Database &db, int dentist)
{
    const db::ResultSet rows = db.query(
        u"SELECT `Medical Protection Number`, `Contract`, `Health Service Number`, `New Pin` "
        u"FROM `Employee Data` WHERE `Type` = 'Dentist' AND `Payroll ID` = ?",
        {dentist});
    if (rows.isEmpty())
        return {};
    const db::Row row = rows.first();
    return {row.text(u"Medical Protection Number").trimmed(), row.text(u"Contract").trimmed(),
            row.text(u"Health Service Number").trimmed(), row.text(u"New Pin").trimmed()};
}

// False when the stored practice site number contains the text Site.
bool siteNumberValid(const practice::Services &services)
{
    return !services.workstation.getLocalText(QStringLiteral("Practice SiteNo")).contains(QStringLiteral("Site"));
}

// Every step runs in one transaction. The returns for an empty list or a bad site number come
// before the commit and leave result as constructed.
BuildResult buildClaimsSend(const practice::Services &services, int dentist)
{
    db::Database &db = services.db;
    BuildResult result;
    try {
        db::Transaction transaction(db);
        // The file number comes first because finishInterruptedBuilds and recordBuild both take
        // it.
        const qint64 reference = takeFileNumber(db);
        finishInterruptedBuilds(settingFolder(services.workstation, TransmissionFolderSetting), reference);
        recordBuild(services, dentist, reference);
        if (prepareBuildList(db, dentist, BuildKind::Claims) == 0) {
            tellNothingToBuild(services);
            return result;
        }
        const std::vector<InterchangeClaim> claims = readBuildList(services);
        if (!siteNumberValid(services)) {
            tellIncorrectSiteNumber(services);
            return result;
        }
        const DentistItems items = dentistItems(db, dentist);
        const DentistIdentity identity{items.protectionNumber, items.contract};
        const Interchange interchange = composeInterchange(services, reference, claims, identity);
        PendingInterchangeFile file(transmissionFolder(services.workstation), interchangeFileName(reference));
        file.write(interchange);
        markBuilt(db, BuildKind::Claims);
        // The database decides: the file takes its final name only once the
        // build stands, and a build stopped in between is named by the next.
        transaction.commit();
        // result is filled before publish, so a BuildFailure thrown by publish is told as built
        // but not named, and the built result is still returned.
        result = {true, file.finalPath(), int(claims.size())};
        file.publish();
    } catch (const BuildFailure &e) {
        if (result.built) {
            tellBuiltButNotNamed(services, e.message());
            return result;
        }
        tellBuildFailure(services, e.message());
        return result;
    } catch (const db::DbError &e) {
        services.log.write(QStringLiteral("buildClaimsSend"), e.message());
        tellBuildFailure(services, e.message());
        return result;
    }
    // Reached only after the file was published.
    tellBuildComplete(services);
    return result;
}

} // namespace kest::transmission
