#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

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

// What a connection did to build its temporary tables, so that a new
// connection can build them again when the old one was lost. Most are built
// again by repeating their statements; a snapshot (fp17tmp: the claim form as
// it was before the review wrote over it) by its rows as they were read back.
class TemporaryJournal {
public:
    // After every statement that succeeded, with the text the server received.
    void observe(Database &db, QStringView sql, const QByteArray &statement);
    // Whether the statement may run again on a new connection: it reads, or
    // it changes only temporary tables, which the new connection rebuilds.
    bool isRepeatable(QStringView sql) const;
    // The statements that rebuild every temporary table, in order.
    std::vector<QByteArray> rebuildStatements() const;

private:
    struct Table {
        QString name;
        bool snapshot = false;
        std::vector<QByteArray> statements;
    };
    Table *find(const QString &name);
    void takeSnapshot(Database &db, Table &table);
    std::vector<Table> m_tables;
};

} // namespace kest::db
