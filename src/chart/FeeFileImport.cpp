/*
 * Reads a comma-separated fee file, checks every field against a fixed column list, and installs
 * the rows as one fee year's table. readFeeFile decodes UTF-8 and splits the text into records
 * with splitRecords. It then maps header names to Columns with readHeader and turns each data
 * record into one parameter row in Columns order through checkedValue, collecting problems with
 * their line numbers rather than stopping. importFeeYear installs a file only when it has no
 * problems: it loads a _new copy of the FeeScales layout in batches, swaps it in by rename, and
 * then records the fees version.
 */
#include "chart/FeeFileImport.h"

#include "chart/FeeScales.h"
#include "core/DateText.h"
#include "core/Money.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/TempTables.h"
#include "db/Transaction.h"
#include "practice/PracticeSettings.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <variant>

namespace kest::chart {

namespace {

// In checkedValue, the kind decides whether the field is trimmed, its length limit, how it is
// parsed, and what is stored when the field is empty.
enum class Kind { Code, ShortText, LongText, Description, Amount, Flag, ListType, Category, Day, Moment };

struct Column {
    const char *name;
    Kind kind;
    // required makes readHeader report the column when the header lacks it; flagDefault is the
    // value an empty Flag field stores.
    bool required = false;
    bool flagDefault = false;
};

// The fee-scale row's columns, in the order rows are handed to the database.
constexpr std::array<Column, 16> Columns{{
    {"Code", Kind::Code, true},
    {"Dentist Fee", Kind::Amount},
    {"patient Charges", Kind::Amount},
    {"ScaleCode", Kind::ShortText},
    {"DentistMax", Kind::Amount},
    {"PatientMax", Kind::Amount},
    {"ShortCode", Kind::Description},
    {"SectionCode", Kind::ShortText},
    {"Enable", Kind::Flag, false, true},
    {"Type", Kind::ListType, true},
    {"Cat Code", Kind::Category},
    {"ToothMask", Kind::ShortText},
    {"Instruction Text", Kind::LongText},
    {"Date", Kind::Day},
    {"theDateCreated", Kind::Moment},
    {"RPA", Kind::Flag},
}};

// loadRows sends at most this many rows in each INSERT; for example, a file of 600 rows goes as
// 250, 250 and 100.
constexpr int RowsPerInsert = 250;

struct Record {
    // line is the file line where the record starts, and it is used in problem reports; a quoted
    // field with line breaks makes a record span several lines.
    int line = 0;
    QStringList fields;
};

bool isBlank(const Record &record)
{
    // A record is blank only when its single field is whitespace, so a line of just commas has
    // several fields and is kept.
    return record.fields.size() == 1 && record.fields.front().trimmed().isEmpty();
}

// Comma-separated records; a field in double quotes may hold commas, line
// breaks and doubled quotes. Lines end in LF or CRLF.
std::vector<Record> splitRecords(const QString &text, std::vector<FeeFileProblem> &problems)
{
    std::vector<Record> records;
    Record current{1, {}};
    QString field;
    bool quoted = false;
    // line counts every newline seen, inside quotes or not, so the records after a multi-line
    // field still carry their true line.
    int line = 1;
    // endRecord adds the open field to the record, drops blank records, and starts the next record
    // at line, which must already point past the newline.
    auto endRecord = [&] {
        current.fields << field;
        field.clear();
        if (!isBlank(current))
            records.push_back(current);
        current = {line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                // A newline inside quotes counts as a line but stays in the field.
                line += c == QLatin1Char('\n');
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            current.fields << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
        } else if (c != QLatin1Char('\r') || i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n')) {
            field += c;
        }
    }
    // An unclosed quote is reported at the line where its record began, and that record is not
    // kept. Text without a final newline still closes its last record if it holds anything.
    if (quoted)
        problems.push_back({current.line, {}, QStringLiteral("a quoted field is not closed")});
    else if (!field.isEmpty() || !current.fields.isEmpty())
        endRecord();
    return records;
}

std::optional<int> flagValue(const QString &text)
{
    const QString t = text.toLower();
    // Matching ignores case, so YES and True count; true values store -1 and false values store 0.
    if (t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("true"))
        return -1;
    if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false"))
        return 0;
    return std::nullopt;
}

std::optional<QDateTime> momentValue(const QString &text)
{
    // A full timestamp is tried first; otherwise a plain date counts as the start of that day.
    const QDateTime full = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (full.isValid())
        return full;
    const auto day = parseUserDate(text);
    return day ? std::optional<QDateTime>(day->startOfDay()) : std::nullopt;
}

QString tooLong(int limit) { return QStringLiteral("longer than %1 characters").arg(limit); }

// The value to store for one field, or what is wrong with it.
std::variant<db::SqlValue, QString> checkedValue(const Column &column, const QString &raw, const QDateTime &now)
{
    // Only LongText keeps leading and trailing spaces. Every other kind is trimmed before the
    // checks, so a field of spaces counts as empty.
    const QString text = column.kind == Kind::LongText ? raw : raw.trimmed();
    const QString quotedText = QLatin1Char('"') + text + QLatin1Char('"');
    // For an empty field, Code and ListType are errors, Amount stores a default Money, Flag stores
    // its column default, Moment stores the import time, and every other kind stores NULL.
    if (text.isEmpty()) {
        switch (column.kind) {
        case Kind::Code: return QStringLiteral("the code is empty");
        case Kind::ListType: return QStringLiteral("the list type is empty");
        case Kind::Amount: return db::SqlValue(Money());
        case Kind::Flag: return db::SqlValue::flag(column.flagDefault);
        case Kind::Moment: return db::SqlValue(now);
        default: return db::SqlValue(db::Null);
        }
    }
    switch (column.kind) {
    case Kind::Code:
    case Kind::ShortText:
        // These limits count QString characters.
        if (text.size() > 50)
            return tooLong(50);
        return db::SqlValue(text);
    case Kind::Description:
        if (text.size() > 255)
            return tooLong(255);
        return db::SqlValue(text);
    case Kind::LongText:
        // LongText is measured in UTF-8 bytes, so 30000 two-byte characters (60000 bytes) pass,
        // while 40000 would not.
        if (text.toUtf8().size() > 65535)
            return QStringLiteral("longer than 65535 bytes");
        return db::SqlValue(text);
    case Kind::Amount:
        if (const auto amount = Money::parse(text))
            return db::SqlValue(*amount);
        return quotedText + QStringLiteral(" is not an amount of money (like 26.80)");
    case Kind::Flag:
        if (const auto flag = flagValue(text))
            return db::SqlValue(*flag);
        return quotedText + QStringLiteral(" is not a yes/no value (-1, 1, 0, yes, no)");
    case Kind::ListType: {
        // Only up to ten ASCII digits pass, and they are kept as text; for example, 99 passes,
        // while 1a and 12345678901 do not.
        bool number = text.size() <= 10;
        for (QChar c : text)
            number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (number)
            return db::SqlValue(text);
        return quotedText + QStringLiteral(" is not a list number (0 NHS, 1 private, 99 every list, or a contract)");
    }
    case Kind::Category:
        // Exactly one ASCII letter passes, in either case.
        if (text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128)
            return db::SqlValue(text);
        return quotedText + QStringLiteral(" is not a category (one letter)");
    case Kind::Day:
        if (const auto day = parseUserDate(text))
            return db::SqlValue(*day);
        return quotedText + QStringLiteral(" is not a date (yyyy-mm-dd or dd/mm/yyyy)");
    case Kind::Moment:
        if (const auto moment = momentValue(text))
            return db::SqlValue(*moment);
        return quotedText + QStringLiteral(" is not a date and time (yyyy-mm-dd hh:mm:ss)");
    }
    return db::SqlValue(db::Null);
}

// Where each known column stands in the file's header (-1: absent).
std::array<int, Columns.size()> readHeader(const Record &header, std::vector<FeeFileProblem> &problems)
{
    // position[c] is the index of the header field for Columns[c], or -1. Names match while
    // ignoring case and surrounding spaces.
    std::array<int, Columns.size()> position;
    position.fill(-1);
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields.at(i).trimmed();
        const auto known = std::find_if(Columns.begin(), Columns.end(), [&name](const Column &c) {
            return name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0;
        });
        // Every unknown or repeated name is reported, not only the first, and unknown names give
        // their 1-based place in the header.
        if (known == Columns.end())
            problems.push_back({header.line, name, QStringLiteral("unknown column (column %1 of the header)").arg(i + 1)});
        else if (position[size_t(known - Columns.begin())] >= 0)
            problems.push_back({header.line, name, QStringLiteral("named twice in the header")});
        else
            position[size_t(known - Columns.begin())] = i;
    }
    // Only Code and Type are required; any other column missing from the header takes its
    // empty-field value in every row.
    for (size_t c = 0; c < Columns.size(); ++c)
        if (Columns[c].required && position[c] < 0)
            problems.push_back({header.line, QLatin1String(Columns[c].name), QStringLiteral("required column missing")});
    return position;
}

QString problemText(const QString &file, const FeeFileProblem &problem)
{
    const QString column = problem.column.isEmpty() ? QString() : QLatin1Char('"') + problem.column + "\": ";
    return QStringLiteral("%1:%2: %3%4").arg(file).arg(problem.line).arg(column, problem.message);
}

void loadRows(db::Database &db, const QString &table, const std::vector<db::Params> &rows)
{
    QStringList names;
    for (const Column &column : Columns)
        names << db::quoteIdentifier(QLatin1String(column.name));
    // One placeholder per column, giving 16 question marks in parentheses.
    const QString oneRow = QLatin1Char('(') + QStringList(qsizetype(Columns.size()), QStringLiteral("?")).join(',')
        + QLatin1Char(')');
    // All batches share one transaction that is committed after the last batch; if a batch throws,
    // commit is not reached.
    db::Transaction transaction(db);
    for (size_t first = 0; first < rows.size(); first += RowsPerInsert) {
        // The last batch takes whatever rows remain.
        const size_t count = std::min(rows.size() - first, size_t(RowsPerInsert));
        db::Params values;
        values.reserve(count * Columns.size());
        // Rows are flattened in order, so each row must hold exactly Columns.size() values in
        // Columns order, as readFeeFile builds them.
        for (size_t r = first; r < first + count; ++r)
            values.insert(values.end(), rows[r].begin(), rows[r].end());
        // The column list comes from Columns, not from the file's header, so the order of columns
        // in the file does not matter.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(db::quoteIdentifier(table), names.join(QStringLiteral(", ")),
                         QStringList(qsizetype(count), oneRow).join(QStringLiteral(", "))),
                values);
    }
    transaction.commit();
}

// The newest fee year installed is the practice's fees version.
QString recordFeesVersion(db::Database &db, int feeYear)
{
    const QString current = practice::getGlobalText(db, practice::FeesVersionItem).trimmed();
    bool numeric = false;
    const double installed = current.toDouble(&numeric);
    // Stored text that is not a number gives way to the fee year. Example: stored 2026 with an
    // import of 2025 keeps 2026; stored 2024 gives 2025; stored 2025 gives 2025, taken from
    // feeYear.
    const QString version = numeric && installed > feeYear ? current : QString::number(feeYear);
    practice::setFeesVersion(db, version);
    return version;
}

} // namespace

const QStringList &feeFileColumns()
{
    // Built once, on the first call, from Columns and in the same order as the stored rows.
    static const QStringList names = [] {
        QStringList list;
        for (const Column &column : Columns)
            list << QLatin1String(column.name);
        return list;
    }();
    return names;
}

FeeFile readFeeFile(const QByteArray &content, const QDateTime &now)
{
    FeeFile file;
    // A leading U+FEFF is removed below, whether or not the decoder passes it through.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decode(content);
    if (decode.hasError()) {
        file.problems.push_back({1, {}, QStringLiteral("the file is not UTF-8 text")});
        return file;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const std::vector<Record> records = splitRecords(text, file.problems);
    if (records.empty()) {
        file.problems.push_back({1, {}, QStringLiteral("the file is empty")});
        return file;
    }
    const auto position = readHeader(records.front(), file.problems);
    // Any problem found so far, from an unclosed quote or from the header, stops the read before
    // any data record is checked.
    if (!file.problems.empty())
        return file;
    // Every data record must have the header's field count; a record that is shorter or longer is
    // reported and skipped whole.
    const qsizetype width = records.front().fields.size();
    for (size_t r = 1; r < records.size(); ++r) {
        const Record &record = records[r];
        if (record.fields.size() != width) {
            file.problems.push_back({record.line, {}, QStringLiteral("%1 fields where the header has %2")
                                                           .arg(record.fields.size())
                                                           .arg(width)});
            continue;
        }
        db::Params row;
        row.reserve(Columns.size());
        for (size_t c = 0; c < Columns.size(); ++c) {
            // A column absent from the header reads as empty, so it gets its empty-field value.
            const QString raw = position[c] >= 0 ? record.fields.at(position[c]) : QString();
            auto value = checkedValue(Columns[c], raw, now);
            // Every bad field of a record is reported, and a record with any problem is left out
            // of rows.
            if (auto *problem = std::get_if<QString>(&value))
                file.problems.push_back({record.line, QLatin1String(Columns[c].name), *problem});
            else
                row.push_back(std::get<db::SqlValue>(value));
        }
        if (row.size() == Columns.size())
            file.rows.push_back(std::move(row));
    }
    // A header with no data records counts as a problem, so importFeeYear installs nothing.
    if (records.size() == 1)
        file.problems.push_back({records.front().line, {}, QStringLiteral("the file has no fee rows")});
    return file;
}

FeeImportResult importFeeYear(db::Database &db, const QString &path, int feeYear, bool wales)
{
    FeeImportResult result;
    result.table = feeYearTable(feeYear, wales);
    if (result.table.isEmpty()) {
        result.errors << QStringLiteral("%1 is not a fee year (four digits, like 2025)").arg(feeYear);
        return result;
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        result.errors << QStringLiteral("%1: cannot read the file (%2)").arg(path, input.errorString());
        return result;
    }
    // The current time fills any empty theDateCreated fields.
    const FeeFile file = readFeeFile(input.readAll(), QDateTime::currentDateTime());
    for (const FeeFileProblem &problem : file.problems)
        result.errors << problemText(path, problem);
    // A single problem anywhere in the file blocks the whole import, and the fee table is not
    // touched.
    if (!result.errors.isEmpty())
        return result;

    // Table statements commit on their own: the rows go into a new table, which
    // then takes the year's name in one atomic rename.
    const QString loading = result.table + QStringLiteral("_new");
    const QString previous = result.table + QStringLiteral("_old");
    try {
        // The layout comes from the standing table, not this connection's working copy.
        db::dropTemporary(db, db::TempTable::FeeScales);
        // A _new table left by an earlier failed import is cleared first.
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(db::quoteIdentifier(loading)));
        db.exec(QStringLiteral("CREATE TABLE %1 LIKE FeeScales").arg(db::quoteIdentifier(loading)));
        loadRows(db, loading, file.rows);
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(db::quoteIdentifier(previous)));
        if (db::tableExistsQuietly(db, result.table)) {
            // The year's existing table moves to _old as the new one takes its name, and it is
            // dropped only afterwards.
            db.exec(QStringLiteral("RENAME TABLE %1 TO %2, %3 TO %1")
                        .arg(db::quoteIdentifier(result.table), db::quoteIdentifier(previous),
                             db::quoteIdentifier(loading)));
            db.exec(QStringLiteral("DROP TABLE %1").arg(db::quoteIdentifier(previous)));
        } else {
            // A first import of the year simply renames _new into place.
            db.exec(QStringLiteral("RENAME TABLE %1 TO %2").arg(db::quoteIdentifier(loading),
                                                                 db::quoteIdentifier(result.table)));
        }
    } catch (const db::DbError &e) {
        try {
            // Cleanup drops only the _new table.
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(db::quoteIdentifier(loading)));
        } catch (const db::DbError &) {
            // The first error says what went wrong; a left-over table is replaced next time.
        }
        result.errors << QStringLiteral("%1: not installed, the %2 fees are unchanged: %3")
                             .arg(path, result.table, e.message());
        return result;
    }
    // rows is set only after the install succeeds.
    result.rows = int(file.rows.size());
    try {
        // A failure while recording the version is reported, but the installed table stays and
        // feesVersion is left unset.
        result.feesVersion = recordFeesVersion(db, feeYear);
    } catch (const db::DbError &e) {
        result.errors << QStringLiteral("%1: installed as %2, but the fees version could not be recorded: %3")
                             .arg(path, result.table, e.message());
    }
    return result;
}

} // namespace kest::chart
