#pragma once

#include <QString>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// Taking a patient's whole chart away ("Reset Chart Image"), guarded by the
// practice's own password (kept for the practice's row of `Employee Data` in
// `Passwords`, as an Argon2id hash).
namespace kest::chart {

// Sets the practice's password.
void setPracticePassword(db::Database &db, const QString &password);

// Asks for the practice's password, then whether to go on, and removes every
// chart row of the claim form; its treatment items stay. Answers whether the
// chart was removed.
bool resetChartImage(const practice::Services &services, int form);

} // namespace kest::chart
