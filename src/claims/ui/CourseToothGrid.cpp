/*
 * Draws the teeth of a course item as two rows of 18 cells, with the upper arch above the lower
 * arch and the patient's right drawn on the left. It lets the user choose cells by clicking or by
 * using the arrow keys and Space. Each cell is a slot in chart::toothColumns order. gridCellOf and
 * slotOf convert between a slot and its row and column, and cellRect turns that into pixels scaled
 * to the widget's size; painting, hit-testing and tooltips all go through cellRect. setTeeth sets
 * each cell's number and completed state. The choice is kept separately in each cell, and every
 * change to it emits choiceChanged with the chosen designations. m_current is the keyboard cursor.
 */
#include "claims/ui/CourseToothGrid.h"

#include "chart/TeethNotation.h"
#include "chart/ToothNotation.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace kest::claims {

namespace {

// Positions 1 to 9 in each quadrant; position 9 is always labelled "S".
constexpr int PositionsPerQuadrant = 9;
constexpr int Columns = 2 * PositionsPerQuadrant;
constexpr int Margin = 4;
// The extra pixels between columns 8 and 9, where the midline is drawn.
constexpr int MidlineGap = 10;
constexpr int ArchGap = 6;
// The preferred and smallest side of a cell, in pixels.
constexpr int PreferredSide = 28;
constexpr int SmallestSide = 18;
const QColor PlannedColour(190, 215, 245);
const QColor CompletedColour(45, 95, 170);
const QColor ChosenColour(230, 120, 20);

struct GridCell {
    int row = 0;
    int column = 0;
};

// Slots follow the claim's column order: UR1..UR9, UL1..UL9, LL1..LL9, LR1..LR9.
int quadrantOf(int slot) { return slot / PositionsPerQuadrant; }
// For example, slot 11 is quadrant 1 (UL), position 3.
int positionOf(int slot) { return slot % PositionsPerQuadrant + 1; }
bool isUpper(int slot) { return quadrantOf(slot) < 2; }
// The patient's right (UR, LR) is drawn on the left of the grid, the midline between.
bool isDrawnOnTheLeft(int slot) { return quadrantOf(slot) == 0 || quadrantOf(slot) == 3; }

// Position 1 sits next to the midline on both sides. For example, slot 2 (UR3) gives row 0, column
// 9-3=6, and slot 11 (UL3) gives row 0, column 8+3=11.
GridCell gridCellOf(int slot)
{
    const int position = positionOf(slot);
    return {isUpper(slot) ? 0 : 1,
            isDrawnOnTheLeft(slot) ? PositionsPerQuadrant - position : PositionsPerQuadrant - 1 + position};
}

// This is the inverse of gridCellOf. For example, row 1, column 11 is on the right, at position
// 11-9+1=3, in quadrant 2, so it gives slot 2*9+3-1=20.
int slotOf(GridCell cell)
{
    const bool left = cell.column < PositionsPerQuadrant;
    const int position = left ? PositionsPerQuadrant - cell.column : cell.column - PositionsPerQuadrant + 1;
    const int quadrant = cell.row == 0 ? (left ? 0 : 1) : (left ? 3 : 2);
    return quadrant * PositionsPerQuadrant + position - 1;
}

bool isDeciduousNumber(const QString &number)
{
    // A number whose first character sorts after '4', such as "51", counts as deciduous.
    return !number.isEmpty() && number.at(0) > QLatin1Char('4');
}

QString labelOf(int slot, const QString &number)
{
    const int position = positionOf(slot);
    // Position 9 is labelled "S" whatever tooth number it holds.
    if (position == PositionsPerQuadrant)
        return QStringLiteral("S");
    if (isDeciduousNumber(number))
        return chart::deciduousLetterFor(QString::number(position));
    return QString::number(position);
}

} // namespace

CourseToothGrid::CourseToothGrid(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The widget has a fixed height and a width that may grow.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Teeth"));
}

void CourseToothGrid::setTeeth(const QStringList &entries)
{
    // Numbers and completion are reset, but the choice is kept.
    for (Cell &cell : m_cells) {
        cell.number.clear();
        cell.completed = false;
    }
    for (const QString &entry : entries) {
        const QString trimmed = entry.trimmed();
        // The first two characters are the tooth number and the rest is the mark. An entry whose
        // designation is not among the columns is skipped.
        const QString number = trimmed.left(2);
        const int slot = int(chart::toothColumns().indexOf(chart::designationFromToothNumber(number)));
        if (slot < 0)
            continue;
        m_cells[size_t(slot)].number = number;
        // A tooth counts as completed only when its mark is "X".
        m_cells[size_t(slot)].completed = chart::toothMarkOf(trimmed.mid(2)) == u"X";
    }
    update();
}

QString CourseToothGrid::toothOn(const QString &designation) const
{
    const int slot = int(chart::toothColumns().indexOf(designation));
    return slot < 0 ? QString() : m_cells[size_t(slot)].number;
}

QStringList CourseToothGrid::chosenTeeth() const
{
    QStringList chosen;
    for (int slot = 0; slot < Positions; ++slot)
        if (m_cells[size_t(slot)].chosen)
            chosen << chart::toothColumns().at(slot);
    return chosen;
}

void CourseToothGrid::setChosenTeeth(const QStringList &designations)
{
    for (int slot = 0; slot < Positions; ++slot)
        m_cells[size_t(slot)].chosen = designations.contains(chart::toothColumns().at(slot));
    update();
    // This emits even when the choice did not change.
    emit choiceChanged(chosenTeeth());
}

void CourseToothGrid::clearChoice()
{
    setChosenTeeth({});
}

void CourseToothGrid::setChoosable(bool choosable)
{
    m_choosable = choosable;
    // When choosing is off, the grid takes no focus, so keys do not reach it; mouse presses check
    // m_choosable themselves.
    setFocusPolicy(choosable ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

QSize CourseToothGrid::sizeHint() const
{
    // That is 2*4+18*28+10 = 522 pixels wide and 2*4+2*28+6 = 70 pixels high.
    return {2 * Margin + Columns * PreferredSide + MidlineGap, 2 * Margin + 2 * PreferredSide + ArchGap};
}

QSize CourseToothGrid::minimumSizeHint() const
{
    return {2 * Margin + Columns * SmallestSide + MidlineGap, 2 * Margin + 2 * SmallestSide + ArchGap};
}

QRect CourseToothGrid::cellRect(int slot) const
{
    // The side is the largest that fits both the width and the height, but never below 18. For
    // example, at 522 by 70 it is min(504/18, 56/2) = 28.
    const int side = std::max(SmallestSide, std::min((width() - 2 * Margin - MidlineGap) / Columns,
                                                     (height() - 2 * Margin - ArchGap) / 2));
    const int gridWidth = Columns * side + MidlineGap;
    // The grid is centred horizontally but never starts left of the margin.
    const int left = std::max(Margin, (width() - gridWidth) / 2);
    const GridCell cell = gridCellOf(slot);
    // Columns 9 and above are shifted right by the midline gap.
    const int x = left + cell.column * side + (cell.column >= PositionsPerQuadrant ? MidlineGap : 0);
    const int y = Margin + cell.row * (side + ArchGap);
    return {x, y, side, side};
}

QRect CourseToothGrid::toothRect(const QString &designation) const
{
    const int slot = int(chart::toothColumns().indexOf(designation));
    return slot < 0 ? QRect() : cellRect(slot);
}

int CourseToothGrid::slotAt(const QPoint &point) const
{
    for (int slot = 0; slot < Positions; ++slot)
        if (cellRect(slot).contains(point))
            return slot;
    // Points in the gaps or margins fall in no cell.
    return -1;
}

void CourseToothGrid::toggleChoice(int slot)
{
    m_cells[size_t(slot)].chosen = !m_cells[size_t(slot)].chosen;
    update();
    emit choiceChanged(chosenTeeth());
}

QString CourseToothGrid::describe(int slot) const
{
    const Cell &cell = m_cells[size_t(slot)];
    QString text = chart::toothColumns().at(slot);
    text += cell.number.isEmpty() ? QStringLiteral(": not on the item")
                                  : QStringLiteral(" (tooth %1): %2").arg(cell.number,
                                                                          cell.completed ? QStringLiteral("completed")
                                                                                         : QStringLiteral("planned"));
    if (cell.chosen)
        text += QStringLiteral(", chosen");
    return text;
}

void CourseToothGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPalette &colours = palette();
    for (int slot = 0; slot < Positions; ++slot) {
        const Cell &cell = m_cells[size_t(slot)];
        // The one-pixel inset leaves a gap between neighbouring cells.
        const QRect box = cellRect(slot).adjusted(1, 1, -1, -1);
        const QColor fill = cell.number.isEmpty() ? colours.color(QPalette::Base)
                                                  : (cell.completed ? CompletedColour : PlannedColour);
        painter.fillRect(box, isEnabled() ? fill : fill.lighter(120));
        painter.setPen(QPen(cell.chosen ? ChosenColour : colours.color(QPalette::Mid), cell.chosen ? 3 : 1));
        // A chosen cell's 3-pixel border is inset so that it stays inside the cell.
        painter.drawRect(cell.chosen ? box.adjusted(1, 1, -2, -2) : box.adjusted(0, 0, -1, -1));
        // White text is used on the dark fill of a completed tooth.
        painter.setPen(cell.completed && !cell.number.isEmpty() ? QColor(Qt::white) : colours.color(QPalette::Text));
        painter.drawText(box, Qt::AlignCenter, labelOf(slot, cell.number));
        if (slot == m_current && hasFocus()) {
            painter.setPen(QPen(colours.color(QPalette::Highlight), 1, Qt::DotLine));
            painter.drawRect(box.adjusted(3, 3, -4, -4));
        }
    }
    painter.setPen(QPen(colours.color(QPalette::Dark), 2));
    // Column 8 is the last left-hand column. The midline is drawn in the middle of the gap, and
    // the arch line between the two rows.
    const QRect firstLeft = cellRect(slotOf({0, PositionsPerQuadrant - 1}));
    const QRect lowerRight = cellRect(slotOf({1, Columns - 1}));
    const int midline = firstLeft.right() + MidlineGap / 2 + 1;
    painter.drawLine(midline, firstLeft.top(), midline, lowerRight.bottom());
    const int archLine = firstLeft.bottom() + ArchGap / 2 + 1;
    painter.drawLine(cellRect(slotOf({0, 0})).left(), archLine, lowerRight.right(), archLine);
}

void CourseToothGrid::mousePressEvent(QMouseEvent *event)
{
    const int slot = slotAt(event->position().toPoint());
    // A press that is not a left click, that lands outside every cell, or that comes while
    // choosing is off goes to the base class.
    if (!m_choosable || event->button() != Qt::LeftButton || slot < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A click also moves the keyboard cursor to that cell.
    m_current = slot;
    toggleChoice(slot);
}

void CourseToothGrid::keyPressEvent(QKeyEvent *event)
{
    // Left and Right stop at the edges. Up and Down keep the column, so Down from UR3 (row 0,
    // column 6) goes to LR3.
    GridCell cell = gridCellOf(m_current);
    switch (event->key()) {
    case Qt::Key_Left: cell.column = std::max(0, cell.column - 1); break;
    case Qt::Key_Right: cell.column = std::min(Columns - 1, cell.column + 1); break;
    case Qt::Key_Up: cell.row = 0; break;
    case Qt::Key_Down: cell.row = 1; break;
    case Qt::Key_Space:
        if (m_choosable)
            toggleChoice(m_current);
        // Space is consumed even when choosing is off.
        return;
    default: QWidget::keyPressEvent(event); return;
    }
    m_current = slotOf(cell);
    update();
}

bool CourseToothGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int slot = slotAt(help->pos());
        if (slot < 0)
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), describe(slot), this);
        // The tooltip event is reported as handled; over a gap or margin, any tooltip shown is
        // hidden.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kest::claims
