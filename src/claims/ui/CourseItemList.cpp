/*
 * Creates and fills the tables of a course's treatment items using chart's item-table helpers.
 * Each row carries the item's id as its key. That key lets a refill keep the selected item
 * selected, and lets selectedCourseItem map the selected row back to its item.
 */
#include "claims/ui/CourseItemList.h"

#include "chart/ui/ItemTable.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace kest::claims {

QTableWidget *makeCourseItemList(const QString &name, QWidget *parent)
{
    return chart::makeItemTable(name,
                                {QStringLiteral("Code"), QStringLiteral("Teeth"), QStringLiteral("Qty"),
                                 QStringLiteral("Dentist fee"), QStringLiteral("Patient charge"),
                                 QStringLiteral("Description")},
                                parent);
}

void showCourseItems(QTableWidget *list, const std::vector<chart::TreatmentItem> &items, const QString &currencySymbol)
{
    // The selected id is read before the rows are replaced, because filling the table discards the
    // selection.
    const int kept = chart::selectedKey(list);
    std::vector<QStringList> rows;
    std::vector<int> ids;
    for (const chart::TreatmentItem &item : items) {
        const QString description = item.description.isEmpty() ? item.shortMsg : item.description;
        // The list of teeth is joined with spaces; when it is empty, the single tooth field is
        // shown instead.
        rows.push_back({item.code, item.teeth.isEmpty() ? item.tooth : item.teeth.join(QLatin1Char(' ')),
                        QString::number(item.quantity), currencySymbol + item.dentistFee.toDisplay(),
                        currencySymbol + item.patientCharges.toDisplay(),
                        item.freeItem ? description + QStringLiteral(" (free)") : description});
        ids.push_back(item.id);
    }
    // Signals are blocked so that clearing and restoring the selection emit no selection changes.
    const QSignalBlocker block(list);
    list->clearSelection();
    chart::fillItemTable(list, rows, ids);
    const auto at = std::find(ids.begin(), ids.end(), kept);
    // A key of 0 means nothing was selected, so no row is reselected.
    if (kept != 0 && at != ids.end())
        list->selectRow(int(at - ids.begin()));
}

const chart::TreatmentItem *selectedCourseItem(const QTableWidget *list, const std::vector<chart::TreatmentItem> &items)
{
    const int id = chart::selectedKey(list);
    const auto at = std::find_if(items.begin(), items.end(), [id](const chart::TreatmentItem &item) { return item.id == id; });
    // The pointer points into items and is valid only while that vector is left unchanged.
    return id == 0 || at == items.end() ? nullptr : &*at;
}

} // namespace kest::claims
