#pragma once

#include "chart/ChartCourse.h"
#include "chart/ChartIndex.h"
#include "chart/ChartRows.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::practice { struct Services; }

// Placing a graphic on a tooth: the chart row and the treatment items of one
// press of a palette button or a picker option.
namespace kest::chart {

// What the chart screen holds while a course is charted.
struct ChartState {
    ChartCourse course;
    QDate dateOfBirth;          // from the claim form
    QString tooth;              // the selected position, "UR1".."LR8"; empty when none
    int material = material::Amalgam; // the material selector
    ChartMode mode = ChartMode::Nhs;
    bool child = false;         // the "Child" option
    bool freeItems = false;     // the free-items switch
};

// Graphics whose options are chosen in a picker window before charting.
bool opensPicker(int graphic);
// Dentures cover every tooth of the arch.
bool coversWholeArch(int graphic);
// The teeth of the arch ('U' or 'L') of a tooth.
std::vector<QString> archTeeth(QChar arch);

struct ChartPress {
    int graphic = 0;
    std::optional<int> material; // a picker's option; else the material selector
    QString surfaceInfo;         // a filling or inlay's surfaces
    QString annotation;          // the text of a new reason or watch-notes row
    std::optional<QString> code; // a code chosen directly (custom items); else the chart index's
};

enum class PressResult {
    NoTooth,        // told "You must select a Tooth first"
    NeedsPicker,    // the picker window of the graphic decides the material
    Refused,        // told "You cannot chart for this Treatment plan"
    Stored,
};

struct PressOutcome {
    PressResult result = PressResult::Stored;
    RowChange change = RowChange::Planned;
    std::vector<QString> teeth;  // the teeth whose pictures changed
};

// One press of a graphic on the selected tooth: the chart row (every tooth of
// the arch for a denture), then both item tables unless the code is "-1".
PressOutcome pressGraphic(const practice::Services &services, const ChartState &state, const ChartPress &press);

// A picker's delete button: the tooth's rows of the graphic go, and the
// items they had charged with them. A denture goes from its whole arch.
std::vector<QString> removeGraphic(const practice::Services &services, const ChartState &state, int graphic);

// What a custom item is charted as: its graphic in the chart index (the
// graphic of the code, in private mode), proposed or complete.
enum class CustomStatus { Proposed, Complete };
PressOutcome chartCustomItem(const practice::Services &services, const ChartState &state, const QString &code,
                             CustomStatus status);

// Prepares the connection for charting a course in a mode: the working chart
// index (adult or child) and the working fee scale (loadChartFeeScale).
void prepareCharting(const practice::Services &services, const ChartState &state);
// The working fee scale of the fee year of the course's fee date, NHS or the
// patient's private list by the chart mode: for an NHS course the same copy
// the claim form builds.
void loadChartFeeScale(const practice::Services &services, const ChartState &state);

} // namespace kest::chart
