#include "db/SqlScript.h"

#include "db/Database.h"

namespace kest::db {

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    QChar quote;
    bool lineComment = false;
    bool hasCode = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < script.size() ? script[i + 1] : QChar();
        if (lineComment) {
            if (c == QLatin1Char('\n'))
                lineComment = false;
            continue;
        }
        if (!quote.isNull()) {
            current += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && !next.isNull()) {
                current += next;
                ++i;
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            lineComment = true;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (hasCode)
                statements << current.trimmed();
            current.clear();
            hasCode = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        if (!c.isSpace())
            hasCode = true;
        current += c;
    }
    if (hasCode)
        statements << current.trimmed();
    return statements;
}

void runSqlScript(Database &db, const QString &script)
{
    for (const QString &statement : splitSqlScript(script))
        db.exec(statement);
}

} // namespace kest::db
