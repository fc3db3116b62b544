#pragma once

#include "chart/ToothMarks.h"
#include "chart/ToothNotation.h"

#include <QWidget>
#include <array>
#include <vector>

namespace kest::chart {

// The six probing sites of a tooth with their markers (non-zero: bleeding).
struct ToothSites {
    std::array<QString, 6> values;
    std::array<int, 6> markers{};
    bool isEmpty() const;
};

// One quadrant of the mouth: eight tooth positions with their labels, what is
// charted on them and their periodontal sites. Position 1 lies at the
// midline; the upper quadrants draw their crowns downwards, the lower ones
// upwards, so the four together read as the patient's mouth seen from the
// front. The widget reports clicks and keys; the chart window decides what
// they do.
//
// Keyboard: Left/Right move the selection (past the end the window is asked
// to move on), Up/Down ask for the other arch, 1..8 choose a position, Enter
// places the current graphic, the menu key or Shift+F10 opens the tooth menu,
// Space steps the label.
class QuadrantChart : public QWidget {
    Q_OBJECT
public:
    explicit QuadrantChart(Quadrant quadrant, QWidget *parent = nullptr);

    Quadrant quadrant() const { return m_quadrant; }
    bool isUpper() const;
    // The midline lies at this quadrant's right-hand edge (UR and LR).
    bool midlineOnRight() const;

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    // The labels follow the child chart's letters where a position has none.
    void setChildChart(bool child);
    void setLabel(int position, const QString &label);
    QString label(int position) const;
    // What the position shows: its label, or the default digit or letter.
    QString shownLabel(int position) const;

    void setMarks(int position, std::vector<ToothMark> marks);
    const std::vector<ToothMark> &marks(int position) const;
    void clearMarks();
    void setSites(int position, const ToothSites &sites);
    // A bridge that runs on across the midline into the neighbouring quadrant.
    void setBridgeAcrossMidline(bool across);

    int selectedPosition() const { return m_selected; }
    // Selects without reporting a click (0 clears).
    void setSelectedPosition(int position);
    void clearSelection() { setSelectedPosition(0); }
    int hoveredPosition() const { return m_hovered; }

    // Layout, for hit testing and for tests: 0 when the point is on no position.
    int positionAt(const QPoint &point) const;
    QRect columnRect(int position) const;
    QRect labelRect(int position) const;
    QRect sideRect(int position) const;
    QRect occlusalRect(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void toothClicked(int position);
    // The second kind of click (a double click): the tooth's history.
    void toothDoubleClicked(int position);
    void labelClicked(int position);
    void menuRequested(int position, const QPoint &globalPos);
    void placeRequested(int position);
    // A key moved past this quadrant: Qt::Key_Left/Right (along the arch),
    // Qt::Key_Up/Down (to the other arch).
    void leaveRequested(int key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Bands {
        QRect sites, side, occlusal, labels;
    };
    Bands bands() const;
    int columnWidth() const;
    int columnLeft(int position) const;
    QRect captionRect() const;
    void paintColumnBackground(QPainter &painter, int position) const;
    void paintLabel(QPainter &painter, int position) const;
    void paintSites(QPainter &painter, int position) const;
    void paintGum(QPainter &painter) const;
    void chooseFromKeyboard(int position);

    Quadrant m_quadrant;
    QString m_caption;
    bool m_child = false;
    std::array<QString, 8> m_labels;
    std::array<std::vector<ToothMark>, 8> m_marks;
    std::array<ToothSites, 8> m_sites;
    bool m_bridgeAcrossMidline = false;
    int m_selected = 0;
    int m_hovered = 0;
};

} // namespace kest::chart
