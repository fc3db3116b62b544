/*
 * Maps the tooth-fixed section numbers 1 to 9 to screen cells of the surface diagram and back, and
 * names the surface each section shows. The screen mapping flips rows for the lower arch, whose
 * outer row is drawn at the bottom. It flips columns for the right-hand quadrants, whose midline
 * lies to the right. Each flip is its own inverse, so sectionAtCell undoes cellOfSection with the
 * same tests. surfaceName ignores the screen and reads only the tooth's own row and column.
 */
#include "oha/ToothSections.h"

#include <optional>

namespace kest::oha {

namespace {

constexpr int LastFrontTooth = 3; // incisors and canines have an incisal edge and a labial face
constexpr int OuterRow = 0;
constexpr int InnerRow = 2;
constexpr int MesialColumn = 0;
constexpr int DistalColumn = 2;

bool isUpper(chart::Quadrant quadrant)
{
    return quadrant == chart::Quadrant::UpperRight || quadrant == chart::Quadrant::UpperLeft;
}

// The right-hand quadrants are drawn on the viewer's left, so their midline lies to the right.
bool midlineOnRight(chart::Quadrant quadrant)
{
    return quadrant == chart::Quadrant::UpperRight || quadrant == chart::Quadrant::LowerRight;
}

// Mirrors an index within a side: 0 and 2 swap, 1 stays 1.
int flipped(int index) { return SectionsPerSide - 1 - index; }

std::optional<chart::Quadrant> quadrantOf(const QString &designation)
{
    // The first quadrant whose code starts the designation wins; a designation that starts with
    // none of them gives no quadrant.
    for (chart::Quadrant q : {chart::Quadrant::UpperRight, chart::Quadrant::UpperLeft, chart::Quadrant::LowerLeft,
                              chart::Quadrant::LowerRight})
        if (designation.startsWith(chart::quadrantCode(q)))
            return q;
    return std::nullopt;
}

} // namespace

bool isSection(int section)
{
    return section >= 1 && section <= SectionCount;
}

GridCell cellOfSection(chart::Quadrant quadrant, int section)
{
    // Expects a section from 1 to SectionCount, which is not checked here. Section 1 of an
    // upper-right tooth (tooth row 0, column 0) lands at cell (0, 2); of a lower-left tooth, at
    // (2, 0).
    const int toothRow = (section - 1) / SectionsPerSide;
    const int toothColumn = (section - 1) % SectionsPerSide;
    return {isUpper(quadrant) ? toothRow : flipped(toothRow),
            midlineOnRight(quadrant) ? flipped(toothColumn) : toothColumn};
}

int sectionAtCell(chart::Quadrant quadrant, GridCell cell)
{
    // Cells outside the three-by-three grid give 0, which isSection rejects.
    if (cell.row < 0 || cell.row >= SectionsPerSide || cell.column < 0 || cell.column >= SectionsPerSide)
        return 0;
    // The screen mapping is its own inverse.
    const int toothRow = isUpper(quadrant) ? cell.row : flipped(cell.row);
    const int toothColumn = midlineOnRight(quadrant) ? flipped(cell.column) : cell.column;
    // Cell (0, 2) of an upper-right tooth: toothRow 0, toothColumn flipped(2) = 0, so the section
    // is 0 * 3 + 0 + 1 = 1.
    return toothRow * SectionsPerSide + toothColumn + 1;
}

QString surfaceName(int section, const QString &designation)
{
    const std::optional<chart::Quadrant> quadrant = quadrantOf(designation);
    const int position = chart::positionOf(designation);
    // An out-of-range section, a designation with no known quadrant, or a position below 1 gives
    // an empty name.
    if (!isSection(section) || !quadrant || position < 1)
        return {};
    const bool front = position <= LastFrontTooth;
    const int row = (section - 1) / SectionsPerSide;
    const int column = (section - 1) % SectionsPerSide;
    // Columns are tested before rows, so the corner sections 1, 3, 7 and 9 are named Mesial or
    // Distal, and only 2, 5 and 8 take their row's name.
    if (column == MesialColumn)
        return QStringLiteral("Mesial");
    if (column == DistalColumn)
        return QStringLiteral("Distal");
    if (row == OuterRow)
        return front ? QStringLiteral("Labial") : QStringLiteral("Buccal");
    if (row == InnerRow)
        return isUpper(*quadrant) ? QStringLiteral("Palatal") : QStringLiteral("Lingual");
    return front ? QStringLiteral("Incisal") : QStringLiteral("Occlusal");
}

} // namespace kest::oha
