#pragma once

#include "chart/ChartCourse.h"

#include <QDialog>

class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmInsertFullPerio" ("Insert Full Perio into Chart"): brings one of the
// patient's examinations (from the full periodontal charting program) into
// the chart on show.
class InsertFullPerioWindow : public QDialog {
    Q_OBJECT
public:
    InsertFullPerioWindow(practice::Services &services, const ChartCourse &target, QWidget *parent = nullptr);

    void insert(int row);

private:
    practice::Services &m_services;
    const ChartCourse &m_target;
    QTableWidget *m_exams;
};

} // namespace kest::chart
