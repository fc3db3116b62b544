#pragma once

#include "chart/Charting.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmSupernumerary": the course's items on the supernumerary positions
// (UR9, UL9, LL9, LR9); items are added there by code and deleted.
class SupernumeraryWindow : public QDialog {
    Q_OBJECT
public:
    SupernumeraryWindow(practice::Services &services, const ChartState &state, QWidget *parent = nullptr);

    void addItem();
    void deleteItem();

private:
    void fill();

    practice::Services &m_services;
    const ChartState &m_state;
    QTableWidget *m_table;
    QCheckBox *m_supernumerary;
    QComboBox *m_quadrant;
    QLineEdit *m_code;
};

} // namespace kest::chart
