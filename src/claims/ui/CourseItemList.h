#pragma once

#include "chart/TreatmentItems.h"

#include <QString>
#include <vector>

class QTableWidget;
class QWidget;

// The lists of a course's items on the claim screens: code, teeth, quantity,
// fee and charge with the currency symbol ("##,##0.00"), and description (a
// free item says so).
namespace kest::claims {

QTableWidget *makeCourseItemList(const QString &name, QWidget *parent);
// Shows the items; the row of the item selected before stays selected when it is still there.
void showCourseItems(QTableWidget *list, const std::vector<chart::TreatmentItem> &items, const QString &currencySymbol);
// The selected item among those shown; null when none is selected.
const chart::TreatmentItem *selectedCourseItem(const QTableWidget *list, const std::vector<chart::TreatmentItem> &items);

} // namespace kest::claims
