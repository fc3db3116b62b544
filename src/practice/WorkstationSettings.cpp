/*
 * Keeps per-workstation settings as a JSON array of item rows in one file, with no cache: every
 * read parses the whole file again, and every change loads, edits and writes it back whole. load
 * sorts the file into Missing, Readable or Unreadable, and writers move an unreadable file aside
 * through keepBrokenFile before replacing it. Item names match without regard to case, and the
 * first matching row wins. The clock is injected, so the created date and the kept-file name come
 * from whatever function the constructor receives.
 */
#include "practice/WorkstationSettings.h"
#include "core/NumberText.h"

#include "platform/Desktop.h"
#include "practice/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace kest::practice {

namespace {

const QString ItemKey = QStringLiteral("Item");
const QString TextKey = QStringLiteral("textvalue");
const QString NumberKey = QStringLiteral("NumberValue");
const QString LocalKey = QStringLiteral("local");
const QString DateKey = QStringLiteral("theDateCreated");

struct Loaded {
    WorkstationSettings::FileState state;
    std::vector<WorkstationItem> rows;
};

Loaded load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {WorkstationSettings::FileState::Missing, {}};
    if (!file.open(QIODevice::ReadOnly))
        return {WorkstationSettings::FileState::Unreadable, {}};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Bad JSON or a top-level value other than an array counts as unreadable, the same as a file
    // that exists but cannot be opened.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {WorkstationSettings::FileState::Unreadable, {}};
    Loaded loaded{WorkstationSettings::FileState::Readable, {}};
    for (const QJsonValue &value : document.array()) {
        const QJsonObject o = value.toObject();
        // One row without a string Item makes the whole file unreadable, so no partial set of rows
        // is ever answered.
        if (!o.value(ItemKey).isString())
            return {WorkstationSettings::FileState::Unreadable, {}};
        WorkstationItem row;
        row.item = o.value(ItemKey).toString();
        row.textValue = o.value(TextKey).toString();
        // A non-numeric or absent NumberValue leaves the number unset, which getLocalNumber turns
        // into its fallback; local, by contrast, reads as 0 when absent.
        if (o.value(NumberKey).isDouble())
            row.numberValue = qint64(o.value(NumberKey).toDouble());
        row.local = qint64(o.value(LocalKey).toDouble());
        row.dateCreated = QDateTime::fromString(o.value(DateKey).toString(), Qt::ISODate);
        loaded.rows.push_back(row);
    }
    return loaded;
}

// Item names compare without regard to case, as the file's find always has.
auto findItem(std::vector<WorkstationItem> &rows, const QString &item)
{
    return std::find_if(rows.begin(), rows.end(), [&](const WorkstationItem &r) {
        return r.item.compare(item, Qt::CaseInsensitive) == 0;
    });
}

std::optional<WorkstationItem> findRow(const QString &path, const QString &item)
{
    Loaded loaded = load(path);
    auto it = findItem(loaded.rows, item);
    if (it == loaded.rows.end())
        return std::nullopt;
    return *it;
}

} // namespace

WorkstationSettings::WorkstationSettings(QString path, std::function<QDateTime()> now)
    : m_path(std::move(path)), m_now(std::move(now))
{
}

WorkstationSettings::FileState WorkstationSettings::fileState() const
{
    return load(m_path).state;
}

std::vector<WorkstationItem> WorkstationSettings::rows() const
{
    return load(m_path).rows;
}

bool WorkstationSettings::hasItem(const QString &item) const
{
    return findRow(m_path, item).has_value();
}

QString WorkstationSettings::getLocalText(const QString &item) const
{
    const auto row = findRow(m_path, item);
    return row ? row->textValue : QString();
}

qint64 WorkstationSettings::getLocalNumber(const QString &item, qint64 fallback) const
{
    const auto row = findRow(m_path, item);
    // A missing row and a row with no number both give the fallback; a stored 0 is answered as 0.
    return row && row->numberValue ? *row->numberValue : fallback;
}

bool WorkstationSettings::putLocalSetting(const QString &item, const QString &text, std::optional<qint64> number)
{
    Loaded loaded = load(m_path);
    // An unreadable file loads with no rows, so after it is kept aside the new file holds only
    // this item.
    if (loaded.state == FileState::Unreadable)
        keepBrokenFile();
    auto it = findItem(loaded.rows, item);
    if (it == loaded.rows.end()) {
        loaded.rows.push_back(WorkstationItem{item, {}, {}, 0, {}});
        it = loaded.rows.end() - 1;
    }
    it->textValue = text;
    it->numberValue = number;
    it->local = 0;
    it->dateCreated = m_now();
    return write(loaded.rows);
}

bool WorkstationSettings::deleteLocalSetting(const QString &item)
{
    Loaded loaded = load(m_path);
    auto it = findItem(loaded.rows, item);
    // Nothing to delete answers true without touching the file; this includes a missing or
    // unreadable file, whose rows load empty.
    if (it == loaded.rows.end())
        return true;
    loaded.rows.erase(it);
    return write(loaded.rows);
}

bool WorkstationSettings::replaceAll(const std::vector<WorkstationItem> &rows)
{
    if (load(m_path).state == FileState::Unreadable)
        keepBrokenFile();
    return write(rows);
}

QString WorkstationSettings::keepBrokenFile()
{
    if (load(m_path).state != FileState::Unreadable)
        return {};
    // The name takes the clock's time to the second, as "<path>.broken-yyyyMMdd-HHmmss" with the
    // digits filled in. An earlier copy of that exact name is removed so the rename can succeed.
    const QString kept = m_path + QStringLiteral(".broken-") + m_now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::remove(kept);
    return QFile::rename(m_path, kept) ? kept : QString();
}

bool WorkstationSettings::write(const std::vector<WorkstationItem> &rows)
{
    QJsonArray array;
    for (const WorkstationItem &row : rows) {
        QJsonObject o;
        o.insert(ItemKey, row.item);
        o.insert(TextKey, row.textValue);
        // An unset number is written as JSON null and an invalid date as an empty string, and load
        // reads both back as unset.
        o.insert(NumberKey, row.numberValue ? QJsonValue(double(*row.numberValue)) : QJsonValue());
        o.insert(LocalKey, double(row.local));
        o.insert(DateKey, row.dateCreated.isValid() ? row.dateCreated.toString(Qt::ISODate) : QString());
        array.append(o);
    }
    // The folder is created first, so the first write into a new data folder can open the file.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return file.commit();
}

QString WorkstationSettings::root() const
{
    const QString root = getLocalText(QStringLiteral("Root"));
    return root.isEmpty() ? programFolder() : root;
}

int WorkstationSettings::region() const
{
    return int(leadingNumber(getLocalText(QStringLiteral("Region"))));
}

bool WorkstationSettings::runLocalProgram(const QString &item, const QString &parameters,
                                          platform::Desktop &desktop) const
{
    const QString program = getLocalText(item);
    if (program.isEmpty())
        return false;
    return desktop.startProgram(program, parameters, platform::WindowState::Normal);
}

qint64 WorkstationSettings::accessInternet()
{
    const QString item = QStringLiteral("accessInternet");
    if (const auto row = findRow(m_path, item))
        return row->numberValue.value_or(1);
    // The row is created with number 1, and 1 is answered whatever the writes below achieve. The
    // copy replaces any earlier one and is skipped when Root is the file's own folder.
    putLocalSetting(item, QStringLiteral("Determine system should check for updates"), 1);
    // The program folder keeps a copy for the maintenance tools; it may be read-only.
    const QString copy = QDir(root()).absoluteFilePath(QFileInfo(m_path).fileName());
    if (copy != QFileInfo(m_path).absoluteFilePath()) {
        QFile::remove(copy);
        QFile::copy(m_path, copy);
    }
    return 1;
}

} // namespace kest::practice
