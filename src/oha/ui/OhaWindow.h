#pragma once

#include "oha/Assessment.h"
#include "oha/RagRating.h"
#include "oha/SurfaceMarks.h"
#include "practice/ui/ColumnLimits.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kest::practice {
struct Services;
class DateBox;
}

namespace kest::oha {

class ToothSurfaceDiagram;

// "frmOHA", "Oral Health Assessment/Review": the course's latest assessment
// (or a new one) on four tabs. The assessment tab holds the history, findings,
// patient factors, care provider and declaration; the tooth surfaces tab the
// diagram of every tooth, where a section and its codes are recorded; the BPE
// tab the six sextants with the patient's earlier BPE; the risk and screening
// tab the rating of the four domains with overrides, intervals and referral.
// Each tab with answers saves its own columns. Editors are named after the
// column they edit.
class OhaWindow : public QWidget {
    Q_OBJECT
public:
    OhaWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    int course() const { return m_course; }
    const Assessment &assessment() const { return m_assessment; }
    bool hasUnsavedChanges() const;

    bool saveAssessment();
    bool saveBpe();
    bool saveRisk();
    void calculate();
    void deleteRecord(DeleteQuestion question);
    // The surface tab: the section chosen on the diagram, its finding saved,
    // a proposed treatment code added to it or the selected one removed.
    void showSection(const QString &tooth, int section);
    bool saveSection();
    void addTreatment();
    void removeTreatment();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Binding {
        QString column;
        QWidget *editor;
    };
    enum class Changes { Assessment, Bpe, Risk, Section };

    QWidget *buildAssessmentTab();
    QWidget *buildSurfaceTab();
    QWidget *buildBpeTab();
    QWidget *buildRiskTab();
    QWidget *ratingsGroup();
    QWidget *intervalsGroup();
    QWidget *sectionPanel();

    QWidget *editorFor(const QString &column, QWidget *parent);
    QComboBox *optionBox(const QString &list, QWidget *parent);
    void addRow(QGridLayout *grid, const QString &caption, QWidget *editor);
    QWidget *patientFactors(QWidget *parent, bool mirrored);
    void watch(QWidget *editor, Changes changes);
    void showAnswers();
    void takeAnswers(ColumnGroup group);
    void takeSextants();
    void showRatings();
    void showRating(QLabel *label, Rag rag);
    void showCareCodes();
    void showSurfaceRows();
    void showBpeHistory();
    void editCareCodes(Domain domain);
    void reload();
    void showHeading();
    std::vector<practice::DateBox *> dateBoxes() const;
    bool settleChanges();
    bool guard(const QString &where, const std::function<void()> &work);
    QString chosenToothNumber() const;

    practice::Services &m_services;
    int m_course;
    Assessment m_assessment;
    SurfaceOptions m_surfaceOptions;
    std::optional<practice::ColumnLimits> m_perioLimits;
    std::vector<SurfaceRow> m_surfaceRows;
    std::array<std::optional<RagRow>, 4> m_ratingRows; // by Domain, from the last calculation
    std::vector<Binding> m_bindings;
    bool m_showing = false;
    bool m_assessmentChanged = false;
    bool m_bpeChanged = false;
    bool m_riskChanged = false;
    bool m_sectionChanged = false;
    QString m_shownTooth;   // the section the panel shows
    int m_shownSection = 0;

    QLabel *m_heading;
    QTabWidget *m_tabs;
    QComboBox *m_careProvider;
    // The surface tab.
    ToothSurfaceDiagram *m_diagram;
    QLabel *m_sectionTitle;
    QWidget *m_sectionEditors;
    QListWidget *m_caripres;
    QListWidget *m_stattoosurf;
    QComboBox *m_stattoo;
    QCheckBox *m_unerupted;
    QCheckBox *m_restoration;
    QLineEdit *m_sectionNotes;
    QLineEdit *m_treatmentCode;
    QListWidget *m_treatments;
    // The BPE tab.
    std::array<QComboBox *, 6> m_sextants{};
    std::array<QCheckBox *, 6> m_markers{};
    QLabel *m_bpeStatus;
    QTableWidget *m_bpeHistory;
    // The risk tab.
    std::array<QLabel *, 4> m_ratings{};        // by Domain
    std::array<QPushButton *, 4> m_careCodeEdits{};
    QLabel *m_overall;
    QLabel *m_recall;
    QLabel *m_icReview;
    QListWidget *m_careCodes;
};

} // namespace kest::oha
