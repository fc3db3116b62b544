/*
 * Splits SQL script text into statements with a state machine whose state survives between feed
 * calls, so a statement, quote or comment may span several pieces. Characters go into the current
 * statement until a semicolon outside quotes and comments ends it. finish flushes whatever
 * remains.
 */
#include "db/SqlScript.h"

#include "db/Database.h"

namespace kest::db {

QStringList SqlStatementSplitter::feed(QStringView text)
{
    QStringList statements;
    for (const QChar c : text) {
        // A single dash is held back until the next character shows whether it opens a -- comment.
        // In a-b, the dash is added just before the b.
        if (m_dashPending) {
            m_dashPending = false;
            if (c == QLatin1Char('-')) {
                m_lineComment = true;
                continue;
            }
            m_current += QLatin1Char('-');
            m_hasCode = true;
        }
        if (m_lineComment) {
            if (c == QLatin1Char('\n'))
                m_lineComment = false;
            continue;
        }
        if (!m_quote.isNull()) {
            m_current += c;
            // A backslash protects the next character except inside backticks. A doubled quote
            // closes the quote and reopens it at once, leaving the text intact.
            if (m_escapeNext)
                m_escapeNext = false;
            else if (c == QLatin1Char('\\') && m_quote != QLatin1Char('`'))
                m_escapeNext = true;
            else if (c == m_quote)
                m_quote = QChar();
            continue;
        }
        if (c == QLatin1Char('-')) {
            m_dashPending = true;
            continue;
        }
        if (c == QLatin1Char(';')) {
            // A semicolon after only whitespace or comments ends nothing, so ;; yields no empty
            // statements.
            if (m_hasCode)
                statements << m_current.trimmed();
            m_current.clear();
            m_hasCode = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            m_quote = c;
        if (!c.isSpace())
            m_hasCode = true;
        m_current += c;
    }
    return statements;
}

QString SqlStatementSplitter::finish()
{
    if (m_dashPending) {
        m_current += QLatin1Char('-');
        m_hasCode = true;
        m_dashPending = false;
    }
    const QString last = m_hasCode ? m_current.trimmed() : QString();
    m_current.clear();
    m_hasCode = false;
    return last;
}

QStringList splitSqlScript(const QString &script)
{
    SqlStatementSplitter splitter;
    QStringList statements = splitter.feed(script);
    const QString last = splitter.finish();
    // An empty remainder is not added as a statement.
    if (!last.isEmpty())
        statements << last;
    return statements;
}

void runSqlScript(Database &db, const QString &script)
{
    for (const QString &statement : splitSqlScript(script))
        db.exec(statement);
}

} // namespace kest::db
