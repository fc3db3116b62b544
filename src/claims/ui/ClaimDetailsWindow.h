#pragma once

#include "chart/TreatmentItems.h"
#include "claims/ClaimDetails.h"
#include "claims/RecordStepping.h"

#include <QDialog>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kest::practice {
struct Services;
class DateBox;
}

namespace kest::claims {

class CourseToothGrid;

// "FP17B_Details": the claim details of a course. The part 7A codes are
// boxes that add or remove their items; the course's NHS (part 7A), private
// (part 7B) and charge-free items are listed with the teeth of the item
// chosen, where teeth can be chosen to add a typed code on or to take off the
// item. The course's referral and assessment dates, previous and next
// course, the clinical data set and manual fees are reached from here. Saving
// tidies the course and derives its clinical data set.
class ClaimDetailsWindow : public QDialog {
    Q_OBJECT
public:
    ClaimDetailsWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    int course() const { return m_course; }
    void stepCourse(Step step);
    bool save();
    void openClinicalData();
    void openManualFees();

public slots:
    void reject() override;

private:
    struct Section {
        DetailSection which = DetailSection::Part7A;
        QTableWidget *items = nullptr;
        CourseToothGrid *teeth = nullptr;
        QLineEdit *code = nullptr;
        std::vector<chart::TreatmentItem> lines;
    };

    QWidget *headingArea();
    QGroupBox *part7aGroup();
    QGroupBox *datesGroup();
    QWidget *sectionPage(Section &section, const QString &prefix);
    QWidget *buttonRow();
    QPushButton *button(const QString &caption, const QString &name, QWidget *parent);

    void openCourse(int course);
    void load();
    void showBoxes();
    void showSection(Section &section);
    void showTeethOfSelected(Section &section);
    const chart::TreatmentItem *selectedLine(const Section &section) const;
    void addCode(Section &section);
    void removeTeeth(Section &section);
    void removeItem(Section &section);
    void changeBox(const QString &code, int value);
    bool run(const QString &what, const std::function<void()> &work);

    practice::Services &m_services;
    int m_course;
    QLabel *m_patientLine = nullptr;
    QLabel *m_courseLine = nullptr;
    std::map<QString, QCheckBox *> m_ticks;
    std::map<QString, QLineEdit *> m_quantities;
    std::map<QString, QComboBox *> m_levels;
    practice::DateBox *m_referral = nullptr;
    practice::DateBox *m_assessment = nullptr;
    QTabWidget *m_tabs = nullptr;
    std::array<Section, 3> m_sections;
};

} // namespace kest::claims
