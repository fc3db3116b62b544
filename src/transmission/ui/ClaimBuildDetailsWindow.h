#pragma once

#include <QDialog>

namespace kest::practice { struct Services; }

namespace kest::transmission {

// "frmClaimBuildDetails": when and into which file one claim was built.
class ClaimBuildDetailsWindow : public QDialog {
    Q_OBJECT
public:
    ClaimBuildDetailsWindow(practice::Services &services, qint64 claimNo, QWidget *parent = nullptr);
};

} // namespace kest::transmission
