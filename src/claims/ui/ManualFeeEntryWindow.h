#pragma once

#include "chart/TreatmentItems.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::claims {

// "Manual_Fee_Entry": the fee and charge of each item of a course typed by
// hand. Choose an item, type its dentist fee and patient charge and save;
// "Also change the fee scale" writes the amounts to the code's fee-scale rows.
class ManualFeeEntryWindow : public QDialog {
    Q_OBJECT
public:
    ManualFeeEntryWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    // Saves the amounts typed for the chosen item; false when nothing was saved.
    bool save();

private:
    void load();
    void showChosen();
    const chart::TreatmentItem *chosenLine() const;

    practice::Services &m_services;
    int m_course;
    std::vector<chart::TreatmentItem> m_lines;
    QTableWidget *m_items = nullptr;
    QLineEdit *m_dentistFee = nullptr;
    QLineEdit *m_patientCharge = nullptr;
    QCheckBox *m_toFeeScale = nullptr;
};

} // namespace kest::claims
