/*
 * Checks one source file's text against the layout rules of the tree. placeOf turns a path under
 * src into its subsystem folder and a window flag, and levelOf ranks a subsystem by its position
 * in SubsystemOrder. ruleBreaches walks the file line by line. It strips comments, carrying the
 * block-comment state from line to line, and checks quoted includes for direction and window
 * headers and angle includes for widget headers. In window files it joins the string literals of
 * consecutive lines and tests them against SQL statement shapes; every breach comes back as one
 * "line N: ..." string.
 */
#include "structure/SourceRules.h"

#include <QHash>
#include <QRegularExpression>

namespace kest::test {

namespace {

// From the bottom up. The six subsystems that sit on the claims share one
// level in the architecture; among them a later one may use an earlier one
// (transmission posts to accounts, assessments leave through transmission,
// notes share medical's password), never the other way round.
const QStringList SubsystemOrder{
    QStringLiteral("core"),         QStringLiteral("db"),       QStringLiteral("platform"),
    QStringLiteral("practice"),     QStringLiteral("people"),   QStringLiteral("chart"),
    QStringLiteral("claims"),       QStringLiteral("accounts"), QStringLiteral("transmission"),
    QStringLiteral("oha"),          QStringLiteral("estimates"), QStringLiteral("medical"),
    QStringLiteral("notes"),        QStringLiteral("shell")};

// Capture 1 is the path between the quotes, such as chart/ChartRows.h; spaces are allowed before
// and after the #.
const QRegularExpression QuotedInclude(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
const QRegularExpression AngleInclude(QStringLiteral(R"re(^\s*#\s*include\s*<([^>]+)>)re"));
// Capture 1 is the literal's contents; an escaped character such as \" is taken as a pair, so it
// doesn't end the literal.
const QRegularExpression StringLiteral(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));

// Statement shapes, not single words, so captions such as "Please select a
// Practitioner from the list" are not taken for SQL.
const QRegularExpression SqlStatement(
    QStringLiteral(R"re(\bselect\s+(\*|`|distinct\b|count\s*\(|[\w`.()]+\s*,)|\bselect\b.*\bfrom\s+`)re"
                   R"re(|\b(insert|replace)\s+into\s+[`\w]|\bdelete\s+from\s+(`|\w+\s+where\b))re"
                   R"re(|\bupdate\s+[`\w][^"]*\s+set\s+[`\w]|\b(create|drop|alter|truncate)\s+(temporary\s+)?table\b)re"),
    QRegularExpression::CaseInsensitiveOption);

QString withoutComments(QString line, bool &inBlockComment)
{
    QString kept;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (inBlockComment) {
            if (line.mid(i, 2) == QLatin1String("*/")) {
                inBlockComment = false;
                ++i;
            }
            continue;
        }
        if (line.mid(i, 2) == QLatin1String("/*")) {
            inBlockComment = true;
            ++i;
            continue;
        }
        if (line.mid(i, 2) == QLatin1String("//"))
            break;
        kept += line[i];
    }
    return kept;
}

QString breach(int line, const QString &what)
{
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// Headers whose path has no folder part are ignored, because placeOf gives nothing for them. A
// target under ui is allowed only from a ui file, and the target's subsystem must be known and
// must not be later in SubsystemOrder than the including file's. For example, chart (level 5)
// including claims/ClaimForm.h (level 6) is a breach; an include within one subsystem is the same
// level and is allowed.
void checkQuotedInclude(const SourcePlace &from, const QString &header, int line, QStringList &breaches)
{
    const auto target = placeOf(header);
    if (!target)
        return;
    if (target->ui && !from.ui)
        breaches << breach(line, QStringLiteral("a domain file includes the window header %1").arg(header));
    const auto fromLevel = levelOf(from.subsystem);
    const auto targetLevel = levelOf(target->subsystem);
    if (!targetLevel)
        breaches << breach(line, QStringLiteral("%1 is in no known subsystem").arg(header));
    else if (fromLevel && *targetLevel > *fromLevel)
        breaches << breach(line, QStringLiteral("%1 includes %2, which sits above it").arg(from.subsystem, header));
}

} // namespace

// A path needs at least a folder and a file name. The ui flag needs a third part with ui as the
// second, so "chart/ui/A.cpp" gives {chart, ui} while "chart/ui" gives {chart, not ui}. The folder
// is returned whether or not it is a known subsystem.
std::optional<SourcePlace> placeOf(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return std::nullopt;
    return SourcePlace{parts[0], parts.size() > 2 && parts[1] == QLatin1String("ui")};
}

// The position in SubsystemOrder, from 0 for core up to 13 for shell.
std::optional<int> levelOf(const QString &subsystem)
{
    const qsizetype index = SubsystemOrder.indexOf(subsystem);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

// A path with fewer than two parts yields no breaches at all.
QStringList ruleBreaches(const QString &relativePath, const QString &text, const WidgetHeaderTest &isWidgetHeader)
{
    QStringList breaches;
    const auto place = placeOf(relativePath);
    if (!place)
        return breaches;
    if (!levelOf(place->subsystem))
        breaches << breach(0, QStringLiteral("%1 is in no known subsystem").arg(place->subsystem));

    bool inBlockComment = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString literals;      // the string literals of the statement being read
    int literalsStart = 0; // its first line
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        // This runs for every line, including lines wholly inside a block comment, so the comment
        // state stays in step with the text.
        const QString code = withoutComments(lines[i], inBlockComment);
        // An include line ends the work on that line, so its text is never read as a literal.
        if (const auto m = QuotedInclude.match(code); m.hasMatch()) {
            checkQuotedInclude(*place, m.captured(1), lineNo, breaches);
            continue;
        }
        if (const auto m = AngleInclude.match(code); m.hasMatch()) {
            const QString header = m.captured(1);
            // Paths of the form QtWidgets/QLabel are caught by prefix; bare class names such as
            // QWidget depend on the caller's test.
            const bool widget = header.startsWith(QLatin1String("QtWidgets")) || isWidgetHeader(header);
            if (widget && !place->ui)
                breaches << breach(lineNo, QStringLiteral("a domain file includes the widget header <%1>").arg(header));
            continue;
        }
        // SQL is looked for only in window files; domain files may hold it.
        if (!place->ui)
            continue;
        // Adjacent literals of one statement are read together, so SQL split
        // over several lines is still found.
        auto found = StringLiteral.globalMatch(code);
        // A line without a literal ends the statement being gathered, so the literals of unrelated
        // statements are never joined.
        if (!found.hasNext()) {
            literals.clear();
            continue;
        }
        // Records where the joined statement began, so that the breach points at its first line.
        if (literals.isEmpty())
            literalsStart = lineNo;
        // Each literal's contents are followed by a space, so "UPDATE `FP17B Header` " on one line
        // and "SET x = ?" on the next join into text the update shape matches.
        while (found.hasNext())
            literals += found.next().captured(1) + QLatin1Char(' ');
        // The joined text is tested after every line, and clearing it after a match keeps one
        // statement from being reported twice.
        if (SqlStatement.match(literals).hasMatch()) {
            breaches << breach(literalsStart, QStringLiteral("a window file holds SQL: %1").arg(literals.trimmed()));
            literals.clear();
        }
    }
    return breaches;
}

} // namespace kest::test
