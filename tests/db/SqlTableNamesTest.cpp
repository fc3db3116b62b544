/*
 * Checks how table names are spelt across the project's SQL. projectSql walks the source folders,
 * and sqlOf pulls the SQL text out of each file. The test then gathers every name a CREATE TABLE
 * gives, keyed by its upper-cased form, and checks each name a statement refers to against those
 * spellings. Names that were never created are ignored, and a fixed set of names must be seen, so
 * the scan is known to reach real statements.
 */
#include "support/TestRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// A server with lower_case_table_names=0 (MariaDB's default on Linux) finds a
// table only under the exact name it was created with, and a temporary table
// shadows a permanent one only when both are spelt alike. This reads the SQL
// of every source, schema and data file and checks each table a statement
// names against the names the program creates.
class SqlTableNamesTest : public QObject {
    Q_OBJECT

    struct SqlText {
        // Path relative to the source root, used in fault messages.
        QString file;
        // One SQL text: a whole .sql file, or one joined run of C++ string literals.
        QString text;
    };

    // The SQL a file holds: a .sql file without its comments; in C++ every
    // run of adjacent string literals joined as the compiler joins them.
    static QStringList sqlOf(const QString &path, const QString &content)
    {
        // A .sql file gives a single text, with each -- comment removed up to the end of its line.
        if (path.endsWith(QLatin1String(".sql"))) {
            static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
            return {QString(content).remove(comment)};
        }
        QStringList runs;
        QString run;
        bool inRun = false;
        for (qsizetype i = 0; i < content.size(); ++i) {
            const QChar c = content[i];
            const QChar next = i + 1 < content.size() ? content[i + 1] : QChar();
            // A line comment is skipped up to its newline; with no newline left, indexOf gives -1
            // and the scan stops.
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                i = content.indexOf(QLatin1Char('\n'), i);
                if (i < 0)
                    break;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                i = content.indexOf(QLatin1String("*/"), i + 2) + 1;
                if (i <= 0)
                    break;
            } else if (c == QLatin1Char('\'')) { // a character literal
                // A character literal is skipped so that a quote character inside it opens no
                // string; a backslash skips the escaped character.
                for (++i; i < content.size() && content[i] != QLatin1Char('\''); ++i)
                    if (content[i] == QLatin1Char('\\'))
                        ++i;
            } else if (c == QLatin1Char('"')) {
                // Each escape keeps only the character after the backslash, so \" adds a quote.
                // inRun stays set after the closing quote, so the next literal extends the same
                // run.
                for (++i; i < content.size() && content[i] != QLatin1Char('"'); ++i) {
                    if (content[i] == QLatin1Char('\\'))
                        run += content[++i];
                    else
                        run += content[i];
                }
                inRun = true;
            } else if (inRun && !c.isSpace() && !(c == QLatin1Char('u') && next == QLatin1Char('"'))) {
                runs << run;
                run.clear();
                inRun = false;
            }
        }
        // A run still open at the end of the file is kept.
        if (inRun)
            runs << run;
        return runs;
    }

    // Reads the .cpp, .h and .sql files under six folders of KEST_SOURCE_DIR, recursing into
    // subfolders; a file that fails to open is skipped.
    static std::vector<SqlText> projectSql()
    {
        std::vector<SqlText> texts;
        const QDir root(QStringLiteral(KEST_SOURCE_DIR));
        for (const char *folder : {"src", "app", "data", "schema", "tests", "bench"}) {
            QDirIterator it(root.filePath(QLatin1String(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                                                                    QStringLiteral("*.sql")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                for (const QString &sql : sqlOf(path, QString::fromUtf8(file.readAll())))
                    texts.push_back({root.relativeFilePath(path), sql});
            }
        }
        return texts;
    }

    // Strips the backticks of a quoted name, e.g. `Employee Data` becomes Employee Data; a bare
    // name is returned as captured.
    static QString nameOf(const QRegularExpressionMatch &m, int group)
    {
        QString name = m.captured(group);
        if (name.startsWith(QLatin1Char('`')))
            name = name.mid(1, name.size() - 2);
        return name;
    }

private slots:
    void everyStatementNamesTablesAsTheyAreCreated()
    {
        const std::vector<SqlText> texts = projectSql();
        // A backtick-quoted name, which may hold spaces, or a bare identifier.
        static const QString name = QStringLiteral("(`[^`]+`|[A-Za-z_][A-Za-z0-9_]*)");
        static const QRegularExpression create(
            QStringLiteral("\\bcreate\\s+(?:temporary\\s+)?table\\s+(?:if\\s+not\\s+exists\\s+)?") + name,
            QRegularExpression::CaseInsensitiveOption);
        // Group 1 is a name after one of the keywords, with any spaces and opening parentheses
        // skipped, as in FROM ( t. Group 2 is the text of a table_name = '...' comparison. Because
        // table is a keyword, every CREATE TABLE also counts as a reference.
        static const QRegularExpression reference(
            QStringLiteral("\\b(?:from|join|into|update|table|exists|like|truncate)\\s+[(\\s]*") + name
                + QStringLiteral("|\\btable_name\\s*=\\s*'([^']+)'"),
            QRegularExpression::CaseInsensitiveOption);

        // The patterns ignore case, so CREATE TABLE and create temporary table are both recorded.
        QHash<QString, QSet<QString>> created; // upper-cased name -> spellings
        for (const SqlText &sql : texts)
            for (const QRegularExpressionMatch &m : create.globalMatch(sql.text))
                created[nameOf(m, 1).toUpper()].insert(nameOf(m, 1));
        QStringList faults;
        // Two spellings of one name, e.g. FeeScales and feescales, are a fault whatever the
        // references say.
        for (auto it = created.cbegin(); it != created.cend(); ++it)
            if (it->size() > 1)
                faults << QStringLiteral("created under several spellings: %1").arg(it->values().join(u", "));

        QSet<QString> seen;
        for (const SqlText &sql : texts) {
            for (const QRegularExpressionMatch &m : reference.globalMatch(sql.text)) {
                // The table_name literal is used as it stands, without backtick stripping.
                const QString table = m.hasCaptured(1) ? nameOf(m, 1) : m.captured(2);
                const auto spellings = created.constFind(table.toUpper());
                // Names that no statement creates are skipped, so other words after these keywords
                // do not count.
                if (spellings == created.cend())
                    continue;
                seen.insert(table);
                // The message gives the file, the spelling used and one of the created spellings.
                if (!spellings->contains(table))
                    faults << QStringLiteral("%1: %2 (created as %3)").arg(sql.file, table, spellings->values().first());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // The scan reaches the statements of the program, not only its schema.
        for (const char *table : {"Employee Data", "FeeScales", "tblSwitchboardItems", "tblcurrentpatientselected"})
            QVERIFY2(seen.contains(QLatin1String(table)), table);
    }
};
KEST_TEST(SqlTableNamesTest)

#include "SqlTableNamesTest.moc"
