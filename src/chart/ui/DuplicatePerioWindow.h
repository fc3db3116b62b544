#pragma once

#include "chart/ChartCourse.h"

#include <QDialog>

class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::chart {

// Copies the source chart's examination into the target chart, with the
// duplication's checks and questions; true when the chooser has done its work
// (copied, or handed over to the full perio program).
bool copyExaminationInto(practice::Services &services, int sourceChart, const ChartCourse &target);

// "frmDuplicatePerio" ("Duplicate Perio"): which chart's periodontal
// examination to copy into the chart on show.
class DuplicatePerioWindow : public QDialog {
    Q_OBJECT
public:
    DuplicatePerioWindow(practice::Services &services, const ChartCourse &target, QWidget *parent = nullptr);

    // Duplicates the examination of the listed chart (by its row).
    void duplicate(int row);

private:
    practice::Services &m_services;
    const ChartCourse &m_target;
    QTableWidget *m_charts;
};

} // namespace kest::chart
