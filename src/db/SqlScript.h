#pragma once

#include <QString>
#include <QStringList>

namespace kest::db {

class Database;

// Cuts statements out of script text that arrives in pieces (a long file read
// line by line): at the semicolons that end them, not those in quotes or
// comments; comments-only pieces are dropped.
class SqlStatementSplitter {
public:
    // The statements the text completes.
    QStringList feed(QStringView text);
    // The last statement when the script ends without its semicolon.
    QString finish();

private:
    QString m_current;
    QChar m_quote;
    bool m_lineComment = false;
    bool m_hasCode = false;
    bool m_escapeNext = false;
    bool m_dashPending = false;
};

QStringList splitSqlScript(const QString &script);

// Runs every statement of a script; the first failure throws.
void runSqlScript(Database &db, const QString &script);

} // namespace kest::db
