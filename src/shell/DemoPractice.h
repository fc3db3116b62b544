#pragma once

#include <QString>

namespace kest::db { class Database; }

namespace kest::shell {

inline constexpr int DemoPatientCount = 200;
inline constexpr quint32 DemoPatientSeed = 20261212;

// The login accounts of the demo practice (see README): passwords hashed.
void addDemoAccounts(db::Database &db);
// The demo's fee years: the 2024 fees (England and Wales) carried to every
// fee year its courses and today fall in, whatever today is, so that a
// newcomer's first chart finds its fees. `theFeesVersion` says they are demo
// values. Run once the demo's courses are in.
void addDemoFeeYears(db::Database &db);
// Adds count generated patients with UK names and addresses (some with
// apostrophes, hyphens and accents), numbered from the PatNo counter. The same
// seed gives the same patients.
void addDemoPatients(db::Database &db, int count, quint32 seed);

} // namespace kest::shell
