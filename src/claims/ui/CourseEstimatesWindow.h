#pragma once

#include "claims/ClaimForm.h"
#include "claims/CourseProcessing.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kest::practice { struct Services; }

namespace kest::claims {

// "Course_Estimates": the course's fees and charges, the account's balance,
// and the Process command with its entries (course kind, payment only,
// submission only, prior approval, the number to send under, the query
// indicator and the care-plan amount).
class CourseEstimatesWindow : public QDialog {
    Q_OBJECT
public:
    CourseEstimatesWindow(practice::Services &services, CourseAccount &account, int course,
                          QWidget *parent = nullptr);

    void process();

private:
    QWidget *makeEntries();
    QWidget *makeMoney();
    void showMoney();
    std::optional<ProcessChoices> readChoices();
    void refuseEntry(QLineEdit *box, const QString &message);

    practice::Services &m_services;
    CourseAccount &m_account;
    int m_course;
    ClaimForm m_form;
    QComboBox *m_kind;
    QCheckBox *m_paymentOnly;
    QCheckBox *m_submissionOnly;
    QCheckBox *m_priorApproval;
    QLineEdit *m_reSend;
    QComboBox *m_queryIndicator;
    QLineEdit *m_carePlan;
    QHash<QString, QLineEdit *> m_amounts;   // by control name
    QLineEdit *m_accountHolder;
    QPushButton *m_process;
};

} // namespace kest::claims
