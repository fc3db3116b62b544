#pragma once

#include "claims/ClaimRecords.h"
#include "claims/Practitioners.h"

#include <QDialog>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::claims {

// "frmUndeleteClaims": a dentist's deleted claims, listed by patient number,
// surname or claim number, and the undelete of a claim picked or typed.
class DeletedClaimsWindow : public QDialog {
    Q_OBJECT
public:
    explicit DeletedClaimsWindow(practice::Services &services, QWidget *parent = nullptr);

    void showClaims();
    void undelete();

private:
    DeletedClaimOrder order() const;

    practice::Services &m_services;
    std::vector<Practitioner> m_dentists;
    QComboBox *m_dentist;
    QButtonGroup *m_order;
    QTreeWidget *m_list;
    QLineEdit *m_claimNumber;
};

} // namespace kest::claims
