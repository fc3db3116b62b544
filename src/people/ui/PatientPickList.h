#pragma once

#include "people/PatientListModel.h"

#include <QWidget>

class QLineEdit;
class QListView;
class QModelIndex;
class QToolButton;

namespace kest::people {

// The patient pick list of every window that lets the user choose a patient:
// a box to type in with a drop-down list of the practice's patients.
//
// Typing part of a name ("smi", "smith j", "o'n") or a number narrows the
// list at once; Up/Down move through it and Enter, Tab or a click chooses.
// The drop button, Down or F4 opens the whole list. Escape closes it and puts
// back the chosen patient. Rows come from PatientListModel in pages, so a list
// of 100,000 patients opens at once.
//
//   auto *patient = new people::PatientPickList(services.db, people::PatientListModel::Order::ByNumber, this);
//   connect(patient, &people::PatientPickList::patientChosen, this, &ClaimForm::showPatient);
class PatientPickList : public QWidget {
    Q_OBJECT
public:
    explicit PatientPickList(db::Database &db, PatientListModel::Order order = PatientListModel::Order::ByName,
                             QWidget *parent = nullptr);

    // The chosen patient's Payroll ID; 0 until one is chosen.
    int payrollId() const { return m_payrollId; }
    // Shows that patient as the chosen one without emitting patientChosen; 0 clears.
    void setPayrollId(int payrollId);
    // Reads the patients again, e.g. after one was added.
    void reload();

signals:
    void patientChosen(int payrollId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void narrowTo(const QString &text);
    void showList();
    void placeList();
    void hideList();
    void choose(const QModelIndex &index);
    void showChosen();

    PatientListModel *m_model;
    QLineEdit *m_edit;
    QToolButton *m_dropButton;
    QListView *m_list;
    int m_payrollId = 0;
};

} // namespace kest::people
