#pragma once

#include <QString>

namespace kest::db { class Database; }

namespace kest::medical {

// The practice item holding the password that guards creating a wording
// template here and voiding a clinical notes entry.
inline const QString PasswordItem = QStringLiteral("medpswd");

// Adds the item with the practice's default password when it is missing.
void ensureMedicalPassword(db::Database &db);

// Whether the typed text is the practice's password (the item is added first
// when missing). The row may hold a hash or, written by an older program, the
// clear text; neither the stored value nor the typed one is ever shown or logged.
bool medicalPasswordMatches(db::Database &db, const QString &typed);

} // namespace kest::medical
