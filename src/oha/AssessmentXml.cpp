/*
 * Turns the claims on the transmission build list into one XML interchange document and files it
 * as a build. For each listed claim, in numeric claim order, it writes practice identifiers, the
 * patient's header details, the claim's linked appointments and, when the claim's latest tblPerio
 * row is a routine or urgent assessment, that assessment with its ToothSurfOHA findings and
 * proposed treatment. buildAssessmentClaims runs it all in one database transaction: it fills the
 * build list, writes the document, checks that it parses, stores it under a pending name, moves
 * the linked appointments to sent and marks the claims built, and only after commit gives the file
 * its final name.
 */
#include "oha/AssessmentXml.h"

#include "claims/ClaimRecords.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Transaction.h"
#include "oha/Assessment.h"
#include "oha/SurfaceSections.h"
#include "practice/Services.h"
#include "transmission/ClaimBuild.h"
#include "transmission/InterchangeFile.h"
#include "transmission/InterchangeWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>

namespace kest::oha {

namespace {

using transmission::BuildFailure;
using transmission::BuildKind;

// The workstation setting that names the folder the document is written to.
const QString FolderSetting = QStringLiteral("WebFilePathTxTransmission");
const QString SchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString SchemaLocation = QStringLiteral("DentalPilot_Transfer_Schema_Release_2.6.xsd");
const QString DateFormat = QStringLiteral("ddMMyyyy");
const QString FindingCode = QStringLiteral("F550"); // a surface row of the assessment, not proposed treatment
// Appointment statuses: only status 2 rows go into a document, and building moves them to 3, so a
// later build does not send them again.
constexpr int LinkedAppointment = 2;
constexpr int SentAppointment = 3;
// ohatyp values: 3 is urgent, anything up to 2 is routine, and anything higher carries no
// assessment.
constexpr int LastRoutineAssessment = 2;
constexpr int UrgentAssessment = 3;
constexpr int Sextants = 6;

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A yes/no answer as stored: a number other than 0, or the text "True" or "Yes".
bool isYes(const QString &stored)
{
    const QString text = stored.trimmed();
    bool isNumber = false;
    // Examples: "-1" (StoredYes) and "5" are yes, "0" is no; empty or other text fails the number
    // parse and is yes only for True or Yes in any case.
    const qint64 number = text.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return text.compare(u"True", Qt::CaseInsensitive) == 0 || text.compare(u"Yes", Qt::CaseInsensitive) == 0;
}

QString dateText(const QDate &date)
{
    // An invalid or null date gives an empty string, which writeValue then drops; a valid one is
    // eight digits, day first, with no separators.
    return date.isValid() ? date.toString(DateFormat) : QString();
}

QString timeText(const QString &stored)
{
    // Only a stored time of exactly hours:minutes:seconds is accepted: "14:05:00" becomes "1405";
    // anything else gives an empty string and the element is left out.
    const QTime time = QTime::fromString(stored, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("HHmm")) : QString();
}

// An element whose value is empty is left out.
void writeValue(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    if (!value.isEmpty())
        xml.writeTextElement(name, value);
}

// Unlike writeValue, a flag element is always written, even when false.
void writeFlag(QXmlStreamWriter &xml, const QString &name, bool value)
{
    xml.writeTextElement(name, trueFalse(value));
}

// Columns written under their own names, in the order given.
void writeColumns(QXmlStreamWriter &xml, const db::Row &row, const QStringList &columns)
{
    // The column list decides the form: a Flag column is always written as True or False through
    // isYes, so an empty flag becomes False, while any other column is omitted when its text is
    // empty.
    for (const QString &column : columns) {
        // The yes/no answers are written "True"/"False".
        if (const AssessmentColumn *answer = findColumn(column); answer && answer->kind == ColumnKind::Flag)
            writeFlag(xml, column, isYes(row.text(column)));
        else
            writeValue(xml, column, row.text(column));
    }
}

struct Field {
    const char *element;
    const char *column;
};

// For elements whose names differ from their columns; each value goes through writeValue, so empty
// columns leave no element.
void writeFields(QXmlStreamWriter &xml, const db::Row &row, std::initializer_list<Field> fields)
{
    for (const Field &field : fields)
        writeValue(xml, QString::fromLatin1(field.element), row.text(QString::fromLatin1(field.column)));
}

// The codes of a "+"-separated list ("1+3+").
QStringList codesOf(const QString &list)
{
    // Empty parts are skipped, so the trailing "+" adds no code and an empty list gives none.
    return list.split(u'+', Qt::SkipEmptyParts);
}

struct PracticeIds {
    QString contract;
    QString performer;
    QString location;
    QString authorisation;
};

PracticeIds practiceIds(db::Database &db, int dentist)
{
    const transmission::DentistItems items = transmission::dentistItems(db, dentist);
    // The dentist's items are renamed for the practice block: the health service number is the
    // performer, the protection number the location and the PIN the authorisation.
    return {items.contract, items.healthServiceNumber, items.protectionNumber, items.pin};
}

void writePracticeDetails(QXmlStreamWriter &xml, const PracticeIds &ids)
{
    xml.writeStartElement(QStringLiteral("practice_Details"));
    writeValue(xml, QStringLiteral("cno"), ids.contract);
    writeValue(xml, QStringLiteral("perf"), ids.performer);
    writeValue(xml, QStringLiteral("loc"), ids.location);
    writeValue(xml, QStringLiteral("authori"), ids.authorisation);
    xml.writeEndElement();
}

void writePreviousDentist(QXmlStreamWriter &xml, db::Database &db, const db::Row &patient)
{
    // No previous dentist number means no predennam or address elements; a number matching no
    // employee row likewise writes nothing.
    if (patient.isNull(u"prevdentnu"))
        return;
    const db::ResultSet dentist = db.query(u"SELECT `Surname`, `Address1`, `Address2`, `Address3`, `Town`, `Post Code` "
                                           u"FROM `Employee Data` WHERE `Payroll ID` = ?",
                                           {patient.int32(u"prevdentnu")});
    if (dentist.isEmpty())
        return;
    writeFields(xml, dentist.first(),
                {{"predennam", "Surname"}, {"predenadln1", "Address1"}, {"predenadln2", "Address2"},
                 {"predenadln3", "Address3"}, {"predenadln4", "Town"}, {"predenadln5", "Post Code"}});
}

void writePatientDetails(QXmlStreamWriter &xml, db::Database &db, int patientNo)
{
    xml.writeStartElement(QStringLiteral("patientDetails"));
    // Details come from the patient's lowest-id FP17B Header row; with no such row the
    // patientDetails element is still written, empty.
    const db::ResultSet rows =
        db.query(u"SELECT * FROM `FP17B Header` WHERE `PatientNu` = ? ORDER BY `id` LIMIT 1", {patientNo});
    if (!rows.isEmpty()) {
        const db::Row patient = rows.first();
        writeFields(xml, patient,
                    {{"dpmsptid", "PatientNu"}, {"ptsur", "PSurname"}, {"ptfn", "PFirst Forename"},
                     {"ptttl", "PTitle"}, {"adrln1", "PAddress 1"}, {"adrln2", "PAddress 2"},
                     {"adrln3", "PAddress 3"}, {"adrln4", "PTown"}, {"adrln5", "PCounty"}, {"pc", "PPostcode"},
                     {"prevadrln1", "prevadrln1"}, {"prevadrln2", "prevadrln2"}, {"prevadrln3", "prevadrln3"},
                     {"prevadrln4", "prevadrln4"}, {"prevadrln5", "prevadrln5"}, {"prevpc", "prevpc"},
                     {"tiprevis", "tiprevis"}, {"connuml", "connuml"}, {"connumm", "connumm"}, {"email", "email"},
                     {"prvsur", "PPreviousSurname"}});
        // Only the first character of the stored sex is sent.
        writeValue(xml, QStringLiteral("sex"), patient.text(u"PSex").left(1));
        writeFields(xml, patient, {{"ethnor", "EthnicGroup"}, {"usofeng", "usofeng"}});
        writeValue(xml, QStringLiteral("dob"), dateText(patient.date(u"PDOB")));
        writeFields(xml, patient,
                    {{"nhsno", "PNHS Number"}, {"parguasur", "parguasur"}, {"parguafn", "parguafn"},
                     {"exrmcd", "RemissionCode"}, {"gpnam", "gpnam"}, {"gpconnuml", "gpconnuml"}});
        writePreviousDentist(xml, db, patient);
    }
    xml.writeEndElement();
}

void writeAppointments(QXmlStreamWriter &xml, db::Database &db, qint64 claimNo, const QDate &acceptance)
{
    // Only appointments still linked (status 2) to this claim are sent, ordered by date, time and
    // id so the output order is stable.
    const db::ResultSet rows = db.query(u"SELECT * FROM `tblappt_oha` WHERE `clrn` = ? AND `status` = ? "
                                        u"ORDER BY `apptdate`, `appttime`, `id`",
                                        {claimNo, LinkedAppointment});
    for (const db::Row row : rows) {
        xml.writeStartElement(QStringLiteral("appointment"));
        // clrn is always written, from the build list's claim number rather than from the row.
        xml.writeTextElement(QStringLiteral("clrn"), claims::claimNumberText(claimNo));
        writeValue(xml, QStringLiteral("appttype"), row.text(u"appttype"));
        const QDate date = row.date(u"apptdate");
        writeValue(xml, QStringLiteral("apptdat"), dateText(date));
        writeValue(xml, QStringLiteral("appttime"), timeText(row.text(u"appttime")));
        writeValue(xml, QStringLiteral("apptdur"), row.text(u"apptdur"));
        const bool attended = isYes(row.text(u"ptatt"));
        writeFlag(xml, QStringLiteral("ptatt"), attended);
        // A non-attendance reason is sent only for an appointment that was not attended.
        if (!attended)
            writeValue(xml, QStringLiteral("nonatt"), row.text(u"ohanonatt"));
        writeValue(xml, QStringLiteral("apptcom"), row.text(u"apptcom"));
        writeValue(xml, QStringLiteral("apptnoncom"), row.text(u"apptnoncom"));
        // fp17started is True when the appointment falls on the claim's acceptance date; an
        // invalid appointment date always gives False, even against an invalid acceptance date.
        writeFlag(xml, QStringLiteral("fp17started"), date.isValid() && date == acceptance);
        writeValue(xml, QStringLiteral("FP17startdate"), dateText(row.date(u"FP17startdate")));
        writeValue(xml, QStringLiteral("FP17enddate"), dateText(row.date(u"FP17enddate")));
        // The claim this one follows on from, numbered as claims are.
        const qint64 linked = row.integer(u"clrnlink");
        // A clrnlink of 0 or less means no linked claim, and the element is left out.
        writeValue(xml, QStringLiteral("clrnlink"), linked > 0 ? claims::claimNumberText(linked) : QString());
        writeFlag(xml, QStringLiteral("cpclosecomplete"), isYes(row.text(u"cpclosecomplete")));
        writeValue(xml, QStringLiteral("cpclosedate"), dateText(row.date(u"cpclosedate")));
        writeValue(xml, QStringLiteral("cpnoncomreason"), row.text(u"cpnoncomreason"));
        xml.writeEndElement();
    }
}

// A row of the assessment's surface findings and proposed treatment.
struct SurfaceRow {
    QString tooth; // the designation
    int section = 0;
    QString code;
    QString caries;
    QString surfaceStates;
    QString toothState;
    QString restoration;
    bool unerupted = false;
};

std::vector<SurfaceRow> surfaceRows(db::Database &db, int assessment)
{
    std::vector<SurfaceRow> rows;
    // Rows come in id order; the tooth becomes its designation here, so grouping and output use
    // that form, and the code is trimmed so padding does not spoil the finding test. The
    // initializer follows the struct's field order, so stattoosurf fills surfaceStates and stattoo
    // fills toothState.
    for (const db::Row row : db.query(u"SELECT `Tooth`, `SurfNu`, `TreatmentCode`, `caripres`, `stattoo`, "
                                      u"`stattoosurf`, `unerup`, `toores` FROM `ToothSurfOHA` WHERE `DummyIndex` = ? "
                                      u"ORDER BY `id`",
                                      {assessment}))
        rows.push_back({toothDesignation(row.text(u"Tooth")), row.int32(u"SurfNu"), row.text(u"TreatmentCode").trimmed(),
                        row.text(u"caripres"), row.text(u"stattoosurf"), row.text(u"stattoo"), row.text(u"toores"),
                        isYes(row.text(u"unerup"))});
    return rows;
}

using RowGroup = std::vector<const SurfaceRow *>;

// The rows that pass, grouped by key in the order each key first appears.
std::vector<RowGroup> groupedRows(const std::vector<SurfaceRow> &rows, const std::function<bool(const SurfaceRow &)> &pass,
                                  const std::function<QString(const SurfaceRow &)> &key)
{
    // groupOfKey maps each key to its index in groups, so a key seen again appends to the group it
    // opened: rows for teeth 36, 14, 36 give the groups [36, 36] and [14]. The groups hold
    // pointers into rows, which must outlive them.
    std::vector<RowGroup> groups;
    QHash<QString, size_t> groupOfKey;
    for (const SurfaceRow &row : rows) {
        if (!pass(row))
            continue;
        const QString rowKey = key(row);
        auto found = groupOfKey.constFind(rowKey);
        if (found == groupOfKey.constEnd()) {
            found = groupOfKey.insert(rowKey, groups.size());
            groups.emplace_back();
        }
        groups[*found].push_back(&row);
    }
    return groups;
}

bool isFinding(const SurfaceRow &row)
{
    // Case-insensitive, so "f550" also counts as a finding.
    return row.code.compare(FindingCode, Qt::CaseInsensitive) == 0;
}

// The first value a tooth's rows hold: a tooth's state and restoration are
// given once, on whichever of its sections the dentist recorded them.
QString firstValue(const RowGroup &group, QString SurfaceRow::*value)
{
    for (const SurfaceRow *row : group)
        if (!(row->*value).isEmpty())
            return row->*value;
    return {};
}

void writeToothAssessments(QXmlStreamWriter &xml, const std::vector<SurfaceRow> &rows)
{
    xml.writeStartElement(QStringLiteral("toothAssessments"));
    // One toothAssessment per tooth that has finding rows, in the order each tooth first appears
    // by id.
    for (const RowGroup &tooth : groupedRows(rows, isFinding, [](const SurfaceRow &row) { return row.tooth; })) {
        xml.writeStartElement(QStringLiteral("toothAssessment"));
        xml.writeAttribute(QStringLiteral("toothId"), tooth.front()->tooth);
        // All of a tooth's attributes must be written before its first child element, so unerup
        // and toores are worked out from all its rows first: unerup is True if any row is
        // unerupted, toores comes from the first row that holds one.
        const bool unerupted = std::any_of(tooth.begin(), tooth.end(), [](const SurfaceRow *row) { return row->unerupted; });
        xml.writeAttribute(QStringLiteral("unerup"), trueFalse(unerupted));
        const QString restoration = firstValue(tooth, &SurfaceRow::restoration);
        if (!restoration.isEmpty())
            xml.writeAttribute(QStringLiteral("toores"), restoration);
        xml.writeStartElement(QStringLiteral("toosurfstates"));
        for (const SurfaceRow *row : tooth) {
            const QString surface = surfaceName(row->tooth, row->section);
            // A section with no surface name for this tooth is left out of the list, though its
            // row still counts toward the tooth's attributes and state.
            if (surface.isEmpty())
                continue;
            xml.writeEmptyElement(QStringLiteral("toosurf"));
            xml.writeAttribute(QStringLiteral("surface"), surface);
            if (!row->surfaceStates.isEmpty())
                xml.writeAttribute(QStringLiteral("stattoosurf"), row->surfaceStates);
            if (!row->caries.isEmpty())
                xml.writeAttribute(QStringLiteral("caripres"), row->caries);
        }
        xml.writeEndElement();
        // stattoo follows the surface list and is omitted when none of the tooth's rows holds a
        // state.
        writeValue(xml, QStringLiteral("stattoo"), firstValue(tooth, &SurfaceRow::toothState));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// The proposed treatment: one entry per tooth and code, naming the surfaces
// of its sections once each.
void writeTreatmentCodes(QXmlStreamWriter &xml, const std::vector<SurfaceRow> &rows)
{
    xml.writeStartElement(QStringLiteral("sdrcodes"));
    // Any non-empty code other than the finding code is proposed treatment; the tab keeps tooth
    // and code apart in the grouping key.
    const auto proposed = [](const SurfaceRow &row) { return !row.code.isEmpty() && !isFinding(row); };
    const auto toothAndCode = [](const SurfaceRow &row) { return row.tooth + u'\t' + row.code; };
    for (const RowGroup &entry : groupedRows(rows, proposed, toothAndCode)) {
        xml.writeStartElement(QStringLiteral("teeth"));
        xml.writeAttribute(QStringLiteral("toothid"), entry.front()->tooth);
        xml.writeAttribute(QStringLiteral("sdrcode"), entry.front()->code);
        xml.writeStartElement(QStringLiteral("surfaces"));
        // named drops a surface already listed for this tooth and code, e.g. when two sections
        // give the same surface name.
        QStringList named;
        for (const SurfaceRow *row : entry) {
            const QString surface = surfaceName(row->tooth, row->section);
            if (!surface.isEmpty() && !named.contains(surface)) {
                named << surface;
                xml.writeTextElement(QStringLiteral("surface"), surface);
            }
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeAssessmentHeader(QXmlStreamWriter &xml, const db::Row &assessment)
{
    writeColumns(xml, assessment,
                 {QStringLiteral("ohatyp"), QStringLiteral("declaration"), QStringLiteral("urgcasaca"),
                  QStringLiteral("urgcasapc"), QStringLiteral("patatt"), QStringLiteral("edentate"),
                  QStringLiteral("patchoi"), QStringLiteral("orthoassess"), QStringLiteral("medhist"),
                  QStringLiteral("extexam"), QStringLiteral("asunca")});
    // One curprodes element per code of the "+" list, e.g. "1+3+" gives 1 and 3; the free-text
    // other problem follows the block.
    xml.writeStartElement(QStringLiteral("currentProblems"));
    for (const QString &problem : codesOf(assessment.text(u"curprodes")))
        xml.writeTextElement(QStringLiteral("curprodes"), problem);
    xml.writeEndElement();
    writeColumns(xml, assessment, {QStringLiteral("curprodes_other")});
}

void writeSoftTissue(QXmlStreamWriter &xml, const db::Row &assessment)
{
    writeColumns(xml, assessment,
                 {QStringLiteral("toosurlos"), QStringLiteral("sinsep"), QStringLiteral("reslev"),
                  QStringLiteral("plaqcon"), QStringLiteral("softisass")});
}

void writeSextants(QXmlStreamWriter &xml, const db::Row &assessment)
{
    xml.writeCharacters(QStringLiteral(" "));
    xml.writeStartElement(QStringLiteral("sextants"));
    for (int n = 1; n <= Sextants; ++n) {
        xml.writeEmptyElement(QStringLiteral("sextant"));
        xml.writeAttribute(QStringLiteral("sextantId"), QString::number(n));
        // bpescore is the Sector column's text as stored; blee is True only for a marker equal to
        // MarkedSextant.
        xml.writeAttribute(QStringLiteral("bpescore"), assessment.text(QStringLiteral("Sector%1").arg(n)));
        xml.writeAttribute(QStringLiteral("blee"),
                           trueFalse(assessment.integer(QStringLiteral("SColor%1").arg(n)) == MarkedSextant));
    }
    xml.writeEndElement();
}

void writeRiskScreening(QXmlStreamWriter &xml, const db::Row &assessment)
{
    xml.writeStartElement(QStringLiteral("riskScreening"));
    QStringList columns;
    // Per area, in the order car, ts, per, st: the rating column and its override switch, reason
    // value and reason text, e.g. ragcar, ragcarovri, ragcarovrireaval, ragcarovrirea; then the
    // recall and IC columns.
    for (const char *area : {"car", "ts", "per", "st"})
        for (const char *suffix : {"", "ovri", "ovrireaval", "ovrirea"})
            columns << QStringLiteral("rag") + QLatin1String(area) + QLatin1String(suffix);
    columns << QStringLiteral("recint") << QStringLiteral("recintovri") << QStringLiteral("recintovriint")
            << QStringLiteral("recintovrireaval") << QStringLiteral("recintovrirea") << QStringLiteral("icmreq")
            << QStringLiteral("icmreqreason") << QStringLiteral("icmint") << QStringLiteral("icmintovri")
            << QStringLiteral("icmintovriint") << QStringLiteral("icmintovrireaval") << QStringLiteral("icmintovrirea");
    writeColumns(xml, assessment, columns);
    xml.writeEndElement();
}

void writeAdvancedCare(QXmlStreamWriter &xml, const db::Row &assessment)
{
    xml.writeStartElement(QStringLiteral("advancedCare"));
    writeColumns(xml, assessment,
                 {QStringLiteral("adcacat"), QStringLiteral("adcacat_other"), QStringLiteral("adcalev"),
                  QStringLiteral("adcaspecrea")});
    xml.writeEndElement();
}

void writeCarePlan(QXmlStreamWriter &xml, const db::Row &assessment, const std::vector<SurfaceRow> &rows)
{
    writeColumns(xml, assessment, {QStringLiteral("caplgiv"), QStringLiteral("caretreareq")});
    xml.writeStartElement(QStringLiteral("treapla"));
    // For an urgent assessment the same sdrcodes block is written again under treaprobs by
    // writeTreatmentCareManagement.
    writeTreatmentCodes(xml, rows);
    xml.writeEndElement();
    writeColumns(xml, assessment, {QStringLiteral("trplgiv"), QStringLiteral("adcareq")});
}

// The other place a patient is referred to: the text given for it, else the
// code chosen from the list.
QString referredToOther(const db::Row &assessment)
{
    const QString typed = assessment.text(u"referredto_txt").trimmed();
    return typed.isEmpty() ? assessment.text(u"referredto") : typed;
}

void writeTreatmentCareManagement(QXmlStreamWriter &xml, db::Database &db, qint64 claimNo, const db::Row &assessment,
                                  const std::vector<SurfaceRow> &rows)
{
    xml.writeStartElement(QStringLiteral("treatmentCareManagement"));
    xml.writeStartElement(QStringLiteral("treaprobs"));
    writeTreatmentCodes(xml, rows);
    // Each tblPerio row of the claim adds its treaprob after the proposed treatment codes; empty
    // ones leave no element.
    for (const db::Row row : db.query(u"SELECT `treaprob` FROM `tblPerio` WHERE `clrn` = ? ORDER BY `id`", {claimNo}))
        writeValue(xml, QStringLiteral("treaprob"), row.text(u"treaprob"));
    // referals opens inside treaprobs; the three end calls below close referals, treaprobs and
    // treatmentCareManagement in that order.
    xml.writeStartElement(QStringLiteral("referals"));
    writeColumns(xml, assessment, {QStringLiteral("referral"), QStringLiteral("referralSpecialty")});
    writeValue(xml, QStringLiteral("referredToOther"), referredToOther(assessment));
    writeColumns(xml, assessment, {QStringLiteral("refreas")});
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// The claim's assessment, routine or urgent; a claim without an assessment
// row, or of another type, carries none.
void writeAssessment(QXmlStreamWriter &xml, db::Database &db, qint64 claimNo)
{
    // Only the claim's highest-id tblPerio row is considered; a null ohatyp means no assessment
    // element at all.
    const db::ResultSet found =
        db.query(u"SELECT * FROM `tblPerio` WHERE `clrn` = ? ORDER BY `id` DESC LIMIT 1", {claimNo});
    if (found.isEmpty() || found.first().isNull(u"ohatyp"))
        return;
    const db::Row assessment = found.first();
    const qint64 type = assessment.integer(u"ohatyp");
    // For example, ohatyp 1 gives oralHealthAssessment, 3 gives urgentAssessment, and 4 or more
    // writes nothing.
    const bool urgent = type == UrgentAssessment;
    if (!urgent && type > LastRoutineAssessment)
        return;
    // The surface rows are read once and shared by the tooth assessments and every treatment code
    // list.
    const std::vector<SurfaceRow> rows = surfaceRows(db, assessment.int32(u"id"));
    xml.writeStartElement(urgent ? QStringLiteral("urgentAssessment") : QStringLiteral("oralHealthAssessment"));
    writeAssessmentHeader(xml, assessment);
    writeToothAssessments(xml, rows);
    writeSoftTissue(xml, assessment);
    writeSextants(xml, assessment);
    // Both kinds share the header, teeth, soft tissue and sextants; after them urgent writes care
    // plan, advanced care and treatment management, while routine writes risk screening, advanced
    // care and care plan.
    if (urgent) {
        writeCarePlan(xml, assessment, rows);
        writeAdvancedCare(xml, assessment);
        writeTreatmentCareManagement(xml, db, claimNo, assessment, rows);
    } else {
        writeRiskScreening(xml, assessment);
        writeAdvancedCare(xml, assessment);
        writeCarePlan(xml, assessment, rows);
    }
    xml.writeEndElement();
}

// The writer escapes every value; reading the document back proves it whole
// before anything is marked.
void checkWellFormed(const QByteArray &bytes)
{
    // The reader stops at its first error, so the message names the first place the text fails to
    // parse.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    // The throw comes before the file is written and before the appointments and claims are
    // marked, and buildAssessmentClaims reports it as a failed build.
    if (reader.hasError())
        throw BuildFailure(QStringLiteral("The assessment document is not well-formed at line %1, column %2: %3")
                               .arg(reader.lineNumber())
                               .arg(reader.columnNumber())
                               .arg(reader.errorString()));
}

QString documentFileName(qint64 fileNo)
{
    return transmission::buildFileStem(fileNo) + QStringLiteral(".xml");
}

void markAppointmentsSent(db::Database &db)
{
    // Every appointment still at status 2 whose claim is on the build list moves to 3; MyClaimNo
    // is cast to a number to match clrn.
    db.exec(QStringLiteral("UPDATE `tblappt_oha` a INNER JOIN %1 b ON a.`clrn` = CAST(b.`MyClaimNo` AS INT) "
                           "SET a.`status` = ? WHERE a.`status` = ?")
                .arg(db::quoteIdentifier(transmission::BuildListTable)),
            {SentAppointment, LinkedAppointment});
}

} // namespace

AssessmentDocument assessmentDocument(db::Database &db)
{
    // Claims sort by the numeric value of MyClaimNo, so claim 9 comes before 10.
    const db::ResultSet claims = db.query(
        QStringLiteral("SELECT `MyClaimNo`, `PatientNo`, `DentistNo`, `Acceptance Date` FROM %1 "
                       "ORDER BY CAST(`MyClaimNo` AS INT)")
            .arg(db::quoteIdentifier(transmission::BuildListTable)));
    AssessmentDocument document;
    // Counts every listed claim, including claims that end up with no assessment element.
    document.claims = claims.rowCount();
    QXmlStreamWriter xml(&document.bytes);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("patientEvent"));
    xml.writeNamespace(SchemaInstance, QStringLiteral("xsi"));
    xml.writeAttribute(SchemaInstance, QStringLiteral("noNamespaceSchemaLocation"), SchemaLocation);
    // An empty build list leaves just the root element with its schema attributes.
    if (!claims.isEmpty()) {
        // The practice identifiers come from the first claim's dentist only and are repeated
        // unchanged before every claim.
        const PracticeIds ids = practiceIds(db, claims.first().int32(u"DentistNo"));
        for (const db::Row claim : claims) {
            const qint64 claimNo = claim.integer(u"MyClaimNo");
            writePracticeDetails(xml, ids);
            writePatientDetails(xml, db, claim.int32(u"PatientNo"));
            writeAppointments(xml, db, claimNo, claim.date(u"Acceptance Date"));
            writeAssessment(xml, db, claimNo);
        }
    }
    // Not writeEndDocument(): it ends the text with a line break.
    xml.writeEndElement();
    return document;
}

transmission::BuildResult buildAssessmentClaims(const practice::Services &services, int dentist)
{
    db::Database &db = services.db;
    transmission::BuildResult result;
    try {
        db::Transaction transaction(db);
        // The file number is taken before anything is checked and is used both for this document's
        // name and by finishInterruptedBuilds.
        const qint64 fileNo = transmission::takeFileNumber(db);
        // prepareBuildList answers how many claims it listed; none means the user is told and an
        // unbuilt result is returned.
        if (transmission::prepareBuildList(db, dentist, BuildKind::Assessments) == 0) {
            transmission::tellNothingToBuild(services);
            return result;
        }
        // Checked after the build list is prepared; on failure the user is told and nothing is
        // written to the folder.
        if (!transmission::siteNumberValid(services)) {
            transmission::tellIncorrectSiteNumber(services);
            return result;
        }
        const QString folder = transmission::existingSettingFolder(services.workstation, FolderSetting);
        transmission::finishInterruptedBuilds(folder, fileNo);
        const AssessmentDocument document = assessmentDocument(db);
        checkWellFormed(document.bytes);
        transmission::PendingInterchangeFile file(folder, documentFileName(fileNo));
        file.writeBytes(document.bytes);
        markAppointmentsSent(db);
        transmission::markBuilt(db, BuildKind::Assessments);
        // The database decides: the document takes its final name only once
        // the build stands, and a build stopped in between is named by the next.
        transaction.commit();
        // result records success before publish, so a BuildFailure from publish is told as built
        // but not named rather than as a failed build.
        result = {true, file.finalPath(), document.claims};
        file.publish();
    } catch (const BuildFailure &e) {
        // built becomes true only after commit, so this branch covers a failure in publish alone.
        if (result.built) {
            transmission::tellBuiltButNotNamed(services, e.message());
            return result;
        }
        transmission::tellBuildFailure(services, e.message());
        return result;
    } catch (const db::DbError &e) {
        // Database errors are logged under this function's name as well as shown to the user; the
        // result stays unbuilt.
        services.log.write(QStringLiteral("buildAssessmentClaims"), e.message());
        transmission::tellBuildFailure(services, e.message());
        return result;
    }
    // Reached only when commit and publish both succeeded.
    transmission::tellBuildComplete(services);
    return result;
}

} // namespace kest::oha
