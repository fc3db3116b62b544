/*
 * Reads and writes a patient's clinical notes in tblPatientNotes, and gathers the text around
 * them: the caption, the practitioner list, the alert, the course's treatment lines and the
 * printout. Saving builds the signed text with sessionEntry, then inserts it dated today with
 * addNotesEntry. The window's reads and the appends skip voided rows through the shared NotVoided
 * condition, while the printout reads every row.
 */
#include "notes/ClinicalNotes.h"

#include "core/DateText.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "medical/MedicalPassword.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"

namespace kest::notes {

namespace {

// A NULL `void` counts as not voided: `void` <> 1 alone is NULL for such rows, and the WHERE
// clause would drop them.
const QString NotVoided = QStringLiteral("(`void` IS NULL OR `void` <> 1)");

// Reads the row whether it is voided or not, so voidNotesEntry can show its text for confirmation;
// nullopt when the id has no row.
std::optional<NoteEntry> entryOf(db::Database &db, int entryId)
{
    const db::ResultSet rows = db.query(u"SELECT id, PDate, Notes FROM tblPatientNotes WHERE id = ?", {entryId});
    if (rows.isEmpty())
        return std::nullopt;
    return NoteEntry{entryId, rows.first().date(u"PDate"), rows.first().text(u"Notes")};
}

} // namespace

QString captionFor(db::Database &db, int patient)
{
    return QStringLiteral("Patient's Clinical Notes for: ") + people::personName(db, patient);
}

std::vector<Practitioner> practitioners(db::Database &db)
{
    std::vector<Practitioner> list;
    // Each practitioner's name is read again through personName for signing entries, while the
    // list shows the CONCAT with two spaces.
    for (const db::Row row : db.query(u"SELECT `Payroll ID`, `Surname`, `Forenames`, `Title`, "
                                      u"CONCAT(Surname, '  ', Forenames) AS ShowDentist FROM `Employee Data` "
                                      u"WHERE `Type` = 'Dentist' OR `Type` = 'Hygenist' ORDER BY Surname, Forenames"))
        list.push_back({row.int32(u"Payroll ID"), row.text(u"ShowDentist"),
                        people::personName(db, row.int32(u"Payroll ID"))});
    return list;
}

QString alertText(db::Database &db, int patient)
{
    return db.scalar(u"SELECT `Location` FROM `Employee Data` WHERE `Payroll ID` = ?", {patient}).value_or(QString());
}

std::vector<NoteEntry> patientNotes(db::Database &db, int patient)
{
    std::vector<NoteEntry> entries;
    // Ordered by id, not PDate, so the last inserted entry comes first even when it carries an
    // older date.
    for (const db::Row row : db.query(QStringLiteral("SELECT id, PatientIndex, Notes, PDate FROM tblPatientNotes "
                                                     "WHERE PatientIndex = ? AND %1 ORDER BY id DESC")
                                          .arg(NotVoided),
                                      {patient}))
        entries.push_back({row.int32(u"id"), row.date(u"PDate"), row.text(u"Notes")});
    return entries;
}

QString allNotesText(db::Database &db, int patient)
{
    return allNotesText(patientNotes(db, patient));
}

// Each entry becomes its display date, a line break and its text, and entries are joined by a
// blank line: two entries give date1 CRLF text1 CRLF CRLF date2 CRLF text2.
QString allNotesText(const std::vector<NoteEntry> &entries)
{
    QStringList texts;
    for (const NoteEntry &entry : entries)
        texts << toDisplayDate(entry.date) + LineBreak + entry.text;
    return texts.join(LineBreak + LineBreak);
}

QString treatmentSummary(practice::Services &services, int course)
{
    db::Database &db = services.db;
    QString summary;
    try {
        // Fills the missing `Short Msg` of this course's items from the fee scale row with the
        // matching code before they are read, so the summary lines carry a description;
        // descriptions already set are left alone.
        db.exec(u"UPDATE Treatment INNER JOIN FeeScales ON Treatment.TreatmentCode = FeeScales.Code "
                u"SET Treatment.`Short Msg` = `FeeScales`.`ShortCode` "
                u"WHERE (Treatment.`Short Msg` Is Null) AND (Treatment.DummyIndex = ?)",
                {course});
        for (const db::Row row : db.query(u"SELECT TreatmentCode, qty, `Short Msg` FROM Treatment "
                                          u"WHERE DummyIndex = ? AND TeethNotationCount > 0 ORDER BY id",
                                          {course}))
            summary += row.text(u"TreatmentCode") + QStringLiteral("  ") + row.text(u"qty") + QStringLiteral("  ")
                       + row.text(u"Short Msg") + LineBreak;
    } catch (const db::DbError &error) {
        // A failure in either statement is logged, not thrown. Lines appended before it stay in
        // the returned summary, and a failed update gives an empty one.
        db.diagnosticLog().write(QStringLiteral("clinical notes treatment summary"), error.message());
    }
    return summary;
}

std::optional<QString> sessionEntry(practice::Services &services, const QString &session, const QString &rightText,
                                    const QString &practitionerName)
{
    QString body;
    // The prompt is shown before the right-hand text is checked, so it appears even when the call
    // then answers nullopt.
    if (session.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("Please note current session is empty, therefore Kest will use the "
                                                "notes typed in the right screen"),
                                 QStringLiteral("Save new course details"), platform::PromptIcon::Information);
        if (rightText.trimmed().isEmpty())
            return std::nullopt;
        body = rightText + LineBreak;
    } else {
        body = SessionHeader + LineBreak + session;
    }
    // Brings every line ending to CRLF without doubling any: existing CRLF pairs become LF first,
    // then each LF becomes CRLF, so "a CRLF b LF c" ends as "a CRLF b CRLF c".
    body.replace(LineBreak, QStringLiteral("\n")).replace(QLatin1Char('\n'), LineBreak);
    // The signature line comes first, above the session header or the right-hand text, with
    // today's display date and the name passed in.
    const QString signature = toDisplayDate(services.clock.now().date()) + QStringLiteral("  Practitioner ")
                              + practitionerName;
    return signature + LineBreak + body;
}

int addNotesEntry(practice::Services &services, int patient, const QString &entry)
{
    services.db.exec(u"INSERT INTO tblPatientNotes (PatientIndex, Notes, PDate, `void`) VALUES (?, ?, ?, 0)",
                     {patient, entry, services.clock.now().date()});
    return int(services.db.lastInsertId());
}

void appendPatientNotes(practice::Services &services, int entryId, const QString &text)
{
    const QString added = LineBreak + LineBreak + toDisplayDate(services.clock.now().date()) + LineBreak + text;
    // COALESCE stops a NULL Notes from making CONCAT return NULL. With NotVoided, an append to a
    // voided entry changes no row.
    services.db.exec(QStringLiteral("UPDATE tblPatientNotes SET Notes = CONCAT(COALESCE(Notes, ''), ?) "
                                    "WHERE id = ? AND %1")
                         .arg(NotVoided),
                     {added, entryId});
}

bool saveClosesWindow(db::Database &db)
{
    return practice::ensureGlobalItem(db, practice::EnsuredItem::ClinicSaveAndExit) == 1;
}

bool voidNotesEntry(practice::Services &services, int entryId)
{
    const std::optional<QString> typed = services.prompter.askPassword(QStringLiteral("Please enter password"), {});
    if (!typed)
        return false;
    db::Database &db = services.db;
    if (!medical::medicalPasswordMatches(db, *typed)) {
        services.prompter.inform(QStringLiteral("Invalid password see your System Administrator"), {},
                                 platform::PromptIcon::Information);
        return false;
    }
    const std::optional<NoteEntry> entry = entryOf(db, entryId);
    if (!entry || !services.prompter.askBeforeRemoving(entry->text + QStringLiteral("\n\n")
                                                           + QStringLiteral("Are these the notes you wish to delete?")))
        return false;
    const QString when = services.clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // CONCAT_WS with an empty separator joins the banner, the timestamp, two spaces, two newlines
    // and the old notes, and skips a NULL Notes. NotVoided keeps an entry that is already voided
    // from getting a second banner.
    return db.exec(QStringLiteral("UPDATE tblPatientNotes SET Notes = CONCAT_WS('', ?, ?, '  ', '\\n', '\\n', Notes), "
                                  "`void` = 1 WHERE id = ? AND %1")
                       .arg(NotVoided),
                   {VoidBanner, when, entryId})
           == 1;
}

practice::PrintDocument clinicalNotesPrintOut(practice::Services &services, int patient)
{
    db::Database &db = services.db;
    practice::PrintDocument document;
    document.title = QStringLiteral("Clinical Notes");
    document.letterhead = practice::practiceLetterhead(db);
    document.printed = services.clock.now().date();
    // The birth date is read as text and parsed as an ISO date; with no row, the field is left
    // empty.
    const std::optional<QString> born =
        db.scalar(u"SELECT `Date of Birth` FROM `Employee Data` WHERE `Payroll ID` = ?", {patient});
    document.addFields({{QStringLiteral("Patient"), people::personName(db, patient)},
                        {QStringLiteral("Date of birth"), born ? toDisplayDate(QDate::fromString(*born, Qt::ISODate)) : QString()},
                        {QStringLiteral("Patient number"), QString::number(patient)}});
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Date"), practice::Align::Left, 2}, {QStringLiteral("Notes"), practice::Align::Left, 9}};
    // No NotVoided filter here, so voided rows are printed starting with their banner, newest id
    // first, with CRLF turned into LF for the table.
    for (const db::Row row : db.query(u"SELECT `id`, `PatientIndex`, `Notes`, `PDate` FROM tblPatientNotes "
                                      u"WHERE PatientIndex = ? ORDER BY id DESC, PDate",
                                      {patient}))
        table.rows.push_back({toDisplayDate(row.date(u"PDate")), row.text(u"Notes").replace(LineBreak, QStringLiteral("\n"))});
    document.addTable(std::move(table));
    return document;
}

} // namespace kest::notes
