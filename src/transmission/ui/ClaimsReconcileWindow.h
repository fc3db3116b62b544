#pragma once

#include "transmission/Reconcile.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::transmission {

// "Claims_Reconcile": what the payment schedule paid against what was
// claimed, the disputed claims beside the reconciled ones, and Accept, which
// posts the reconciled payments to the patients' accounts.
class ClaimsReconcileWindow : public QDialog {
    Q_OBJECT
public:
    ClaimsReconcileWindow(practice::Services &services, int dentist, QWidget *parent = nullptr);

    void loadClaims();
    void dispute();
    void undispute();
    void deleteChosen();
    void deleteAll();
    void acceptReconciled();

private:
    struct ListPart {
        QTreeWidget *list;
        QLabel *feeTotal;
        QLabel *chargeTotal;
        std::vector<PaidClaim> claims;
    };
    void fill(ListPart &part, int status);
    void showScheduleLines(const QTreeWidget *list);
    std::optional<practice::PrintDocument> listToPrint(const ListPart &part, const QString &title);

    practice::Services &m_services;
    const int m_dentist;
    ListPart m_reconciled;
    ListPart m_disputed;
    QListWidget *m_lines;
};

} // namespace kest::transmission
