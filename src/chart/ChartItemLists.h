#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kest::db { class Database; }

// The lists of treatment items that the chart's smaller windows show: a
// tooth's history, the supernumerary teeth, the custom items of the private
// lists, and the editing of an item's fee and charge.
namespace kest::chart {

struct HistoryItem {
    QString code;
    QString shortText;
    Money dentistFee;
    Money patientCharges;
    QDate created;
    QString tooth;              // as stored ("36X", "54P")
};
// Every item of the patient on the tooth's position, over all claim forms,
// newest first; deciduous teeth count as their permanent position.
std::vector<HistoryItem> toothHistory(db::Database &db, int patient, const QString &designation);

struct SupernumeraryItem {
    int id = 0;
    QString code;
    QString shortText;
    QString tooth;              // as stored ("19P")
    QString quadrantTooth;      // "UR9", "UL9", "LL9", "LR9"
};
// The course's items on the supernumerary positions.
std::vector<SupernumeraryItem> supernumeraryItems(db::Database &db, int course);

struct CustomItem {
    QString code;
    QString description;
    Money dentistFee;
};
// The private lists' custom items (category "F") of the working fee scale.
std::vector<CustomItem> customItems(db::Database &db);

// Sets a TreatmentNew item's fee and charge as typed on the item list.
void setItemFees(db::Database &db, int itemId, Money dentistFee, Money patientCharges);

} // namespace kest::chart
