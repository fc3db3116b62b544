#pragma once

#include "chart/Materials.h"

#include <QString>
#include <optional>

namespace kest::db {
class Database;
class DiagnosticLog;
}

// The chart index ties every chart graphic, in each material, to the NHS code
// and the private code it charges. The practice keeps two master sets,
// `ChartIndexBK` (adult) and `ChartIndexChild`; each connection works on its
// own temporary copy `ChartIndex` of one of them, so two workstations can
// chart adult and child at the same time.
namespace kest::chart {

// Which code a charted graphic charges.
enum class ChartMode { Nhs = 1, Private = 2 };
// From the chart's NHS/Private option pair; NHS when neither is set.
ChartMode chartModeFrom(bool nhsOption, bool privateOption);

// A graphic in one material, carried as one number: graphic x 100 + material.
struct TreatmentIndex {
    int graphic = 0;
    int material = 0;

    static constexpr TreatmentIndex fromValue(int value) { return {value / 100, value % 100}; }
    constexpr int value() const { return graphic * 100 + material; }
    constexpr bool operator==(const TreatmentIndex &) const = default;
};
// The fixed annotations: a written reason, and watch notes, against a tooth.
inline constexpr TreatmentIndex ReasonIndex{81, material::Sole};
inline constexpr TreatmentIndex WatchNotesIndex{43, material::Sole};

// What a chart index code asks of the chart.
enum class ChartCodeKind {
    NoRow,   // empty: the graphic has no row; it is drawn and stored, no item
    NoItem,  // "-1": drawn and stored, no item
    Refused, // "-2": may not be charted in this mode
    Item     // a fee-scale code: add the item
};
ChartCodeKind chartCodeKind(const QString &code);

// How the items of a charted code are counted (the row's `Type`).
enum class ChartItemCount { ByTooth, ByQuantity, Single };

struct ChartIndexEntry {
    int id = 0;
    TreatmentIndex index;
    QString privateCode;
    QString nhsCode;
    int surface = 0;          // 0: the graphic carries no surface
    int chartNu = 0;
    QString instructions;
    QString type;             // "T" by teeth, "Q" by quantity, "N" neither

    const QString &codeFor(ChartMode mode) const { return mode == ChartMode::Nhs ? nhsCode : privateCode; }
    ChartItemCount itemCount() const;
};

// Rebuilds this connection's working copy from the child or the adult set.
// A database error is written to the log and otherwise passed over: the
// chart then works on whatever copy the connection holds.
void loadChartSet(db::Database &db, const db::DiagnosticLog &log, bool child);

// Makes sure both master sets hold the two rows the system relies on
// (graphic 34 and 86, material 1), numbered with the practice's `ChartNu`.
// Running it again adds nothing.
void seedChartIndex(db::Database &db);

// The working copy's row of a graphic in a material.
std::optional<ChartIndexEntry> chartIndexEntry(db::Database &db, TreatmentIndex index);
// Its code in the chart mode; empty when there is no row.
QString chartCodeFor(db::Database &db, TreatmentIndex index, ChartMode mode);
// Whether a row ties this graphic and material to this NHS code.
bool chartIndexHas(db::Database &db, TreatmentIndex index, const QString &nhsCode);
// The graphic of the first row whose NHS or private code is the code (to draw
// items that were entered as codes).
std::optional<TreatmentIndex> graphicForCode(db::Database &db, const QString &code);

} // namespace kest::chart
