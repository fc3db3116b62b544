#pragma once

#include <QStringList>
#include <optional>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The wording of the 25 fixed questions. The practice may change it; each
// version is a template (`tblmedtemplatehdr`) with a wording table of its own,
// so a record is always shown with the wording in force when it was taken.
namespace kest::medical {

// The newest template; 0 when the practice has none.
int newestTemplate(db::Database &db);

// The template's wording, put in `tblMedicalHistoryTxt` as the wording on
// screen; a question the template lacks reads as its column name.
QStringList loadWording(db::Database &db, int templateId);

// Asks for the practice's password, then stores the wording as a new
// template that records made afterwards use. "Incorrect password" and nothing
// created on a mismatch. Answers the new template's id.
std::optional<int> createWordingTemplate(practice::Services &services, const QStringList &wording);

} // namespace kest::medical
