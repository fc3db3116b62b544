#pragma once

#include <QStringList>
#include <QTableWidget>

namespace kest::chart {

// The read-only, whole-row-selecting lists of the chart's smaller windows.
QTableWidget *makeItemTable(const QString &name, const QStringList &headers, QWidget *parent);
// Replaces the table's rows; the first cell of each row keeps `keys[i]` as its data.
void fillItemTable(QTableWidget *table, const std::vector<QStringList> &rows, const std::vector<int> &keys = {});
// The key of the selected row; 0 when none is selected.
int selectedKey(const QTableWidget *table);

} // namespace kest::chart
