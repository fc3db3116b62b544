#pragma once

#include "transmission/Reconcile.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::transmission {

// "Claims_Sent": the dentist's transmitted claims still waiting for payment,
// the authority's responses to each, and marking them paid or deleting them.
class ClaimsSentWindow : public QDialog {
    Q_OBJECT
public:
    ClaimsSentWindow(practice::Services &services, int dentist, QWidget *parent = nullptr);

    void loadClaims();
    void toggleFilter();
    void markPaid();
    void archiveMessages();
    void deleteChosen();

private:
    void showResponses();
    std::optional<practice::PrintDocument> listToPrint();

    practice::Services &m_services;
    const int m_dentist;
    SentFilter m_filter = SentFilter::All;
    std::vector<SentClaim> m_claims;
    QTreeWidget *m_list;
    QListWidget *m_responses;
    QPushButton *m_toggle;
    QLabel *m_feeTotal;
    QLabel *m_chargeTotal;
};

} // namespace kest::transmission
