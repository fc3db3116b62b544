/*
 * Builds read-only tables that select one whole row at a time, and fills them with text rows.
 * fillItemTable can store an integer key on each row's first cell, which selectedKey and the perio
 * choosers read back.
 */
#include "chart/ui/ItemTable.h"

#include <QHeaderView>

namespace kest::chart {

QTableWidget *makeItemTable(const QString &name, const QStringList &headers, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
    return table;
}

void fillItemTable(QTableWidget *table, const std::vector<QStringList> &rows, const std::vector<int> &keys)
{
    // Rows beyond the new count are dropped, and setItem replaces cells that already exist.
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()) && c < table->columnCount(); ++c) {
            auto *cell = new QTableWidgetItem(rows[size_t(r)][c]);
            // If keys is shorter than rows, the later rows get no key, and reading their key gives
            // 0.
            if (c == 0 && size_t(r) < keys.size())
                cell->setData(Qt::UserRole, keys[size_t(r)]);
            table->setItem(r, c, cell);
        }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
}

int selectedKey(const QTableWidget *table)
{
    const QList<QTableWidgetItem *> selected = table->selectedItems();
    if (selected.isEmpty())
        return 0;
    // The key is read from column 0 of the selected row, whichever cell of that row is selected.
    const QTableWidgetItem *first = table->item(selected.first()->row(), 0);
    return first ? first->data(Qt::UserRole).toInt() : 0;
}

} // namespace kest::chart
