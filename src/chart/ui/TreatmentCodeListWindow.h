#pragma once

#include "core/Money.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmTreatmentCodeList": the course's items with their code, text, charge,
// quantity and tooth; the fee and charge of a line, or its quantity, can be
// changed.
class TreatmentCodeListWindow : public QDialog {
    Q_OBJECT
public:
    TreatmentCodeListWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    // Sets the fee and charge of the selected line, as its button does.
    void updateSelected();
    // Sets the quantity of the selected line, as its button does.
    void setSelectedQuantity();

private:
    void fill();
    // The amount in the box; else tells the user, naming the field, and answers nullopt.
    std::optional<Money> amountIn(QLineEdit *box, const QString &field);

    practice::Services &m_services;
    int m_course;
    QTableWidget *m_table;
    QLineEdit *m_fee;
    QLineEdit *m_charge;
    QLineEdit *m_quantity;
};

} // namespace kest::chart
