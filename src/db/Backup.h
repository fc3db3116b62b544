#pragma once

#include "db/SqlValue.h"

#include <QDateTime>
#include <QIODevice>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>

namespace kest::db {

class Database;

// A table's content in two numbers, to tell whether a restored copy holds
// the same rows as the original.
struct TableSummary {
    QString table;
    qint64 rows = 0;
    QString checksum;
    bool operator==(const TableSummary &) const = default;
};

struct BackupContents {
    QDateTime made;
    QMap<QString, QString> facts; // what the caller recorded, e.g. the schema version
    std::vector<TableSummary> tables;
};

// Called before each table: its position from 1, the number of tables, its name.
using BackupProgress = std::function<void(int position, int tables, const QString &table)>;

// A table's name as it is to be written (the catalogue of an embedded
// database gives names in lower case).
using TableSpelling = std::function<QString(const QString &table)>;

// Writes every table of the connection's database (definition and rows) and
// its triggers as SQL text, all read in one consistent snapshot, followed by
// each table's row count and checksum. Throws DbError, or BackupError when
// the file cannot be written.
BackupContents writeBackup(Database &db, QIODevice &file, const QMap<QString, QString> &facts,
                           const BackupProgress &progress = {}, const TableSpelling &spelling = {});

// The head and tail of a backup file, read without restoring it; throws
// BackupError for a file that is not a whole backup.
BackupContents readBackupContents(QIODevice &file);

// Replaces the connection's database with the backup's tables and triggers
// (`contents` as readBackupContents gave them for this file).
// The rows are loaded into a scratch database and checked against the
// backup's checksums first; only then are the tables swapped in, in one
// statement, so a failure at any point leaves the database as it was.
void restoreBackup(Database &db, QIODevice &file, const BackupContents &contents, const BackupProgress &progress = {});

// Row count and checksum of one table of the current database. Content
// leaves out what two runs of the same work differ in: moments (DATETIME,
// TIMESTAMP, which NOW() may stamp) and generated row ids (AUTO_INCREMENT).
enum class SummaryColumns { All, Content };
TableSummary summariseTable(Database &db, const QString &table, SummaryColumns which = SummaryColumns::All);

// Writes the rows of the table that meet `condition` (SQL of the program's
// own, its values bound) as INSERT statements that put them back.
void writeRowsAsSql(Database &db, QIODevice &file, const QString &table, const QString &condition,
                    const std::vector<SqlValue> &values);

class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kest::db
