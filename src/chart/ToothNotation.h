#pragma once

#include <QDate>
#include <QString>
#include <optional>

// The three ways the system names a tooth, and the labels of the 32 chart
// positions of a course.
//
//   designation   "UR1".."UR8" (quadrant code + position), position 9 is the
//                 quadrant's supernumerary position;
//   tooth number  "11".."49" permanent, "51".."85" deciduous (positions 1-5);
//                 quadrant number + position, stored at the start of items;
//   label         what stands at a chart position: "1".."8" permanent, "A".."E"
//                 deciduous, optionally followed by an eruption marker
//                 ("SU", "S1", "S2", "S3", "SF", "SO"), e.g. "6S2", "AS1".
namespace kest::chart {

enum class Quadrant { UpperRight, UpperLeft, LowerLeft, LowerRight };

// "UR", "UL", "LL", "LR".
QString quadrantCode(Quadrant quadrant);
// 1..4 for the permanent dentition, 5..8 for deciduous teeth.
int quadrantNumber(Quadrant quadrant, bool deciduous);
// The chart's quadrant caption: "UR/1" on the adult chart, "UR/5" on the child chart.
QString quadrantCaption(Quadrant quadrant, bool childChart);

// "UR3" -> "13": the quadrant number of the first two letters followed by the
// last character. Any other prefix yields the last character alone.
QString quadrantNumberOf(const QString &designation);

// "UR1".."LR9" -> "11".."49". With the child option, positions 1 to 5 take
// the deciduous quadrant numbers ("UR5" -> "55"); 6 to 9 keep their permanent
// numbers. Empty for anything that is not a designation.
QString toothNumberFromDesignation(const QString &designation, bool child);

// "11".."49" -> "UR1".."LR9". Deciduous numbers ("51".."85") name the same
// chart position ("55" -> "UR5"). Empty for anything else.
QString designationFromToothNumber(const QString &toothNumber);

// The position digit of a designation ("UR6" -> 6); 0 when there is none.
int positionOf(const QString &designation);

// "1" <-> "A" ... "5" <-> "E". Anything else comes back unchanged.
QString deciduousLetterFor(const QString &digit);
QString permanentDigitFor(const QString &letter);

// The label of a position. An empty stored label means what the position
// shows of itself: its permanent digit, on the child chart the deciduous
// letter of positions 1 to 5.
QString effectiveLabel(const QString &storedLabel, int position, bool childChart);
// The label to store for a position: empty when it is what the position
// shows of itself on this chart, so that a child chart keeps a permanent
// tooth's digit.
QString labelToStore(const QString &label, int position, bool childChart);

// Advances a label by one eruption state: the bare tooth becomes unerupted
// ("SU"), then "S1", "S2", "S3", "SF", "SO", and "SO" returns to the bare
// tooth. The adult form first turns a deciduous letter into its digit, the
// child form a digit 1 to 5 into its letter (and leaves labels of positions
// 7 and 8 alone).
QString stepPositionLabel(const QString &label, bool childForm);

enum class EruptionState { Unerupted, QuarterErupted, HalfErupted, ThreeQuartersErupted, FullyErupted, OverErupted };
// The label for a state chosen from the tooth menu: the tooth of the label
// (in the chart's form) with the state's marker. On the child chart this sets
// the chosen state too, rather than always "SU".
QString labelWithEruptionState(const QString &label, EruptionState state, bool childForm);

// The tooth menu's switch of a position 1 to 5 between its permanent digit and
// its deciduous letter; the switched tooth starts without eruption marker.
// Labels of positions 6 to 8 come back unchanged.
QString switchDeciduous(const QString &label);

// The eruption state a label carries ("6S2" -> half erupted); nullopt for a bare tooth.
std::optional<EruptionState> eruptionStateOf(const QString &label);

// A label of three or more characters is drawn with its eruption marker.
inline bool labelShowsEruption(const QString &label) { return label.size() >= 3; }

// Whole years of age on a date; -1 when the date of birth is unknown.
int ageOn(const QDate &dateOfBirth, const QDate &onDate);

// Whether an item on this position is written with a deciduous number:
// positions 1 to 5, when the chart's child option is ticked or the patient is
// under 18 on the course date.
bool itemUsesDeciduousNumber(int position, bool childOption, const QDate &dateOfBirth, const QDate &courseDate);
// The tooth number an item on this designation is stored under.
QString itemToothNumber(const QString &designation, bool childOption, const QDate &dateOfBirth,
                        const QDate &courseDate);

} // namespace kest::chart
