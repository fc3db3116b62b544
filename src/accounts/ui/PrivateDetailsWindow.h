#pragma once

#include "accounts/PrivateCourse.h"
#include "claims/ClaimForm.h"
#include "claims/Practitioners.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QTreeWidget;

namespace kest::claims { class CourseToothGrid; }
namespace kest::people { class PatientPickList; }
namespace kest::practice {
class DateBox;
class ModuleRegistry;
struct Services;
}

namespace kest::accounts {

// "Private_Details": a patient's private course on the claim form: the
// dentist, the acceptance, completion and examination dates, the course's
// items on the tooth grid and in a list, the course total, stepping through the patient's courses, and the chart in
// private mode priced from the private fee scale.
class PrivateDetailsWindow : public QWidget {
    Q_OBJECT
public:
    PrivateDetailsWindow(practice::Services &services, const practice::ModuleRegistry &modules, int patient,
                         QWidget *parent = nullptr);

    int course() const { return m_course.course; }
    void showPatient(int patient);
    bool save();
    void stepCourse(claims::Step step);
    void startCourse();
    void openChart();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *courseBar();
    QWidget *entries();
    void showCourse(int course);
    void showItems();
    void showTeethOfChosenItem();
    PrivateCourseDates enteredDates() const;
    int chosenDentist() const;

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    claims::ClaimForm m_form;
    PrivateCourse m_course;
    std::vector<claims::Practitioner> m_practitioners;
    people::PatientPickList *m_pick = nullptr;
    QLabel *m_courseLine = nullptr;
    QComboBox *m_dentist = nullptr;
    practice::DateBox *m_acceptance = nullptr;
    practice::DateBox *m_completion = nullptr;
    practice::DateBox *m_examination = nullptr;
    QTreeWidget *m_items = nullptr;
    std::vector<QStringList> m_itemTeeth;
    claims::CourseToothGrid *m_teeth = nullptr;
    QLabel *m_total = nullptr;
};

} // namespace kest::accounts
