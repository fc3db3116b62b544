#pragma once

#include "practice/PrintDocument.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// A patient's clinical notes: one `tblPatientNotes` row per saved entry,
// listed newest first. Entries are never deleted: a wrong one is voided in
// place, its text kept behind a banner.
namespace kest::notes {

// Lines of an entry are separated as the practice's other programs expect.
inline const QString LineBreak = QStringLiteral("\r\n");
// What the key that starts a session puts into the notes text.
inline const QString SessionMarker = QStringLiteral("Current session");
// The line a saved session starts with.
inline const QString SessionHeader = QStringLiteral("Current Session");
inline const QString VoidBanner = QStringLiteral("IGNORE FOLLOWING ENTRY V O I D!!  ");

struct NoteEntry {
    int id = 0;
    QDate date;
    QString text;
};

struct Practitioner {
    int payrollId = 0;
    QString shown;   // "Surname  Forenames", as the list shows it
    QString name;    // title, forenames and surname, as an entry names it
};

// "Patient's Clinical Notes for: " and the patient's name.
QString captionFor(db::Database &db, int patient);
// LoadDentList: the dentists and hygienists.
std::vector<Practitioner> practitioners(db::Database &db);
// The patient's alert text (`Location`); empty when none.
QString alertText(db::Database &db, int patient);

// LoadPatientHistoryNotes: the patient's entries, newest first, without the voided ones.
std::vector<NoteEntry> patientNotes(db::Database &db, int patient);
// loadAllNotes: the same entries as one text, for reading them through.
QString allNotesText(db::Database &db, int patient);
QString allNotesText(const std::vector<NoteEntry> &entries);

// UpdatetreatmentDesc then LoadTreatment: one line per charted item of the
// course ("code  qty  description"), descriptions missing on the items first
// taken from the working fee scale. A failing read gives what was read.
QString treatmentSummary(practice::Services &services, int course);

// What the save button stores, before it is written: the session typed, or
// (after telling the user) the right-hand text when the session is empty,
// headed and signed by the practitioner with the date. Nullopt when there is
// nothing to save at all.
std::optional<QString> sessionEntry(practice::Services &services, const QString &session, const QString &rightText,
                                    const QString &practitionerName);
// updateClinicalNotes: a new entry for the patient dated today; answers its id.
int addNotesEntry(practice::Services &services, int patient, const QString &entry);
// AppendPatientNotes: the entry goes on with line breaks, the date and the text.
void appendPatientNotes(practice::Services &services, int entryId, const QString &text);

// checkSaveNExit: whether saving closes the window (`clinicSaveNExit` 1; the
// item is added, as save only, when missing).
bool saveClosesWindow(db::Database &db);

// Voids an entry after the practice password and the user's confirmation;
// answers whether it did. A wrong password changes nothing.
bool voidNotesEntry(practice::Services &services, int entryId);

// rptClinicalNotes: every entry of the patient, voided ones with their banner.
practice::PrintDocument clinicalNotesPrintOut(practice::Services &services, int patient);

} // namespace kest::notes
