#pragma once

#include <QAbstractListModel>
#include "db/Database.h"
#include "people/NameOrder.h"

#include <QString>
#include <optional>
#include <vector>

namespace kest::people {

// The patients of the practice as one list, for every window that lets the
// user choose a patient. Each row shows
//   "Surname Forenames Title   dd/mm/yyyy  Address1"
// (the number first when ordered by number) and gives the patient's Payroll ID
// under PayrollIdRole.
//
// Rows come in pages of PageSize as a view scrolls (canFetchMore/fetchMore),
// so a practice of 100,000 patients opens as fast as one of 100. setFilter()
// narrows the list to what the user typed:
//   - digits: patients numbered from that number on, by number;
//   - other text: patients whose "Surname Forenames" starts with it
//     ("smi", "smith j", "o'neil"), without regard to case.
// The model reads the database only on the thread that owns it.
class PatientListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Order { ByName, ByNumber };
    enum Role { PayrollIdRole = Qt::UserRole + 1 };
    static constexpr int PageSize = 200;

    PatientListModel(db::Database &db, Order order, QObject *parent = nullptr);

    Order order() const { return m_order; }
    void setFilter(const QString &text);
    const QString &filter() const { return m_filter; }
    // Reads the list again from the start (after patients were added or changed).
    void reload();

    int payrollIdAt(int row) const;
    // The row of a patient among those loaded so far; -1 when not loaded.
    int rowOf(int payrollId) const;
    // The text a row of this list shows for that patient, read on its own;
    // empty when there is no such patient.
    QString textOf(int payrollId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Entry {
        int payrollId = 0;
        QString text;
    };
    struct Page {
        std::vector<Entry> entries;
        std::optional<NamePlace> end; // the last row read so far: the next page starts after it
        bool isLast = false;
    };

    bool filterIsNumber() const;
    bool ordersByNumber() const;
    // The page after `end` (the first page when nothing was read).
    Page readPage(const std::optional<NamePlace> &end) const;

    db::Database &m_db;
    Order m_order;
    QString m_filter;
    std::vector<Entry> m_entries;
    std::optional<NamePlace> m_pageEnd;
    bool m_atEnd = false;
};

} // namespace kest::people
