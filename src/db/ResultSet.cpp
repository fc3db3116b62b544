/*
 * Reads typed values out of a ResultSet whose cells are stored in one byte buffer, with an end
 * offset for each cell. Column names map to positions through a hash of lower-cased names built
 * once per set. Each Row getter finds the position, checks the null flag, and then converts the
 * cell's raw bytes. It falls back to the caller's default on a null field, and for numbers and
 * money also on text that does not parse.
 */
#include "db/ResultSet.h"

#include "db/DbError.h"

#include <QVarLengthArray>
#include <cmath>

namespace kest::db {

namespace {

// 'YYYY-MM-DD' (and whatever follows), as the server sends a DATE or DATETIME;
// a null QDate for anything else.
QDate dateOf(QByteArrayView raw)
{
    // Positions 4 and 7 must be dashes, and anything shorter than ten bytes is rejected before
    // slicing. Parts that parse but are out of range, such as month 0, give an invalid QDate.
    if (raw.size() < 10 || raw[4] != '-' || raw[7] != '-')
        return {};
    bool ok[3] = {};
    const int year = raw.first(4).toInt(&ok[0]);
    const int month = raw.sliced(5, 2).toInt(&ok[1]);
    const int day = raw.sliced(8, 2).toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2] ? QDate(year, month, day) : QDate();
}

} // namespace

ResultSet::ResultSet(QStringList columns, QByteArray data, std::vector<qsizetype> ends, std::vector<bool> nulls)
    : m_columns(std::move(columns)), m_data(std::move(data)), m_ends(std::move(ends)), m_nulls(std::move(nulls))
{
    // The first of two equal names wins, as a find by name would.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        m_index[m_columns[i].toLower()] = i;
}

int ResultSet::columnIndex(QStringView name) const
{
    // Read for every field of every row: the name is folded without allocating.
    QVarLengthArray<QChar, 64> folded(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = name[i].toLower();
    // fromRawData wraps the stack buffer without copying it; the lookup ends before that buffer
    // goes away.
    return m_index.value(QString::fromRawData(folded.constData(), folded.size()), -1);
}

int Row::columnOf(QStringView column) const
{
    const int index = m_set->columnIndex(column);
    // An unknown name throws instead of returning the fallback, so a wrong column name is not read
    // as a null field.
    if (index < 0)
        throw DbError(QStringLiteral("The result has no column named %1.").arg(column));
    return index;
}

bool Row::has(QStringView column) const
{
    return m_set->columnIndex(column) >= 0;
}

bool Row::isNull(QStringView column) const
{
    return m_set->isNull(m_index, columnOf(column));
}

bool Row::isNull(int column) const
{
    return m_set->isNull(m_index, column);
}

QString Row::text(int column) const
{
    // Does not check the null flag; generic callers use isNull(int) to tell a null from stored
    // bytes.
    return QString::fromUtf8(m_set->raw(m_index, column));
}

QString Row::text(QStringView column, const QString &fallback) const
{
    const int c = columnOf(column);
    return m_set->isNull(m_index, c) ? fallback : QString::fromUtf8(m_set->raw(m_index, c));
}

qint64 Row::integer(QStringView column, qint64 fallback) const
{
    const int c = columnOf(column);
    if (m_set->isNull(m_index, c))
        return fallback;
    const QByteArrayView raw = m_set->raw(m_index, c);
    bool ok = false;
    const qint64 value = raw.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    // DECIMAL and DOUBLE columns read as whole numbers round as CAST(.. AS INT) does.
    const double d = raw.trimmed().toDouble(&ok);
    if (ok)
        return qint64(std::llround(d));
    // Tried last, because the digit characters '0' and '1' already parse above; only a raw byte 0
    // or 1 arrives here.
    if (raw.size() == 1 && !raw.isEmpty() && uchar(raw[0]) <= 1) // BIT(1)
        return uchar(raw[0]);
    return fallback;
}

double Row::number(QStringView column, double fallback) const
{
    const int c = columnOf(column);
    if (m_set->isNull(m_index, c))
        return fallback;
    bool ok = false;
    const double value = m_set->raw(m_index, c).trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

Money Row::money(QStringView column, Money fallback) const
{
    const int c = columnOf(column);
    if (m_set->isNull(m_index, c))
        return fallback;
    return Money::parse(QString::fromUtf8(m_set->raw(m_index, c))).value_or(fallback);
}

QDate Row::date(QStringView column) const
{
    const int c = columnOf(column);
    if (m_set->isNull(m_index, c))
        return {};
    return dateOf(m_set->raw(m_index, c));
}

QDateTime Row::dateTime(QStringView column) const
{
    const int c = columnOf(column);
    if (m_set->isNull(m_index, c))
        return {};
    const QString raw = QString::fromLatin1(m_set->raw(m_index, c));
    // left(19) drops fractional seconds. A DATE-only value fails this format and is read again as
    // midnight of that date.
    QDateTime value = QDateTime::fromString(raw.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!value.isValid())
        value = QDateTime(dateOf(m_set->raw(m_index, c)), QTime(0, 0));
    return value;
}

bool Row::flag(QStringView column) const
{
    return integer(column, 0) != 0;
}

} // namespace kest::db
