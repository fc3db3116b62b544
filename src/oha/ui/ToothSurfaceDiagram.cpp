/*
 * Draws the sixteen columns of both arches, each tooth as a three-by-three grid of sections under
 * or over its name, and turns clicks and arrow keys into one chosen tooth and section. All layout
 * is worked out again from the widget's current size on each call: columnWidth splits the width,
 * gridSide fits a square grid, and gridRect and nameRect put it above or below the horizontal
 * midline. sectionRect and sectionAt use that same geometry, so what is hit is what is painted.
 * Marks and notes sit in hashes keyed by tooth designation. choose is the only path that changes
 * the selection, repaints and emits sectionChosen.
 */
#include "oha/ui/ToothSurfaceDiagram.h"

#include "oha/SurfaceSections.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace kest::oha {

namespace {

constexpr int TeethPerArch = 16;
constexpr int TeethPerQuadrant = 8;
constexpr int Margin = 6;
constexpr int NameHeight = 18;
constexpr int ArchGap = 12;       // between the arches, where the biting plane is drawn
constexpr int SmallestCell = 10;  // a section the pointer can still hit
constexpr int LargestCell = 34;
constexpr int Padding = 3;        // between neighbouring teeth
constexpr int SectionsPerSide = 3;

const QColor Outline(120, 120, 120);
const QColor SectionLine(200, 200, 200);
const QColor ChosenTooth(232, 240, 254);
const QColor Accent(26, 115, 232);
const QColor NameText(40, 40, 40);
const QColor Plane(170, 170, 170);

bool isSection(int section)
{
    // Valid sections run from 1 to SurfaceSections; 0 is used throughout for "no section".
    return section >= 1 && section <= SurfaceSections;
}

QString markKey(const QString &tooth, int section)
{
    // One hash key per tooth and section, for example "LL6" and 4 give "LL6/4".
    return tooth + QLatin1Char('/') + QString::number(section);
}

} // namespace

ToothSurfaceDiagram::ToothSurfaceDiagram(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToothSurfaceDiagram"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Tooth surfaces"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString ToothSurfaceDiagram::toothAt(Place place)
{
    const bool right = place.column < TeethPerQuadrant;
    // Columns 0 to 7 are the patient's right, counted from the back tooth inward: column 0 gives
    // position 8 and column 7 gives 1. Columns 8 to 15 count outward: column 8 gives 1 and column
    // 15 gives 8.
    const int position = right ? TeethPerQuadrant - place.column : place.column - TeethPerQuadrant + 1;
    return chart::quadrantCode(quadrantOfPlace(place)) + QString::number(position);
}

chart::Quadrant ToothSurfaceDiagram::quadrantOfPlace(Place place)
{
    const bool right = place.column < TeethPerQuadrant;
    if (place.upper)
        return right ? chart::Quadrant::UpperRight : chart::Quadrant::UpperLeft;
    return right ? chart::Quadrant::LowerRight : chart::Quadrant::LowerLeft;
}

ToothSurfaceDiagram::Cell ToothSurfaceDiagram::cellOf(int section)
{
    // Sections are numbered row by row from 1, so section 5 gives row 4 / 3 = 1 and column 4 % 3 =
    // 1, the centre cell.
    return {(section - 1) / SectionsPerSide, (section - 1) % SectionsPerSide};
}

int ToothSurfaceDiagram::sectionOfCell(Cell cell)
{
    // A cell outside the grid answers 0, which callers read as "no section".
    if (cell.row < 0 || cell.row >= SectionsPerSide || cell.column < 0 || cell.column >= SectionsPerSide)
        return 0;
    return cell.row * SectionsPerSide + cell.column + 1;
}

std::optional<ToothSurfaceDiagram::Place> ToothSurfaceDiagram::placeOf(const QString &tooth)
{
    // Any position outside 1 to 8 makes the tooth unknown, and the layout functions then give
    // empty rectangles.
    const int position = chart::positionOf(tooth);
    if (position < 1 || position > TeethPerQuadrant)
        return std::nullopt;
    const QString quadrant = tooth.left(2);
    // Upper and lower come from a leading 'U' in the first two characters, and right and left from
    // a trailing 'R'. For "LL6" that gives the lower arch and column 8 + 6 - 1 = 13, which toothAt
    // maps back to position 6.
    const bool upper = quadrant.startsWith(QLatin1Char('U'));
    const bool right = quadrant.endsWith(QLatin1Char('R'));
    return Place{upper, right ? TeethPerQuadrant - position : TeethPerQuadrant + position - 1};
}

void ToothSurfaceDiagram::setMark(const QString &tooth, int section, const SectionMark &mark)
{
    // insert replaces any earlier mark on the section. Only that section's rectangle is repainted.
    m_marks.insert(markKey(tooth, section), mark);
    update(sectionRect(tooth, section));
}

void ToothSurfaceDiagram::setToothNote(const QString &tooth, const QString &note)
{
    // The note is drawn in the name strip, whose width depends on layout, so the whole widget is
    // repainted.
    m_notes.insert(tooth, note);
    update();
}

void ToothSurfaceDiagram::clearMarks()
{
    m_marks.clear();
    m_notes.clear();
    update();
}

ToothSurfaceDiagram::SectionMark ToothSurfaceDiagram::mark(const QString &tooth, int section) const
{
    return m_marks.value(markKey(tooth, section));
}

void ToothSurfaceDiagram::choose(const QString &tooth, int section)
{
    // Unknown teeth, out-of-range sections and the section already chosen are ignored, so
    // sectionChosen is emitted only on a real change. moveChoice relies on this when an arrow
    // cannot move any further.
    if (!placeOf(tooth) || !isSection(section) || (tooth == m_tooth && section == m_section))
        return;
    m_tooth = tooth;
    m_section = section;
    setAccessibleDescription(QStringLiteral("%1 %2").arg(tooth, surfaceName(tooth, section)));
    update();
    emit sectionChosen(tooth, section);
}

int ToothSurfaceDiagram::columnWidth() const
{
    // Kept at 1 or more so that positions stay increasing even when the widget is narrower than
    // its margins.
    return std::max(1, (width() - 2 * Margin) / TeethPerArch);
}

int ToothSurfaceDiagram::gridSide() const
{
    // Worked at 600 by 300: columnWidth is (600 - 12) / 16 = 36, and archHeight is (300 - 12 - 12)
    // / 2 - 18 = 120. min(33, 120) / 3 = 11 is inside 10 to 34, so the side is 33. Multiplying
    // back by 3 keeps the side an exact multiple of the cell.
    const int archHeight = (height() - 2 * Margin - ArchGap) / 2 - NameHeight;
    const int cell = std::min(columnWidth() - Padding, archHeight) / SectionsPerSide;
    return std::clamp(cell, SmallestCell, LargestCell) * SectionsPerSide;
}

QRect ToothSurfaceDiagram::gridRect(Place place) const
{
    const int side = gridSide();
    const int left = Margin + place.column * columnWidth() + (columnWidth() - side) / 2;
    const int plane = height() / 2;
    // The upper grid ends half the arch gap above the middle of the height, and the lower grid
    // begins half the gap below it. That is where paintEvent draws the biting plane.
    const int top = place.upper ? plane - ArchGap / 2 - side : plane + ArchGap / 2;
    return QRect(left, top, side, side);
}

QRect ToothSurfaceDiagram::nameRect(Place place) const
{
    const QRect grid = gridRect(place);
    const int left = Margin + place.column * columnWidth();
    // Names sit on the outer side of each arch: above the upper grids and just below the lower
    // ones.
    const int top = place.upper ? grid.top() - NameHeight : grid.bottom() + 1;
    return QRect(left, top, columnWidth(), NameHeight);
}

QRect ToothSurfaceDiagram::toothRect(const QString &tooth) const
{
    const auto place = placeOf(tooth);
    return place ? gridRect(*place).united(nameRect(*place)) : QRect();
}

QRect ToothSurfaceDiagram::sectionRect(const QString &tooth, int section) const
{
    const auto place = placeOf(tooth);
    if (!place || !isSection(section))
        return {};
    const QRect grid = gridRect(*place);
    // The division is exact because gridSide always returns a multiple of SectionsPerSide.
    const int cell = grid.width() / SectionsPerSide;
    const Cell at = cellOf(section);
    return QRect(grid.left() + at.column * cell, grid.top() + at.row * cell, cell, cell);
}

std::pair<QString, int> ToothSurfaceDiagram::sectionAt(const QPoint &point) const
{
    // All 32 grids are scanned, and the first grid that contains the point wins. Rows come from y
    // and columns from x, each divided by the cell size.
    for (bool upper : {true, false})
        for (int column = 0; column < TeethPerArch; ++column) {
            const Place place{upper, column};
            const QRect grid = gridRect(place);
            if (!grid.contains(point))
                continue;
            const int cell = grid.width() / SectionsPerSide;
            const Cell at{(point.y() - grid.top()) / cell, (point.x() - grid.left()) / cell};
            return {toothAt(place), sectionOfCell(at)};
        }
    return {QString(), 0};
}

QSize ToothSurfaceDiagram::sizeHint() const
{
    // The preferred grid side is 78 px. The width is 12 + 16 × (78 + 6) = 1356, and the height is
    // 12 + 12 + 2 × (78 + 18) = 216.
    const int side = 2 * 13 * SectionsPerSide;
    return {2 * Margin + TeethPerArch * (side + 2 * Padding), 2 * Margin + ArchGap + 2 * (side + NameHeight)};
}

QSize ToothSurfaceDiagram::minimumSizeHint() const
{
    // With the smallest cell the side is 30, giving a width of 540 and a height of 120. At exactly
    // that size gridSide gives min(33 - 3, 30) / 3 = 10, so the smallest cell fits.
    const int side = SmallestCell * SectionsPerSide;
    return {2 * Margin + TeethPerArch * (side + Padding), 2 * Margin + ArchGap + 2 * (side + NameHeight)};
}

void ToothSurfaceDiagram::mousePressEvent(QMouseEvent *event)
{
    // Any button gives the widget focus, so the arrow keys work after a right click too. Only the
    // left button chooses.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const auto [tooth, section] = sectionAt(event->position().toPoint());
    if (section)
        choose(tooth, section);
}

void ToothSurfaceDiagram::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveChoice(event->key());
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Activation needs a chosen section, so nothing is emitted before the first choice.
        if (m_section)
            emit sectionActivated(m_tooth, m_section);
        return;
    default:
        // Other keys go to the base class, so focus movement and shortcuts still work.
        QWidget::keyPressEvent(event);
    }
}

void ToothSurfaceDiagram::moveChoice(int key)
{
    const auto current = placeOf(m_tooth);
    // With nothing chosen, any arrow chooses the centre section, 5, of the tooth at the far left
    // of the upper arch.
    if (!current || !isSection(m_section)) {
        const Place first{true, 0};
        choose(toothAt(first), sectionOfCell({1, 1}));
        return;
    }
    Place place = *current;
    Cell cell = cellOf(m_section);
    const int last = SectionsPerSide - 1;
    // Left and right move by cell and then across to the neighbouring tooth, entering at its
    // facing edge. At columns 0 and 15 the choice stays where it is.
    if (key == Qt::Key_Left) {
        if (cell.column > 0)
            --cell.column;
        else if (place.column > 0) {
            --place.column;
            cell.column = last;
        }
    } else if (key == Qt::Key_Right) {
        if (cell.column < last)
            ++cell.column;
        else if (place.column < TeethPerArch - 1) {
            ++place.column;
            cell.column = 0;
        }
    } else if (key == Qt::Key_Up) {
        // Up from the top row of a lower tooth goes to the bottom row of the upper tooth in the
        // same column. The last branch handles Down in mirror image.
        if (cell.row > 0)
            --cell.row;
        else if (!place.upper) {
            place.upper = true;
            cell.row = last;
        }
    } else if (cell.row < last) {
        ++cell.row;
    } else if (place.upper) {
        place.upper = false;
        cell.row = 0;
    }
    choose(toothAt(place), sectionOfCell(cell));
}

bool ToothSurfaceDiagram::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto *help = static_cast<QHelpEvent *>(event);
    const auto [tooth, section] = sectionAt(help->pos());
    // Away from any section, the tip is hidden and the event is marked ignored, but it is still
    // reported as handled.
    if (!section) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // An unmarked section gives a default mark with an empty tool tip, so only the tooth and
    // surface name are shown.
    const QString recorded = mark(tooth, section).toolTip;
    const QString place = QStringLiteral("%1 %2").arg(tooth, surfaceName(tooth, section));
    QToolTip::showText(help->globalPos(), recorded.isEmpty() ? place : place + QLatin1Char('\n') + recorded, this);
    return true;
}

void ToothSurfaceDiagram::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    for (bool upper : {true, false})
        for (int column = 0; column < TeethPerArch; ++column)
            paintTooth(painter, Place{upper, column});
    // The midline and the biting plane.
    painter.setPen(QPen(Plane, 1, Qt::DashLine));
    // The dashed midline falls between columns 7 and 8, where the right quadrants end.
    const int midX = Margin + TeethPerQuadrant * columnWidth();
    painter.drawLine(midX, Margin, midX, height() - Margin);
    // Drawn last, so the lines lie over the teeth's highlight fills.
    painter.drawLine(Margin, height() / 2, width() - Margin, height() / 2);
}

void ToothSurfaceDiagram::paintTooth(QPainter &painter, Place place) const
{
    const QString tooth = toothAt(place);
    const bool chosenTooth = tooth == m_tooth;
    if (chosenTooth)
        painter.fillRect(gridRect(place).united(nameRect(place)).adjusted(-2, -2, 2, 2), ChosenTooth);

    QFont font = painter.font();
    // Always 12 px, since NameHeight - 6 already lies within 9 to 13.
    font.setPixelSize(std::clamp(NameHeight - 6, 9, 13));
    font.setBold(chosenTooth);
    painter.setFont(font);
    painter.setPen(chosenTooth ? Accent : NameText);
    const QString note = m_notes.value(tooth);
    // A tooth with a note shows it after its designation, for example "LL6 U".
    painter.drawText(nameRect(place), Qt::AlignCenter, note.isEmpty() ? tooth : tooth + QLatin1Char(' ') + note);

    const int cell = gridSide() / SectionsPerSide;
    font.setBold(false);
    // Section text is 40 % of the cell within 7 to 12 px: an 11 px cell gives 4, which is raised
    // to 7.
    font.setPixelSize(std::clamp(cell * 4 / 10, 7, 12));
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int section = 1; section <= SurfaceSections; ++section) {
        const QRect area = sectionRect(tooth, section);
        const auto found = m_marks.constFind(markKey(tooth, section));
        // A mark with an invalid colour leaves the section on the base colour, but its text is
        // still drawn.
        if (found != m_marks.cend() && found->fill.isValid())
            painter.fillRect(area, found->fill);
        painter.setPen(SectionLine);
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so the 1 px pen stays inside the cell instead of spilling into the
        // next one.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        if (found != m_marks.cend() && !found->text.isEmpty()) {
            painter.setPen(NameText);
            // The text is elided to the cell width less 2 px, so long marks never overflow their
            // section.
            painter.drawText(area, Qt::AlignCenter, metrics.elidedText(found->text, Qt::ElideRight, area.width() - 2));
        }
    }
    // The outline is drawn after the section lines, so it lies on top of them.
    painter.setPen(QPen(Outline, 1));
    painter.drawRect(gridRect(place).adjusted(0, 0, -1, -1));
    if (chosenTooth && isSection(m_section)) {
        // A 2 px frame, inset one pixel so it stays inside the section. It is paler while the
        // widget lacks focus.
        painter.setPen(QPen(hasFocus() ? Accent : Accent.lighter(140), 2));
        painter.drawRect(QRectF(sectionRect(tooth, m_section)).adjusted(1, 1, -1, -1));
    }
}

} // namespace kest::oha
