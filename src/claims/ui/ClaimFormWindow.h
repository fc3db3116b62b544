#pragma once

#include "claims/ClaimForm.h"
#include "claims/Practitioners.h"
#include "claims/RecordStepping.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kest::shell {
class ModuleRegistry;
struct Services;
}

namespace kest::claims {

class FormBinding;

// "FP17B_Header": the patient's NHS claim form. It shows the dentist, type of
// claim, dates, exemptions and other entries of the patient's form, the
// course being claimed with its neighbours, and opens the patient details, the
// course windows and the review of the patient's claims.
class ClaimFormWindow : public QWidget {
    Q_OBJECT
public:
    ClaimFormWindow(shell::Services &services, const shell::ModuleRegistry &modules, ClaimForm form,
                    QWidget *parent = nullptr);

    // Opens the patient's claim form as a window of its own; for patient 0 the
    // patient details are shown first to choose one. Null when none is chosen.
    static ClaimFormWindow *open(shell::Services &services, const shell::ModuleRegistry &modules, int patient,
                                 QWidget *parent);

    const ClaimForm &form() const { return m_form; }
    int course() const { return m_course; }

    bool save();
    void openPatientDetails();
    void startCourse();
    void stepCourse(Step step);
    void reviewClaims();
    void openObservations();
    // The course windows; the treatment window needs a practitioner first.
    void openChart();
    void openTreatment();
    void openMedicalHistory();
    void openEstimate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *headingArea();
    QGroupBox *dentistGroup();
    QGroupBox *typeOfClaimGroup();
    QGroupBox *datesGroup();
    QGroupBox *exemptionsGroup();
    QGroupBox *otherEntriesGroup();
    QWidget *buttonRow();
    QPushButton *button(const QString &caption, const QString &name, void (ClaimFormWindow::*action)());

    void takeForm(ClaimForm form);
    void showForm();
    void showCourse();
    void setCourse(int course);
    void chooseDentist(int index);
    // Saves, or leaves, what was changed; false when the user cancels.
    bool settlePendingChanges();
    void openCourseWindow(const QString &window);

    shell::Services &m_services;
    const shell::ModuleRegistry &m_modules;
    ClaimForm m_form;
    int m_course = 0;
    std::vector<Practitioner> m_practitioners;
    FormBinding *m_binding;
    QLabel *m_patientLine = nullptr;
    QLabel *m_courseLine = nullptr;
    QComboBox *m_dentist = nullptr;
    QPushButton *m_observations = nullptr;
};

} // namespace kest::claims
