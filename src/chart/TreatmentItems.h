#pragma once

#include "chart/ChartIndex.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// Treatment items: the codes planned and done in a course (a `Treatment
// Header` row), kept in two tables that hold the same course from two angles
// (schema/35-items.sql):
//   TreatmentNew  one row per code and tooth: what the chart, the clinical data
//                 and the estimates read;
//   Treatment     one row per code and chart graphic, with the teeth notation of
//                 the claim line (TeethNotation.h): what the claim reads.
// Every change below writes both tables in one transaction: when a statement
// fails the whole change is undone, the db::DbError goes to the caller, and
// the two tables still agree.
//
// Free items (FreeBees 1, given without charge to the patient) and ordinary
// items (FreeBees 0 or null) never mix: every read and write takes the
// screen's free-items switch, and the same code may have one ordinary and one
// free row in a course. Free items always carry a patient charge of 0.
//
// Prices come from the connection's working fee scale (FeeScales.h): build it
// for the course before adding or charting items.
namespace kest::chart {

// `Status` of an item.
inline constexpr int PlannedStatus = 1;
inline constexpr int CompletedStatus = 2;

// "X" for a completed chart row, else "P".
QString itemStatusLetter(bool chartRowCompleted);

// The condition that picks a course's free items (true) or its charged ones
// (false), for every statement that reads items.
QString itemFilter(bool freeItems);

// ---- Adding by code (claim form, private course, manual entry) --------------

struct CodeEntry {
    int course = 0;
    QString code;
    QString tooth;       // a two-digit tooth number ("36", "54"), or empty
    int quantity = 1;
    bool freeItem = false;
    QString band;        // the band chosen on the form, "01".."03": the stand-in for 9164
    bool quantityTyped = true; // false for a tick box, where "No Quantity required" has nothing to answer
};

enum class AddResult {
    Added,
    CodeNotFound,        // told "Treatment Code not found. ..."; nothing stored
    RefusedInRecall      // the user answered No to the recall-period question; nothing stored
};

// Categories A to D take no tooth.
bool isNonToothCategory(const QString &category);

// Adds a typed code to the course, telling the user what the code asks:
//  1. 9164 becomes the representative code of the band: 01 -> 0201, 02 -> 1021, 03 -> 2712;
//  2. a code not in the scale is refused;
//  3. categories A to D take no tooth ("You cannot treat a tooth on this
//     treatment code"): the item is stored without it;
//  4. a code not to be repeated within the recall period asks before going on
//     when the course date is within the patient's recall period (see
//     withinRecallPeriod);
//  5. a code needing prior approval reminds the user to flag it;
//  6. code-only categories (C, A, E to J) not beginning with "9" take quantity 1
//     ("No Quantity required", when a quantity was typed);
//  7. the course's row of the code (on TreatmentNew: of the code and tooth) is
//     found or added, adding to its quantity and teeth;
//  8. the rows are priced (ItemPricing.h): TreatmentNew by its quantity,
//     Treatment by its teeth when it has some, else by its quantity;
//  9. a free item's charge is 0.
// Afterwards the course's TreatmentNew rows with no teeth count or no code go,
// 1421, 1426 and 1431 count one tooth and the types of the course's items of
// the code are refreshed. The rows found are locked while they change.
// A tooth that is not a two-digit tooth number throws std::invalid_argument.
AddResult addItemByCode(const practice::Services &services, const CodeEntry &entry);

// Whether the course date lies within the patient's recall period: at most
// RecallFrequency (months, from the patient's contact record) x 30 days from
// the contact record's LastVisitDate. False when either is unknown.
bool withinRecallPeriod(db::Database &db, int patient, const QDate &courseDate);

// ---- Charting (the chart calls chartItem once per click) ---------------------

struct ChartClick {
    int course = 0;
    TreatmentIndex index;     // the graphic and material charted
    QString designation;      // the tooth, "UR1".."LR9"
    QString code;             // the chart index code of the graphic in the chart mode
    ChartMode mode = ChartMode::Nhs;
    bool childOption = false; // the chart's "Child" option
    bool freeItem = false;    // the free-items switch
};

// What a click did to the tooth's item on TreatmentNew.
enum class ChartStep { Planned, Completed, Removed };

struct ChartOutcome {
    ChartStep step = ChartStep::Planned;
    // For the claim's teeth list: the tooth number and its new mark on the
    // claim line ("13P", "13X"), empty when cleared or not counted by teeth.
    QString teethEntry;
};

// One click of a graphic on a tooth: toggleChartedItem then syncChartedItem,
// then the types of the course's items of the code refreshed, in one
// transaction. Nothing happens
// (nullopt) unless the code is a fee-scale code (not empty, "-1" or "-2"). The
// tooth number of the items is deciduous for positions 1 to 5 when the child
// option is ticked or the patient is under 18 on the course date
// (ToothNotation.h). Needs the chart set loaded (ChartIndex.h).
std::optional<ChartOutcome> chartItem(const practice::Services &services, const ChartClick &click);

// Takes the tooth's item of the graphic away whatever its state (a picker's
// delete button), and the tooth or unit off its claim line, in one
// transaction. A planned item is not completed on the way. False when there
// was no such item.
bool retireChartedItem(const practice::Services &services, const ChartClick &click);

// TreatmentNew: the course's row of the graphic on the tooth (in the
// free-items switch's filter) is planned when missing (priced at one unit of
// the code), completed when planned, deleted when completed.
ChartStep toggleChartedItem(const practice::Services &services, const ChartClick &click);

// Treatment: the course's row of the graphic and code, counted as the chart
// index row of the code says (2732 and 2742 as 2731 and 2741):
//   by teeth     the tooth's column steps (TeethNotation.h), or is cleared when
//                the item was removed; the teeth are recounted; a row left
//                without teeth carries no quantity, count or money;
//   by quantity  the quantity and the completed count are the units of the
//                graphic's TreatmentNew items of the code and the completed ones;
//   single       one unit while the graphic has a TreatmentNew item of the code,
//                completed when all of them are; the row goes with the last.
// Either way the row is completed only when every tooth or unit on it is. The
// row is locked while it changes and then repriced. `step` is what
// toggleChartedItem did. Answers the teeth entry of ChartOutcome.
QString syncChartedItem(const practice::Services &services, const ChartClick &click, ChartStep step);

// ---- Changing and removing ----------------------------------------------------

// Removes the course's TreatmentNew items of the code on the tooth (a
// two-digit number) and takes the tooth off the code's claim lines, which are
// recounted and repriced. Answers the TreatmentNew rows removed.
int removeItem(const practice::Services &services, int course, const QString &code, const QString &tooth);

// Removes every row of the code of the course from both tables.
void removeCode(db::Database &db, int course, const QString &code);

// The quantity typed for a TreatmentNew item on the chart's item list: a whole
// number from 1 to 999, else the user is told "Invalid Quantity" and nothing
// changes. The item and its claim line take the new quantity and are repriced,
// and the types of the course's items of the code refreshed. False when
// refused or when there is no such item.
bool setItemQuantity(const practice::Services &services, int itemId, const QString &typed);

// The number of TreatmentNew rows of the code in the course.
int countOfCode(db::Database &db, int course, const QString &code);

// Sets the Type of the course's items from the working fee scale: anything
// that is not NHS ("0") becomes private ("1"), then each item takes its code's
// Type. Tidying runs it; adding, charting and changing items do the same for
// the items of their code.
void refreshItemTypes(db::Database &db, int course);

// The clean-up run when a claim or chart screen of the course is saved or
// changes record: item types refreshed, rows without a code removed, a null
// `On Sheet` made 0; each step on Treatment, then on TreatmentNew.
void tidyCourse(db::Database &db, int course);

// ---- Reading ------------------------------------------------------------------

enum class ItemTable { Treatment, TreatmentNew };

struct TreatmentItem {
    int id = 0;
    int course = 0;
    int claimForm = 0;
    int graphic = 0;             // the treatment index that charted it; 0 when typed
    QString code;
    QString tooth;
    QString type;                // "0" NHS, "1" private
    int quantity = 0;
    int teethCount = 0;
    int completedTeethCount = 0;
    Money dentistFee;
    Money patientCharges;
    Money fullDentistFee;
    Money fullPatientCharges;
    bool freeItem = false;
    bool onSheet = false;
    int status = 0;
    QDate created;
    QDate completed;
    QString description;
    QString shortMsg;
    bool deciduous = false;
    QStringList teeth;           // Treatment: the non-empty tooth columns in claim order ("36P")
};

// The course's items of one kind (ordinary or free), in id order.
std::vector<TreatmentItem> courseItems(db::Database &db, int course, ItemTable table, bool freeItems);

// The course-level sums the claim uses: the teeth count of each code of the
// course's TreatmentNew items of one kind, in code order.
struct CodeTeethCount {
    QString code;
    int teeth = 0;
};
std::vector<CodeTeethCount> teethCountsByCode(db::Database &db, int course, bool freeItems);

} // namespace kest::chart
