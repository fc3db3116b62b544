/*
 * Declares the medical history window for one patient. It keeps the patient number, the record on
 * display as an optional together with the question wording used for it, and one label and one
 * answer button group for each of the QuestionCount questions. Public methods move between
 * records, store answers, and manage extra questions, voiding and wording templates. Private
 * helpers build the question, extras and tools parts of the window and refresh what it shows.
 */
#pragma once

#include "medical/MedicalHistory.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kest::practice {
class PrintButton;
struct Services;
}

namespace kest::medical {

// "frmMedicalHistory": the patient's questionnaires, the newest first shown,
// each with the wording of its own template. Answers are stored as they are
// clicked; the window is left only when every question of the record shown
// is answered.
class MedicalHistoryWindow : public QWidget {
    Q_OBJECT
public:
    MedicalHistoryWindow(practice::Services &services, int patient, QWidget *parent = nullptr);

    int patient() const { return m_patient; }
    // Answers 0 when no record is loaded, because m_record is empty then.
    int shownRecord() const { return m_record ? m_record->id : 0; }
    const QStringList &wording() const { return m_wording; }

    void showRecord(int recordId);
    void showPrevious();
    void showNext();
    void addNew();
    void noToAll();
    void answer(int question, const QString &answer);
    void openDetails(int question);
    void addQuestion();
    void deleteQuestion();
    void openQuestionDetails();
    void voidShown();
    void openPractitioner();
    void changeWording(int question);
    void newWordingTemplate();
    void globalUpdate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildQuestions();
    QWidget *buildExtras();
    QWidget *buildTools();
    void showShown();
    void reload();
    void showLastPrinted();
    bool guard(const QString &where, const std::function<void()> &work);

    practice::Services &m_services;
    int m_patient;
    std::optional<MedicalRecord> m_record;
    QStringList m_wording;
    QLabel *m_heading;
    QLabel *m_count;
    QLabel *m_taken;
    QLabel *m_voidBanner;
    QLabel *m_lastPrinted;
    // Both arrays start with every slot null through the {} initialiser.
    std::array<QLabel *, QuestionCount> m_questionLabels{};
    std::array<QButtonGroup *, QuestionCount> m_answerGroups{};
    QWidget *m_questions;
    QTableWidget *m_extras;
    QPushButton *m_noToAll;
    QPushButton *m_void;
    QPushButton *m_addQuestion;
    QPushButton *m_deleteQuestion;
    practice::PrintButton *m_print;
};

} // namespace kest::medical
