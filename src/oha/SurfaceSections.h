#pragma once

#include <QString>

// A tooth on the assessment's surface tab is drawn as a grid of nine
// sections, numbered row by row as the chart shows the tooth: sections 1-3
// face the top of the chart, 7-9 its bottom; sections 1, 4 and 7 face the
// chart's left, which is the patient's right. A section names a surface:
//
//   upper tooth    1 2 3  buccal (labial on 1-3)      lower tooth   1 2 3  lingual
//                  4 5 6  side  occlusal (incisal)  side             4 5 6  side  occlusal (incisal)  side
//                  7 8 9  palatal                                    7 8 9  buccal (labial on 1-3)
//
// The side sections are mesial towards the midline and distal away from it.
namespace kest::oha {

constexpr int SurfaceSections = 9;

// The surface a section of the tooth (a designation, "UR6") stands for: one
// of "Buccal", "Distal", "Incisal", "Labial", "Mesial", "Occlusal",
// "Palatal", "Lingual"; empty for a section outside 1 to 9 or a tooth that is
// not a designation.
QString surfaceName(const QString &designation, int section);

// The tooth as the dentist chose it, in the chart's designation: a stored
// tooth number is read in the chart's notation ("36" -> "LL6", "46" ->
// "LR6", deciduous "75" -> "LL5"); a stored designation stays as it is.
// Anything else comes back trimmed.
QString toothDesignation(const QString &stored);

} // namespace kest::oha
