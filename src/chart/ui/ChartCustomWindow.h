#pragma once

#include "chart/Charting.h"

#include <QDialog>

class QRadioButton;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmChartCustom" ("Customise Chart"): the private lists' custom items,
// charted on the selected tooth as proposed or complete, and the course's
// items with their status and tooth.
class ChartCustomWindow : public QDialog {
    Q_OBJECT
public:
    ChartCustomWindow(practice::Services &services, const ChartState &state, QWidget *parent = nullptr);

    // Charts the chosen custom item (by its row), as the chart button does.
    void chartItem(int row, CustomStatus status);

private:
    void fillCourseItems();

    practice::Services &m_services;
    const ChartState &m_state;
    QTableWidget *m_custom;
    QTableWidget *m_course;
    QRadioButton *m_complete;
};

} // namespace kest::chart
