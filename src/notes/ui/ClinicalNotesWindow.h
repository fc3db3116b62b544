#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::notes {

// "frmClinicalTreatmentNotesNHS": the notes of a visit for one patient. The
// current session is typed on the left (templates append to it); the notes
// text on the right starts with the course's charted treatment. Saved
// entries are listed newest first; Delete on one voids it behind the
// practice password.
class ClinicalNotesWindow : public QWidget {
    Q_OBJECT
public:
    ClinicalNotesWindow(practice::Services &services, int patient, int course, QWidget *parent = nullptr);

    int patient() const { return m_patient; }
    bool hasUnsavedNotes() const;

    void choosePractitioner(int payrollId);
    void insertTemplate(int templateId);
    void startSession();
    void save();
    void appendToSelectedEntry();
    void voidSelectedEntry();
    void showAllNotes(bool all);
    // chkActivePatient: asks to save when another patient has become the current one.
    void checkActivePatient();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLists();
    QWidget *buildTexts();
    QWidget *buildGrid();
    void fillTemplates();
    void fillNotes();
    QString practitionerName() const;
    int selectedEntry() const;
    bool writeSession();
    void closeTreatmentWindows();
    bool guard(const QString &where, const std::function<void()> &work);

    practice::Services &m_services;
    int m_patient;
    int m_course;
    int m_askedAbout = 0;
    QLabel *m_alert;
    QComboBox *m_practitioner;
    QListWidget *m_templates;
    QPlainTextEdit *m_session;
    QPlainTextEdit *m_notesText;
    QPlainTextEdit *m_allNotes;
    QStackedWidget *m_right;
    QTableWidget *m_grid;
    QPushButton *m_viewAll;
    QLabel *m_status;
};

} // namespace kest::notes
