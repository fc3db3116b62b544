#pragma once

#include "claims/ClaimForm.h"
#include "claims/Practitioners.h"
#include "claims/RecordStepping.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kest::practice {
class ModuleRegistry;
struct Services;
}

namespace kest::claims {

class FormBinding;

// Whether the claim form opens with the patient's details as the form holds
// them, or brought up to date from the patient's record first.
enum class PatientDetails { AsStored, UpToDate };

// "FP17B_Header": the patient's NHS claim form. It shows the dentist, type of
// claim, dates, exemptions and other entries of the patient's form, the
// course being claimed with its neighbours, and opens the patient details, the
// course windows and the review of the patient's claims.
class ClaimFormWindow : public QWidget {
    Q_OBJECT
public:
    ClaimFormWindow(practice::Services &services, const practice::ModuleRegistry &modules, ClaimForm form,
                    QWidget *parent = nullptr);

    // Opens the patient's claim form as a window of its own, or brings forward
    // the one already open; for patient 0 the patient details are shown first
    // to choose one. Null when none is chosen.
    static ClaimFormWindow *open(practice::Services &services, const practice::ModuleRegistry &modules, int patient,
                                 QWidget *parent, PatientDetails details = PatientDetails::AsStored);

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
    // Works out the course's charges and shows them, with the cap warnings when asked.
    void showCharges(bool warn);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *headingArea();
    QGroupBox *dentistGroup();
    QGroupBox *typeOfClaimGroup();
    QGroupBox *datesGroup();
    QGroupBox *exemptionsGroup();
    QGroupBox *otherEntriesGroup();
    QGroupBox *chargesGroup();
    void addPartialRemissionAmount(QGridLayout *grid, QWidget *parent);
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
    void warnOfDateOrder();
    // The chart or the treatment screen of the course: banded charging is worked out and held first.
    void openCourseScreen(const QString &window);

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    ClaimForm m_form;
    int m_course = 0;
    std::vector<Practitioner> m_practitioners;
    FormBinding *m_binding;
    QLabel *m_patientLine = nullptr;
    QLabel *m_courseLine = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_dentist = nullptr;
    QPushButton *m_observations = nullptr;
    QLabel *m_banded = nullptr;
    std::vector<QLineEdit *> m_charges;
};

} // namespace kest::claims
