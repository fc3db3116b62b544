#pragma once

#include "claims/ClaimForm.h"
#include "claims/CourseProcessing.h"
#include "practice/PrintDocument.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kest::practice { struct Services; }

namespace kest::claims {

// The course's print-outs, which a subsystem above the claims makes: each is
// built for the course kind and care-plan amount on the screen (nullopt
// prints nothing), with the caption shown while it is made.
struct CoursePrintout {
    QString caption;
    std::function<std::optional<practice::PrintDocument>(CourseKind kind, Money carePlan)> build;
};
struct CoursePrintouts {
    CoursePrintout estimate;
    CoursePrintout invoice;
    std::function<void()> openEstimateScreen;
};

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
    // Adds Print Estimate, Print Invoice (each with preview and PDF) and the estimate screen.
    void offerPrintouts(CoursePrintouts printouts);

private:
    QWidget *makeEntries();
    QWidget *makeMoney();
    void showMoney();
    std::optional<ProcessChoices> readChoices();
    void refuseEntry(QLineEdit *box, const QString &message);
    std::optional<practice::PrintDocument> printout(const CoursePrintout &printout);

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
    QBoxLayout *m_printouts;
    QLabel *m_status;
    CoursePrintouts m_printers;
};

} // namespace kest::claims
