#pragma once

#include "chart/ToothNotation.h"

#include <QString>

// The nine sections of a tooth on the assessment's surface diagram. A tooth is
// seen from its biting side as a three-by-three grid: the outer (buccal or
// labial) row, the middle row and the inner (palatal or lingual) row, each
// running from the mesial side (towards the midline) to the distal side.
// Sections are numbered along the rows from the mesio-buccal corner:
//
//   1 mesio-buccal   2 buccal    3 disto-buccal
//   4 mesial         5 occlusal  6 distal
//   7 mesio-lingual  8 lingual   9 disto-lingual
//
// The numbers belong to the tooth, not to the screen: the diagram turns the
// grid so that the outer row faces the lips and the mesial column the midline.
namespace kest::oha {

inline constexpr int SectionCount = 9;
inline constexpr int SectionsPerSide = 3;

bool isSection(int section);

// Where a section lies on the screen for a tooth of the quadrant: row 0 at the
// top, column 0 on the left, the mouth seen from the front (the patient's right
// on the viewer's left, the upper arch above).
struct GridCell {
    int row = 0;
    int column = 0;
};
GridCell cellOfSection(chart::Quadrant quadrant, int section);
// The section at a screen cell of a tooth of the quadrant; 0 off the grid.
int sectionAtCell(chart::Quadrant quadrant, GridCell cell);

// The surface a section of the tooth ("UR1".."LR8") stands for: "Occlusal" or
// "Incisal" in the middle (incisors and canines are incisal), "Buccal" or
// "Labial" on the outer side, "Palatal" (upper) or "Lingual" (lower) on the
// inner side, and "Mesial" or "Distal" for the columns at either side.
// Empty for a section or tooth that is not one.
QString surfaceName(int section, const QString &designation);

} // namespace kest::oha
