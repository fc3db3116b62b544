#pragma once

#include <QString>

namespace kest::db {

class Database;

// The per-connection temporary tables. Each vanishes with the connection and
// shadows a permanent table of the same name for this connection only.
enum class TempTable { CurrentPatientSelected, SwitchboardItems, FeeScales, Fp17Tmp, ChartIndex, ApptsTmp };

QString tempTableName(TempTable table);
void dropTemporary(Database &db, TempTable table);
// Drop, then create with the given statement (the drop-then-create pattern).
void recreateTemporary(Database &db, TempTable table, const QString &createStatement);

void recreateCurrentPatientSelected(Database &db);
void recreateSwitchboardItems(Database &db);

} // namespace kest::db
