/*
 * Turns palette and picker presses on the selected tooth into chart rows and treatment items.
 * pressGraphic first checks that a tooth is chosen and that a picker graphic has a material. It
 * then takes the code from the chart index unless one was given, refuses blocked codes, and hands
 * off to storePress. storePress writes each affected tooth's row and, for item codes, one
 * treatment item, all in one transaction. removeGraphic and chartCustomItem reuse the same row and
 * item calls, and prepareCharting loads the working chart set and fee scale for the course's mode.
 */
#include "chart/Charting.h"

#include "chart/FeeScales.h"
#include "chart/TreatmentItems.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>

namespace kest::chart {

namespace {

bool hasTooth(const ChartState &state)
{
    // Any text that starts with U or L counts as a tooth, and an empty selection fails.
    return state.tooth.startsWith(QLatin1Char('U')) || state.tooth.startsWith(QLatin1Char('L'));
}

bool toothChosen(const practice::Services &services, const ChartState &state)
{
    if (hasTooth(state))
        return true;
    services.prompter.inform(QStringLiteral("You must select a Tooth first"));
    return false;
}

// A whole-arch denture is one item, kept on the arch's first tooth whatever
// tooth was selected, so that its next press finds it again.
QString itemTooth(int graphic, const QString &tooth)
{
    if (!coversWholeArch(graphic))
        return tooth;
    // Example: a denture pressed on UL5 is charged as an item on UR1.
    return tooth.startsWith(QLatin1Char('U')) ? QStringLiteral("UR1") : QStringLiteral("LR1");
}

ChartClick clickFor(const ChartState &state, TreatmentIndex index, const QString &code, ChartMode mode)
{
    // The click carries itemTooth's tooth, so for a denture it can differ from state.tooth.
    return {state.course.id, index, itemTooth(index.graphic, state.tooth), code, mode, state.child, state.freeItems};
}

PressOutcome storePress(const practice::Services &services, const ChartState &state, TreatmentIndex index, const QString &code,
                        ChartMode mode, const ChartPress &press)
{
    PressOutcome outcome;
    // A denture writes one row for each tooth of the selected tooth's arch; any other graphic
    // writes only the selected tooth.
    outcome.teeth = coversWholeArch(index.graphic) ? archTeeth(state.tooth.at(0)) : std::vector<QString>{state.tooth};
    // A single timestamp is used for every row of the press.
    const QDateTime now = services.clock.now();
    db::Transaction transaction(services.db);
    bool first = true;
    for (const QString &tooth : outcome.teeth) {
        const RowChange change = storeChartRow(services.db,
                                               {state.course.id, state.course.form, tooth, index,
                                                storedCodes(code, mode), press.surfaceInfo, press.annotation},
                                               now);
        // Each tooth's row cycles on its own, so teeth of one arch can change differently. The
        // outcome reports the selected tooth's change, or the first tooth's change when the
        // selected tooth is not in the list.
        if (first || tooth == state.tooth)
            outcome.change = change;
        first = false;
    }
    // The item is written once per press, not once per tooth, and only for codes that
    // chartCodeKind calls items. It runs before commit, inside the same transaction as the rows.
    if (chartCodeKind(code) == ChartCodeKind::Item)
        chartItem(services, clickFor(state, index, code, mode));
    transaction.commit();
    return outcome;
}

} // namespace

bool opensPicker(int graphic)
{
    return graphic >= 25 && graphic <= 29;
}

bool coversWholeArch(int graphic)
{
    return graphic == 29;
}

std::vector<QString> archTeeth(QChar arch)
{
    std::vector<QString> teeth;
    for (const QString &tooth : chartDesignations())
        if (tooth.at(0) == arch)
            teeth.push_back(tooth);
    return teeth;
}

PressOutcome pressGraphic(const practice::Services &services, const ChartState &state, const ChartPress &press)
{
    if (!toothChosen(services, state))
        return {PressResult::NoTooth, {}, {}};
    // A picker graphic without a chosen material returns before any code lookup; the caller opens
    // the picker and presses again with the material set.
    if (opensPicker(press.graphic) && !press.material)
        return {PressResult::NeedsPicker, {}, {}};
    const TreatmentIndex index{press.graphic, press.material.value_or(state.material)};
    // chartCodeFor runs even when a code was given, because value_or's argument is computed first.
    const QString code = press.code.value_or(chartCodeFor(services.db, index, state.mode));
    if (chartCodeKind(code) == ChartCodeKind::Refused) {
        services.prompter.inform(QStringLiteral("You cannot chart for this Treatment plan"),
                                 QStringLiteral("Clinical charting"));
        return {PressResult::Refused, {}, {}};
    }
    // The chart's own mode is used here, whereas chartCustomItem passes Private.
    return storePress(services, state, index, code, state.mode, press);
}

std::vector<QString> removeGraphic(const practice::Services &services, const ChartState &state, int graphic)
{
    if (!toothChosen(services, state))
        return {};
    std::vector<ChartRow> rows = toothChartRows(services.db, state.course.id, state.tooth);
    // Only this graphic's rows stay, in any material.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const ChartRow &r) { return r.index.graphic != graphic; }),
               rows.end());
    db::Transaction transaction(services.db);
    std::vector<QString> teeth{state.tooth};
    for (const ChartRow &row : rows) {
        // A private code of -1 marks an NHS row, as storedCodes writes it; the item is retired
        // under the code and mode the row was charted with.
        const bool nhs = row.privateCode == QLatin1String("-1");
        const QString code = nhs ? row.nhsCode : row.privateCode;
        if (coversWholeArch(graphic)) {
            // For a denture, its index goes from every tooth of the arch, and the reported teeth
            // widen to the whole arch.
            removeArchRows(services.db, state.course.id, row.index, state.tooth.at(0));
            teeth = archTeeth(state.tooth.at(0));
        }
        retireChartedItem(services, clickFor(state, row.index, code, nhs ? ChartMode::Nhs : ChartMode::Private));
    }
    // This runs even when no row was found, and then deletes nothing.
    removeGraphicRows(services.db, state.course.id, state.tooth, graphic);
    transaction.commit();
    // The answer is only the selected tooth, unless a denture row was found.
    return teeth;
}

PressOutcome chartCustomItem(const practice::Services &services, const ChartState &state, const QString &code,
                             CustomStatus status)
{
    if (!toothChosen(services, state))
        return {PressResult::NoTooth, {}, {}};
    const std::optional<TreatmentIndex> index = graphicForCode(services.db, code);
    if (!index) {
        // A custom item the chart has no picture for is still treatment of the course.
        addItemByCode(services, {state.course.id, code,
                                 itemToothNumber(state.tooth, state.child, state.dateOfBirth, state.course.created), 1,
                                 state.freeItems, {}});
        // No chart row is written here, so the outcome lists no teeth to redraw.
        return {PressResult::Stored, RowChange::Planned, {}};
    }
    // The code is put in the press so that storePress charges this code rather than the chart
    // index's.
    ChartPress press{index->graphic, index->material, {}, {}, code};
    const auto rowOf = [&] {
        for (const ChartRow &row : toothChartRows(services.db, state.course.id, state.tooth))
            if (row.index == *index)
                return std::optional<ChartRow>(row);
        return std::optional<ChartRow>();
    };
    const std::optional<ChartRow> existing = rowOf();
    PressOutcome outcome{PressResult::Stored, RowChange::Planned, {state.tooth}};
    if (existing && (existing->completed || status == CustomStatus::Proposed))
        return outcome; // already as asked, or completed already
    // Custom items come from the private lists whatever the chart's mode.
    outcome = storePress(services, state, *index, code, ChartMode::Private, press);
    // Cases: with no row and Proposed, one press plans the item; with a planned row and Complete,
    // one press completes it; with no row and Complete, two presses plan it and then complete it.
    if (!existing && status == CustomStatus::Complete)
        outcome = storePress(services, state, *index, code, ChartMode::Private, press);
    return outcome;
}

void prepareCharting(const practice::Services &services, const ChartState &state)
{
    // state.child chooses which chart set is loaded.
    loadChartSet(services.db, services.log, state.child);
    loadChartFeeScale(services, state);
}

void loadChartFeeScale(const practice::Services &services, const ChartState &state)
{
    // NHS mode takes the course's fee scale directly. Private mode works out the fee year from the
    // course's fee date, then loads the patient's private list type for that year.
    if (state.mode == ChartMode::Nhs) {
        loadCourseFeeScale(services, state.course.id);
        return;
    }
    const int year = feeYearFor(services.db, feeDateOfCourse(services.db, state.course.id, true));
    loadPrivateFeeScale(services, year, privateListTypeFor(services.db, state.course.patient), state.course.id);
}

} // namespace kest::chart
