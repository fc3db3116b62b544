#pragma once

#include <QDialog>
#include <map>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kest::practice { struct Services; }

namespace kest::claims {

struct ClinicalDataCode;

// "frmPTClinicalData": the clinical data set of one course entered by hand.
// A tick writes or removes its item at once; a count is written when its box
// is left (or the data is saved), and Delete in a count box removes the item.
// The basic periodontal examination takes a score per sextant, the
// orthodontic extractions and visible plaque a tick per position. A second
// page lists every item of the course.
class ClinicalDataWindow : public QDialog {
    Q_OBJECT
public:
    ClinicalDataWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    int course() const { return m_course; }
    // Writes the counts typed but not written yet and says so.
    void save();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *dataPage();
    QGroupBox *treatmentGroup();
    QGroupBox *teethGroup();
    QGroupBox *orthodonticGroup();
    QGroupBox *examinationGroup();
    QGroupBox *recallGroup();
    QWidget *itemsPage();
    QWidget *buttonRow();

    // An entry of the code's kind in two columns of a grid row.
    void addEntry(QGridLayout *grid, int row, int column, const QString &code);
    QCheckBox *tickBox(const ClinicalDataCode &code, QWidget *parent);
    QLineEdit *countBox(const QString &code, QWidget *parent);
    QWidget *positionTicks(const QString &code, const QStringList &captions, QWidget *parent);
    QWidget *sextantScores(QWidget *parent);

    void load();
    bool write(const std::function<bool()> &work);
    bool writeCount(const QString &code);
    bool hasUnwrittenCounts() const;

    practice::Services &m_services;
    int m_course;
    QLabel *m_heading = nullptr;
    std::map<QString, QCheckBox *> m_ticks;           // by code, or "code/position"
    std::map<QString, QLineEdit *> m_counts;          // by code
    std::map<QString, QComboBox *> m_sextants;        // by sextant
    QTableWidget *m_items = nullptr;
};

} // namespace kest::claims
