#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The practitioners' note templates (`tblClinicalNotesCustom`), inserted into
// a session from the notes window and kept in frmClinicalNotesCustom.
namespace kest::notes {

struct NoteTemplate {
    int id = 0;          // 0: not saved yet
    QString title;
    QString text;        // MsgNote
    int dentist = 0;     // TheDentist
};

// LoadCustomNotesList: by title; a practitioner's own, or every template for 0.
std::vector<NoteTemplate> noteTemplates(db::Database &db, int dentist);
std::optional<NoteTemplate> noteTemplate(db::Database &db, int id);
// getCustomNotes: the template's text; empty when there is none.
QString templateText(db::Database &db, int id);

// Refuses an empty title or text ("Information missing from either Title or
// Text box"); answers the template's id, nullopt when not saved.
std::optional<int> saveNoteTemplate(practice::Services &services, const NoteTemplate &noteTemplate);
// Asks first; answers whether it was deleted.
bool deleteNoteTemplate(practice::Services &services, int id);

} // namespace kest::notes
