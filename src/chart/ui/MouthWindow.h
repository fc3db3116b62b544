#pragma once

#include "chart/Charting.h"
#include "chart/ToothNotation.h"

#include <QWidget>
#include <array>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace kest::practice {
class ModuleRegistry;
struct Services;
}

namespace kest::chart {

class QuadrantChart;

// "frmMouth": the dental chart of one course. The four quadrants show what is
// planned and completed on each tooth and what earlier courses completed;
// the palette places graphics on the selected tooth, each press storing the
// chart row and the treatment items. Around it: the chart mode, the child
// chart, the material, the BPE boxes, the selected tooth's reason and watch
// notes, the course's chart records and the tooth menu.
class MouthWindow : public QWidget {
    Q_OBJECT
public:
    MouthWindow(practice::Services &services, const practice::ModuleRegistry &modules, int course, QWidget *parent = nullptr);

    // What saving the chart does besides, for a subsystem above the chart (the
    // claims derive the course's clinical data set); it runs inside the save.
    using SaveStep = std::function<void(int course)>;
    void setSaveStep(SaveStep step) { m_saveStep = std::move(step); }

    const ChartState &state() const { return m_state; }
    QuadrantChart *quadrantChart(Quadrant quadrant) const { return m_quadrants[size_t(quadrant)]; }

    // What the palette buttons and the tooth menu do, for the keyboard and tests.
    void selectTooth(const QString &designation);
    void pressGraphic(int graphic);
    void openPicker(int graphic);
    void clickBpe(int box);
    QString bpeText(int box) const;
    void showCourse(int course);
    void stepRecord(RecordStep step);
    void addRecord();
    void save();
    void setChildChart(bool child);
    void setChartMode(ChartMode mode);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildMouth();
    QWidget *buildPalette();
    QWidget *buildToothPanel();
    QWidget *buildBottomBar();
    QToolButton *paletteButton(int graphic, QWidget *parent);
    void refreshPaletteTips();

    void loadCourse(int course);
    void redrawAll();
    void redrawTeeth(const std::vector<QString> &teeth);
    void showSelectedTooth();
    void fillRecords();
    void fillHeaderLines();
    void place(const ChartPress &press);
    void removeFromTooth(int graphic);
    void changeLabel(Quadrant quadrant, int position, const QString &label);
    void moveSelection(Quadrant from, int key);
    void showToothMenu(Quadrant quadrant, int position, const QPoint &at);
    void saveAnnotation(TreatmentIndex index, const QString &text);
    void openWindow(const QString &name);
    void openToothHistory();
    void openPerio();
    void duplicatePerio();
    void insertFullPerio();
    void resetChart();
    void printChart();
    bool guard(const std::function<void()> &work);

    practice::Services &m_services;
    SaveStep m_saveStep;
    const practice::ModuleRegistry &m_modules;
    ChartState m_state;
    std::vector<ChartRow> m_history;
    int m_lastGraphic = 0;
    bool m_showAdditionalFillings = false;

    QLabel *m_heading = nullptr;
    QComboBox *m_records = nullptr;
    QRadioButton *m_nhs = nullptr;
    QRadioButton *m_private = nullptr;
    QCheckBox *m_child = nullptr;
    QCheckBox *m_free = nullptr;
    QComboBox *m_material = nullptr;
    QLabel *m_upperLine = nullptr;
    QLabel *m_lowerLine = nullptr;
    std::array<QuadrantChart *, 4> m_quadrants{};
    std::map<int, QToolButton *> m_palette;
    QLabel *m_toothCaption = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QPlainTextEdit *m_watch = nullptr;
    std::array<QPushButton *, 6> m_bpe{};
    BpeScores m_bpeScores;
};

} // namespace kest::chart
