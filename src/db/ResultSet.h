#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db {

class ResultSet;

// One row of a result. Fields are found by name without regard to case; the
// getters are null-aware and give the caller's default for a null field.
class Row {
public:
    Row(const ResultSet *set, int index) : m_set(set), m_index(index) {}

    bool has(QStringView column) const;
    bool isNull(QStringView column) const;
    QString text(QStringView column, const QString &fallback = {}) const;
    qint64 integer(QStringView column, qint64 fallback = 0) const;
    int int32(QStringView column, int fallback = 0) const { return int(integer(column, fallback)); }
    double number(QStringView column, double fallback = 0) const;
    Money money(QStringView column, Money fallback = {}) const;
    QDate date(QStringView column) const;         // null QDate when null or not a date
    QDateTime dateTime(QStringView column) const;
    // True for any non-zero number (the system's -1, or 1 from BIT columns).
    bool flag(QStringView column) const;

    // By position, for generic callers (kest-admin sql, grids).
    bool isNull(int column) const;
    QString text(int column) const;

private:
    int columnOf(QStringView column) const;
    const ResultSet *m_set;
    int m_index;
};

// The rows of one statement, read whole from the connection.
class ResultSet {
public:
    ResultSet() = default;
    // Every cell's bytes one after another in data; ends[i] is where cell i
    // (row by row) ends.
    ResultSet(QStringList columns, QByteArray data, std::vector<qsizetype> ends, std::vector<bool> nulls);

    int rowCount() const { return m_columns.isEmpty() ? 0 : int(m_ends.size() / m_columns.size()); }
    int columnCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return rowCount() == 0; }
    const QStringList &columns() const { return m_columns; }
    int columnIndex(QStringView name) const; // -1 when absent

    Row row(int index) const { return Row(this, index); }
    Row first() const { return row(0); } // only when !isEmpty()

    class const_iterator {
    public:
        const_iterator(const ResultSet *set, int index) : m_set(set), m_index(index) {}
        Row operator*() const { return m_set->row(m_index); }
        const_iterator &operator++() { ++m_index; return *this; }
        bool operator!=(const const_iterator &o) const { return m_index != o.m_index; }
    private:
        const ResultSet *m_set;
        int m_index;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rowCount()}; }

    bool isNull(int row, int column) const { return m_nulls[cell(row, column)]; }
    QByteArrayView raw(int row, int column) const
    {
        const size_t c = cell(row, column);
        const qsizetype begin = c == 0 ? 0 : m_ends[c - 1];
        return QByteArrayView(m_data.constData() + begin, m_ends[c] - begin);
    }

private:
    size_t cell(int row, int column) const { return size_t(row) * m_columns.size() + column; }
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-cased name -> position
    QByteArray m_data;
    std::vector<qsizetype> m_ends;
    std::vector<bool> m_nulls;
};

} // namespace kest::db
