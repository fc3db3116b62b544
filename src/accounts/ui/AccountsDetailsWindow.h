#pragma once

#include "accounts/Ledger.h"

#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QTreeWidget;

namespace kest::people { class PatientPickList; }
namespace kest::practice {
class ModuleRegistry;
struct PrintDocument;
struct Services;
}

namespace kest::accounts {

// "frmAccountsDetails" ("Patient's Accounts Details"): a patient's account.
// The upper list sums the postings per course and record, the lower one lists
// every posting with an amount; the totals of the account and of the chosen
// course stand beside them. A double click on a posting opens its manual
// adjustment (access level 7 and above); Print prints the statement.
class AccountsDetailsWindow : public QWidget {
    Q_OBJECT
public:
    AccountsDetailsWindow(practice::Services &services, const practice::ModuleRegistry &modules, int patient,
                          QWidget *parent = nullptr);

    int patient() const { return m_patient; }
    void showPatient(int patient);
    // The manual adjustment of the posting in row `row` of the lower list, behind the access gate.
    void adjustPosting(int row);
    // What Print prints; nullopt when the practice's own program was started instead.
    std::optional<practice::PrintDocument> statementToPrint();

private:
    QWidget *totalsLine(const QString &caption, const QString &name, QLabel *&patientTotal, QLabel *&dentistTotal);
    void loadDataGrid1();
    void loadDataGrid2();
    void getPatTotals();
    void getSubTotals();
    void openWindow(const QString &window);

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    int m_patient = 0;
    AccountNames m_names;
    std::vector<Posting> m_postings;
    people::PatientPickList *m_pick = nullptr;
    QTreeWidget *m_courses = nullptr;
    QTreeWidget *m_postingList = nullptr;
    QLabel *m_patientTotal = nullptr;
    QLabel *m_dentistTotal = nullptr;
    QLabel *m_patientSubTotal = nullptr;
    QLabel *m_dentistSubTotal = nullptr;
};

} // namespace kest::accounts
