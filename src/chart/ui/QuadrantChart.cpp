/*
 * Draws one quadrant of eight teeth, with positions 1 to 8 counted from the midline and a caption
 * area beside them, and turns mouse and keyboard input into selection changes and signals for the
 * surrounding chart. Each position keeps a label, chart marks and probing sites. Right-hand
 * quadrants mirror the columns horizontally and lower quadrants mirror the bands vertically.
 * paintEvent walks the positions, drawing each column's background, the tooth through paintTooth,
 * the label and the sites, then the midline, biting plane and caption. Setters repaint only the
 * columns they affect.
 */
#include "chart/ui/QuadrantChart.h"

#include "chart/ui/ToothPainter.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kest::chart {

namespace {

// Width kept for the caption in the size hints; in practice the caption takes whatever the eight
// equal columns leave over.
constexpr int CaptionWidth = 44;
const QColor Hover(232, 240, 254);
const QColor Selected(207, 224, 252);
const QColor Accent(26, 115, 232);
const QColor Gum(252, 236, 234);
const QColor Separator(226, 226, 226);
const QColor LabelText(40, 40, 40);
const QColor DeciduousText(176, 96, 0);

// Fractions show the partial stages; the letters mark unerupted, fully erupted and over-erupted.
QString eruptionSymbol(EruptionState state)
{
    switch (state) {
    case EruptionState::Unerupted: return QStringLiteral("U");
    case EruptionState::QuarterErupted: return QStringLiteral("\u00BC");
    case EruptionState::HalfErupted: return QStringLiteral("\u00BD");
    case EruptionState::ThreeQuartersErupted: return QStringLiteral("\u00BE");
    case EruptionState::FullyErupted: return QStringLiteral("F");
    case EruptionState::OverErupted: return QStringLiteral("O");
    }
    return {};
}

// Only the first character counts: a label beginning A to E is drawn as a deciduous tooth with
// amber text.
bool isDeciduousLabel(const QString &label)
{
    return !label.isEmpty() && label.at(0) >= QLatin1Char('A') && label.at(0) <= QLatin1Char('E');
}

} // namespace

// A position with no value text and no marker has nothing to show, and paintSites skips it.
bool ToothSites::isEmpty() const
{
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].isEmpty() || markers[i] != 0)
            return false;
    return true;
}

QuadrantChart::QuadrantChart(Quadrant quadrant, QWidget *parent) : QWidget(parent), m_quadrant(quadrant)
{
    setObjectName(QStringLiteral("ToothMap") + quadrantCode(quadrant));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The opaque-paint flag holds because paintEvent begins by filling the whole widget white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCaption(quadrantCaption(quadrant, false));
    setAccessibleName(quadrantCode(quadrant));
}

bool QuadrantChart::isUpper() const
{
    return m_quadrant == Quadrant::UpperRight || m_quadrant == Quadrant::UpperLeft;
}

bool QuadrantChart::midlineOnRight() const
{
    return m_quadrant == Quadrant::UpperRight || m_quadrant == Quadrant::LowerRight;
}

void QuadrantChart::setCaption(const QString &caption)
{
    m_caption = caption;
    update(captionRect());
}

void QuadrantChart::setChildChart(bool child)
{
    m_child = child;
    update();
}

// Positions outside 1 to 8 are ignored. The trimmed label is kept as set, while painting uses
// shownLabel, which passes it through effectiveLabel with the child flag.
void QuadrantChart::setLabel(int position, const QString &label)
{
    if (position < 1 || position > 8)
        return;
    m_labels[position - 1] = label.trimmed();
    update(columnRect(position));
}

QString QuadrantChart::label(int position) const
{
    return position >= 1 && position <= 8 ? m_labels[position - 1] : QString();
}

QString QuadrantChart::shownLabel(int position) const
{
    return effectiveLabel(label(position), position, m_child);
}

void QuadrantChart::setMarks(int position, std::vector<ToothMark> marks)
{
    if (position < 1 || position > 8)
        return;
    // The repaint is widened by one column each side, because a neighbour's bridge joins read this
    // position's marks. Position 1 reads m_bridgeAcrossMidline for its mesial side instead.
    m_marks[position - 1] = std::move(marks);
    // A bridge part changes how its neighbours join up.
    update(columnRect(position).adjusted(-columnWidth(), 0, columnWidth(), 0));
}

const std::vector<ToothMark> &QuadrantChart::marks(int position) const
{
    // Gives out-of-range positions a valid reference to an empty list.
    static const std::vector<ToothMark> none;
    return position >= 1 && position <= 8 ? m_marks[position - 1] : none;
}

void QuadrantChart::clearMarks()
{
    for (auto &marks : m_marks)
        marks.clear();
    // Clearing marks also blanks every position's probing sites.
    for (auto &sites : m_sites)
        sites = {};
    update();
}

void QuadrantChart::setSites(int position, const ToothSites &sites)
{
    if (position < 1 || position > 8)
        return;
    m_sites[position - 1] = sites;
    update(columnRect(position));
}

void QuadrantChart::setBridgeAcrossMidline(bool across)
{
    m_bridgeAcrossMidline = across;
    // Only position 1 reads this flag, for its mesial bridge join.
    update(columnRect(1));
}

void QuadrantChart::setSelectedPosition(int position)
{
    // Any value outside 1 to 8 means no selection (0). The old and new columns are both repainted
    // so the highlight moves.
    const int next = position >= 1 && position <= 8 ? position : 0;
    if (next == m_selected)
        return;
    if (m_selected)
        update(columnRect(m_selected));
    m_selected = next;
    if (m_selected)
        update(columnRect(m_selected));
}

QSize QuadrantChart::sizeHint() const
{
    return {CaptionWidth + 8 * 62, 250};
}

QSize QuadrantChart::minimumSizeHint() const
{
    return {CaptionWidth + 8 * 34, 160};
}

int QuadrantChart::columnWidth() const
{
    // Integer eighths of the width left after the caption, never below 1. For example, width 540
    // gives (540 - 44) / 8 = 62.
    return std::max(1, (width() - CaptionWidth) / 8);
}

int QuadrantChart::columnLeft(int position) const
{
    // In right-hand quadrants the midline is at the right edge, so position 1 is the rightmost
    // column and the columns are packed against that edge. For example, at width 540, UpperRight
    // puts position 1 at x = 44 + 7 * 62 = 478 and position 8 at x = 44.
    const int index = midlineOnRight() ? 8 - position : position - 1;
    const int start = midlineOnRight() ? width() - 8 * columnWidth() : 0;
    return start + index * columnWidth();
}

QuadrantChart::Bands QuadrantChart::bands() const
{
    const int h = height();
    // Sites, side view and occlusal view take 12%, 52% and 21% of the height, and labels take the
    // rest, which absorbs rounding. For example, h = 250 gives 30, 130, 52 and 38.
    const int sites = h * 12 / 100, side = h * 52 / 100, occlusal = h * 21 / 100;
    const int labels = h - sites - side - occlusal;
    Bands b;
    // Upper quadrants run from sites at the top down to labels beside the biting plane, and lower
    // quadrants run the reverse, so the labels of all four quadrants meet at the plane.
    if (isUpper()) {
        b.sites = QRect(0, 0, width(), sites);
        b.side = QRect(0, sites, width(), side);
        b.occlusal = QRect(0, sites + side, width(), occlusal);
        b.labels = QRect(0, sites + side + occlusal, width(), labels);
    } else {
        b.labels = QRect(0, 0, width(), labels);
        b.occlusal = QRect(0, labels, width(), occlusal);
        b.side = QRect(0, labels + occlusal, width(), side);
        b.sites = QRect(0, labels + occlusal + side, width(), sites);
    }
    return b;
}

QRect QuadrantChart::columnRect(int position) const
{
    if (position < 1 || position > 8)
        return {};
    return QRect(columnLeft(position), 0, columnWidth(), height());
}

QRect QuadrantChart::labelRect(int position) const
{
    const QRect column = columnRect(position);
    return column.isNull() ? QRect() : QRect(column.left(), bands().labels.top(), column.width(), bands().labels.height());
}

QRect QuadrantChart::sideRect(int position) const
{
    const QRect column = columnRect(position);
    return column.isNull() ? QRect() : QRect(column.left(), bands().side.top(), column.width(), bands().side.height());
}

QRect QuadrantChart::occlusalRect(int position) const
{
    const QRect column = columnRect(position);
    return column.isNull() ? QRect()
                           : QRect(column.left(), bands().occlusal.top(), column.width(), bands().occlusal.height());
}

QRect QuadrantChart::captionRect() const
{
    const QRect labels = bands().labels;
    // The caption takes the leftover width of the labels band on the side away from the midline.
    const int left = midlineOnRight() ? 0 : 8 * columnWidth();
    return QRect(left, labels.top(), width() - 8 * columnWidth(), labels.height());
}

int QuadrantChart::positionAt(const QPoint &point) const
{
    // Returns 0 for points outside every column, such as the caption area.
    for (int position = 1; position <= 8; ++position)
        if (columnRect(position).contains(point))
            return position;
    return 0;
}

void QuadrantChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintGum(painter);
    for (int position = 1; position <= 8; ++position) {
        paintColumnBackground(painter, position);
        ToothFrame frame;
        frame.side = sideRect(position).adjusted(2, 2, -2, -2);
        frame.occlusal = occlusalRect(position).adjusted(3, 3, -3, -3);
        frame.upper = isUpper();
        frame.mesialToRight = midlineOnRight();
        ToothDrawing tooth;
        tooth.position = position;
        const QString shown = shownLabel(position);
        tooth.deciduous = isDeciduousLabel(shown);
        tooth.eruption = eruptionStateOf(shown);
        tooth.marks = m_marks[position - 1];
        // A bridge joins a neighbour only when both teeth carry a bridge part. The mesial
        // neighbour of position p is p - 1, at index p - 2, and the distal neighbour is p + 1, at
        // index p; position 8 has no distal neighbour here.
        const bool bridged = hasBridgePart(tooth.marks);
        tooth.bridgeMesial = bridged && (position == 1 ? m_bridgeAcrossMidline : hasBridgePart(m_marks[position - 2]));
        tooth.bridgeDistal = bridged && position < 8 && hasBridgePart(m_marks[position]);
        paintTooth(painter, frame, tooth);
        paintLabel(painter, position);
        paintSites(painter, position);
    }
    // The midline and the biting plane, where this quadrant meets the others.
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    // The midline is drawn on the edge next to position 1, and the biting plane on the edge next
    // to the labels band.
    const int midX = midlineOnRight() ? width() - 1 : 0;
    painter.drawLine(midX, 0, midX, height());
    const int planeY = isUpper() ? height() - 1 : 0;
    painter.drawLine(0, planeY, width(), planeY);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::clamp(bands().labels.height() / 2, 10, 15));
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(captionRect(), Qt::AlignCenter, m_caption);
}

void QuadrantChart::paintGum(QPainter &painter) const
{
    // The gum from the neck of the teeth to the root ends, across the quadrant.
    const QRect side = bands().side;
    // The neck lies 52% of the side band's height in from the root end. For example, a 130 px band
    // puts it 67 px from the top in an upper quadrant, or 67 px up from the bottom in a lower one.
    const int neck = isUpper() ? side.top() + int(side.height() * 0.52) : side.bottom() - int(side.height() * 0.52);
    const QRect gum = isUpper() ? QRect(side.left(), side.top(), side.width(), neck - side.top())
                                : QRect(side.left(), neck, side.width(), side.bottom() - neck);
    painter.fillRect(gum, Gum);
    painter.setPen(QPen(QColor(232, 190, 186), 1));
    painter.drawLine(side.left(), neck, side.right(), neck);
}

void QuadrantChart::paintColumnBackground(QPainter &painter, int position) const
{
    const QRect column = columnRect(position);
    if (position == m_selected || position == m_hovered) {
        // Selection wins over hover when both fall on the same column.
        QColor shade = position == m_selected ? Selected : Hover;
        shade.setAlpha(170);
        painter.fillRect(column, shade);
    }
    painter.setPen(Separator);
    // Each separator sits on the column's distal edge, so position 8, the outermost column, gets
    // none.
    const int edge = midlineOnRight() ? column.left() : column.right();
    if (position != 8)
        painter.drawLine(edge, bands().side.top(), edge, bands().occlusal.bottom());
    if (position == m_selected) {
        QPen pen(Accent, 2);
        // The ring is drawn in full accent only while the widget has focus, and lighter otherwise,
        // so the focus handlers repaint the selected column.
        if (hasFocus())
            pen.setStyle(Qt::SolidLine);
        else
            pen.setColor(Accent.lighter(130));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(column).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
}

void QuadrantChart::paintLabel(QPainter &painter, int position) const
{
    const QRect area = labelRect(position);
    const QString shown = shownLabel(position);
    const auto eruption = eruptionStateOf(shown);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::clamp(int(area.height() * 0.62), 10, 22));
    painter.setFont(font);
    painter.setPen(isDeciduousLabel(shown) ? DeciduousText : LabelText);
    const QString tooth = shown.left(1);
    // Without an eruption stage only the label's first character is drawn, centred.
    if (!eruption) {
        painter.drawText(area, Qt::AlignCenter, tooth);
        return;
    }
    // The tooth with its eruption stage in a small box beside it.
    const QFontMetrics metrics(font);
    const int toothWidth = metrics.horizontalAdvance(tooth);
    const int box = std::max(10, int(area.height() * 0.5));
    // The character, a 3 px gap and the stage box are centred together as one group. The box is
    // half the band's height, but at least 10 px.
    const int left = area.center().x() - (toothWidth + 3 + box) / 2;
    painter.drawText(QRect(left, area.top(), toothWidth, area.height()), Qt::AlignCenter, tooth);
    const QRect marker(left + toothWidth + 3, area.center().y() - box / 2, box, box);
    painter.setPen(QPen(QColor(120, 80, 0), 1));
    painter.setBrush(QColor(255, 236, 179));
    painter.drawRoundedRect(marker, 2, 2);
    QFont small = font;
    small.setPixelSize(std::max(8, int(box * 0.8)));
    painter.setFont(small);
    painter.drawText(marker, Qt::AlignCenter, eruptionSymbol(*eruption));
}

void QuadrantChart::paintSites(QPainter &painter, int position) const
{
    const ToothSites &sites = m_sites[position - 1];
    if (sites.isEmpty())
        return;
    const QRect column = columnRect(position);
    const QRect band = bands().sites;
    const int rowHeight = band.height() / 2;
    // Each site cell is a third of the column width, with integer division, so any remainder
    // pixels stay unused.
    const int cell = column.width() / 3;
    QFont font = painter.font();
    font.setBold(false);
    font.setPixelSize(std::clamp(rowHeight - 2, 8, 13));
    painter.setFont(font);
    // Buccal sites (1-3) on the outer row, lingual (4-6) nearer the tooth,
    // each from distal to mesial.
    for (int site = 0; site < 6; ++site) {
        const bool buccal = site < 3;
        const int along = site % 3;
        // Site index 0 of each row always lands at the column's distal side, whichever side the
        // midline is on.
        const int x = midlineOnRight() ? column.left() + along * cell : column.right() - (along + 1) * cell;
        const bool outerRow = buccal;
        // The outer row is the one farther from the tooth: the top row in upper quadrants and the
        // bottom row in lower ones.
        const int y = isUpper() == outerRow ? band.top() : band.top() + rowHeight;
        const QRect box(x, y, cell, rowHeight);
        const bool marked = sites.markers[size_t(site)] != 0;
        if (marked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 205, 210));
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
        }
        painter.setPen(marked ? QColor(183, 28, 28) : QColor(70, 70, 70));
        painter.drawText(box, Qt::AlignCenter, sites.values[size_t(site)]);
    }
}

void QuadrantChart::mousePressEvent(QMouseEvent *event)
{
    const int position = positionAt(event->position().toPoint());
    // Clicks outside the columns, and buttons other than the left one, go to QWidget's handler.
    if (position == 0 || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // A click in the labels band reports the label without moving the selection.
    if (labelRect(position).contains(event->position().toPoint())) {
        emit labelClicked(position);
        return;
    }
    setSelectedPosition(position);
    emit toothClicked(position);
}

void QuadrantChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int position = positionAt(event->position().toPoint());
    // Double clicks in the labels band are not treated as tooth double clicks.
    if (position == 0 || event->button() != Qt::LeftButton || labelRect(position).contains(event->position().toPoint())) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    setSelectedPosition(position);
    emit toothDoubleClicked(position);
}

void QuadrantChart::mouseMoveEvent(QMouseEvent *event)
{
    const int position = positionAt(event->position().toPoint());
    if (position != m_hovered) {
        if (m_hovered)
            update(columnRect(m_hovered));
        m_hovered = position;
        if (m_hovered)
            update(columnRect(m_hovered));
        // The pointing cursor marks the clickable label band of the newly hovered column.
        setCursor(position && labelRect(position).contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                                                         : Qt::ArrowCursor);
    }
    QWidget::mouseMoveEvent(event);
}

void QuadrantChart::leaveEvent(QEvent *event)
{
    // Clears the hover shading when the mouse leaves the widget.
    if (m_hovered) {
        update(columnRect(m_hovered));
        m_hovered = 0;
    }
    QWidget::leaveEvent(event);
}

void QuadrantChart::chooseFromKeyboard(int position)
{
    setSelectedPosition(position);
    emit toothClicked(position);
}

void QuadrantChart::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Digits 1 to 8 jump straight to that position, unless Ctrl is held.
    if (key >= Qt::Key_1 && key <= Qt::Key_8 && !(event->modifiers() & Qt::ControlModifier)) {
        chooseFromKeyboard(key - Qt::Key_0);
        return;
    }
    // Shift+F10 opens the menu at the centre of the selected column, as the menu key does in
    // contextMenuEvent.
    if (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        if (m_selected)
            emit menuRequested(m_selected, mapToGlobal(columnRect(m_selected).center()));
        return;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // On screen, towards the midline is towards position 1.
        const bool towardsMidline = (key == Qt::Key_Right) == midlineOnRight();
        if (m_selected == 0) {
            // With nothing selected, moving towards the midline starts at the far end, position 8,
            // and moving away starts at position 1.
            chooseFromKeyboard(towardsMidline ? 8 : 1);
            return;
        }
        const int next = m_selected + (towardsMidline ? -1 : 1);
        // Stepping past position 1 or 8 hands the key to the parent through leaveRequested, so it
        // can move on to another quadrant.
        if (next < 1 || next > 8)
            emit leaveRequested(key);
        else
            chooseFromKeyboard(next);
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Vertical moves always leave this quadrant.
        emit leaveRequested(key);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected)
            emit placeRequested(m_selected);
        return;
    case Qt::Key_Space:
        // Space acts like clicking the selected tooth's label.
        if (m_selected)
            emit labelClicked(m_selected);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void QuadrantChart::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse names its position; the keyboard's menu key uses the selection.
    const int position = event->reason() == QContextMenuEvent::Mouse ? positionAt(event->pos()) : m_selected;
    if (position == 0)
        return;
    // A right click on another tooth first selects it and reports the click, so the menu acts on
    // the tooth under the mouse.
    if (event->reason() == QContextMenuEvent::Mouse && position != m_selected) {
        setSelectedPosition(position);
        emit toothClicked(position);
    }
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(columnRect(position).center());
    emit menuRequested(position, at);
}

void QuadrantChart::focusInEvent(QFocusEvent *event)
{
    // Repaints the selected column so its ring switches to the full accent colour.
    if (m_selected)
        update(columnRect(m_selected));
    QWidget::focusInEvent(event);
}

void QuadrantChart::focusOutEvent(QFocusEvent *event)
{
    // Repaints the selected column so its ring switches back to the lighter accent.
    if (m_selected)
        update(columnRect(m_selected));
    QWidget::focusOutEvent(event);
}

} // namespace kest::chart
