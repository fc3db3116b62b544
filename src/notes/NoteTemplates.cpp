/*
 * Reads and writes the rows of tblClinicalNotesCustom as NoteTemplate values, each row converted
 * by templateFrom. Lists are ordered by title, with the id breaking ties. Saving inserts when the
 * template's id is 0 and updates otherwise, and deleting asks the user first.
 */
#include "notes/NoteTemplates.h"

#include "db/Database.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::notes {

namespace {

NoteTemplate templateFrom(const db::Row &row)
{
    return {row.int32(u"id"), row.text(u"Title"), row.text(u"MsgNote"), row.int32(u"TheDentist")};
}

} // namespace

std::vector<NoteTemplate> noteTemplates(db::Database &db, int dentist)
{
    std::vector<NoteTemplate> list;
    // A dentist of 0 selects every template, not only those whose TheDentist is 0.
    const db::ResultSet rows =
        dentist == 0 ? db.query(u"SELECT * FROM tblClinicalNotesCustom ORDER BY Title, id")
                     : db.query(u"SELECT * FROM tblClinicalNotesCustom WHERE TheDentist = ? ORDER BY Title, id", {dentist});
    for (const db::Row row : rows)
        list.push_back(templateFrom(row));
    return list;
}

std::optional<NoteTemplate> noteTemplate(db::Database &db, int id)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM tblClinicalNotesCustom WHERE id = ?", {id});
    if (rows.isEmpty())
        return std::nullopt;
    return templateFrom(rows.first());
}

QString templateText(db::Database &db, int id)
{
    return db.scalar(u"SELECT MsgNote FROM tblClinicalNotesCustom WHERE id = ?", {id}).value_or(QString());
}

std::optional<int> saveNoteTemplate(practice::Services &services, const NoteTemplate &note)
{
    // A title or text made only of whitespace is refused before any database work.
    if (note.title.trimmed().isEmpty() || note.text.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("Information missing from either Title or Text box"));
        return std::nullopt;
    }
    db::Database &db = services.db;
    const db::SqlValue dentist = db::SqlValue::idOrNull(note.dentist);
    if (note.id == 0) {
        // The title is stored trimmed and the text as typed. theDateCreated is set only here, so
        // an update keeps the creation time.
        db.exec(u"INSERT INTO tblClinicalNotesCustom (Title, MsgNote, theDateCreated, TheDentist) VALUES (?, ?, ?, ?)",
                {note.title.trimmed(), note.text, services.clock.now(), dentist});
        return int(db.lastInsertId());
    }
    db.exec(u"UPDATE tblClinicalNotesCustom SET Title = ?, MsgNote = ?, TheDentist = ? WHERE id = ?",
            {note.title.trimmed(), note.text, dentist, note.id});
    return note.id;
}

bool deleteNoteTemplate(practice::Services &services, int id)
{
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?")))
        return false;
    // Answers true once the user has agreed, whether or not a row with that id existed.
    services.db.exec(u"DELETE FROM `tblClinicalNotesCustom` WHERE `id` = ?", {id});
    return true;
}

} // namespace kest::notes
