#pragma once

#include "accounts/PrePayment.h"
#include "accounts/Sundries.h"

#include <QWidget>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace kest::people { class PatientPickList; }
namespace kest::practice { struct Services; }

namespace kest::accounts {

// "frmSundry" ("Sundry Sales"): products sold to a patient, with a course
// or without. Each line added (and each package price, and "Delete All
// items") reaches the patient's account at once.
class SundryWindow : public QWidget {
    Q_OBJECT
public:
    SundryWindow(practice::Services &services, int patient, QWidget *parent = nullptr);

    void showPatient(int patient);
    void chooseCourse(int index);
    void startNewSale();
    void addLine();
    void deleteAllItems();
    void applyPackage();
    void showPurchaseHistory();
    void showCourseSundries();

private:
    QWidget *lineEntry();
    QWidget *packageEntry();
    int course() const;
    void showSale();
    void showHistory(const std::vector<SundryLine> &lines);

    practice::Services &m_services;
    int m_patient = 0;
    std::vector<Product> m_products;
    std::vector<PrePayCourse> m_courseRows;
    std::optional<SundrySale> m_sale;
    people::PatientPickList *m_pick;
    QComboBox *m_course;
    QLabel *m_saleLine;
    QComboBox *m_product;
    QSpinBox *m_quantity;
    QLineEdit *m_discount;
    QLineEdit *m_notes;
    QTreeWidget *m_lines;
    QCheckBox *m_package;
    QLineEdit *m_packagePrice;
    QLabel *m_saleTotal;
    QLabel *m_charged;
    QLabel *m_patientTotal;
    QLabel *m_historyCaption;
    QTreeWidget *m_history;
};

} // namespace kest::accounts
