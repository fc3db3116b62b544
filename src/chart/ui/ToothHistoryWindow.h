#pragma once

#include <QDialog>

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmToothHistory": every item the patient has had on a tooth's position,
// over all claim forms.
class ToothHistoryWindow : public QDialog {
    Q_OBJECT
public:
    ToothHistoryWindow(practice::Services &services, int patient, const QString &tooth, QWidget *parent = nullptr);
};

} // namespace kest::chart
