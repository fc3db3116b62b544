/*
 * Writes a course's treatment items to two tables: TreatmentNew holds one item row per tooth or
 * per code-only entry, and Treatment holds claim lines with a column for each tooth plus quantity,
 * counts and money. A chart click runs through chartItem, clickContext, toggleItemRow and
 * syncClaimLine; toggleItemRow steps the item row from planned (P) to completed (X) to removed,
 * and syncClaimLine mirrors that step on the claim line under the chart index's counting rule. A
 * typed code runs through addItemByCode into addToItemRow and addToClaimLine. Each public change
 * runs inside a db::Transaction. Claim lines are read FOR UPDATE and written back whole by
 * storeClaimLine, which derives their counts, completion and price.
 */
#include "chart/TreatmentItems.h"

#include "chart/FeeLookup.h"
#include "chart/ItemPricing.h"
#include "chart/TeethNotation.h"
#include "chart/ToothNotation.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kest::chart {

namespace {

int freeBeesOf(bool freeItems)
{
    // FreeBees stores 1 for a free item and 0 otherwise. itemFilter also reads NULL as not free.
    return freeItems ? 1 : 0;
}

QString tableName(ItemTable table)
{
    // Any value other than Treatment maps to TreatmentNew.
    return table == ItemTable::Treatment ? QStringLiteral("Treatment") : QStringLiteral("TreatmentNew");
}

QString listTypeOf(ChartMode mode)
{
    // Type "0" marks an NHS item, "1" any other. refreshCodeTypes and refreshItemTypes leave '0'
    // alone when they fall back to private.
    return mode == ChartMode::Nhs ? QStringLiteral("0") : QStringLiteral("1");
}

// What the items of a course need to know about it.
struct CourseFacts {
    int claimForm = 0;
    int patient = 0;
    QDate date;
    QDate dateOfBirth;
};

// The date of birth comes from the claim form's header, or else from the Employee Data row whose
// Payroll ID is the patient. Both joins are LEFT joins, so a course without them still has its
// row. For an unknown course, the claim form and patient stay 0, the date is today and the date of
// birth stays invalid, so ageOn gives -1.
CourseFacts courseFacts(db::Database &db, int course, const QDate &today)
{
    const db::ResultSet rows = db.query(
        u"SELECT h.`FP17B HeaderIndex`, h.Patid, h.DateCreated, COALESCE(f.PDOB, e.`Date of Birth`) AS dob "
        u"FROM `Treatment Header` h LEFT JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex` "
        u"LEFT JOIN `Employee Data` e ON e.`Payroll ID` = h.Patid WHERE h.id = ?",
        {course});
    CourseFacts facts;
    facts.date = today;
    if (rows.isEmpty())
        return facts;
    const db::Row row = rows.first();
    facts.claimForm = row.int32(u"FP17B HeaderIndex");
    facts.patient = row.int32(u"Patid");
    if (const QDate created = row.date(u"DateCreated"); created.isValid())
        facts.date = created;
    facts.dateOfBirth = row.date(u"dob");
    return facts;
}

QString codeForBand(const QString &code, const QString &band)
{
    // Only code 9164 is rewritten, and only for bands "01" to "03". With any other band it stays
    // as typed.
    if (code != QLatin1String("9164"))
        return code;
    if (band == QLatin1String("01"))
        return QStringLiteral("0201");
    if (band == QLatin1String("02"))
        return QStringLiteral("1021");
    if (band == QLatin1String("03"))
        return QStringLiteral("2712");
    return code;
}

bool isCodeOnlyCategory(const QString &category)
{
    // Single-letter categories A, C and E to J are code-only. B, D and longer categories are not.
    if (category.size() != 1)
        return false;
    const QChar c = category.at(0);
    return c == QLatin1Char('A') || c == QLatin1Char('C') || (c >= QLatin1Char('E') && c <= QLatin1Char('J'));
}

QString checkedToothNumber(const QString &tooth)
{
    const QString trimmed = tooth.trimmed();
    // An empty tooth stays empty and means a code-only item. Anything else must convert back to a
    // designation, so "59" or "UR1" throws before any transaction starts.
    if (!trimmed.isEmpty() && designationFromToothNumber(trimmed).isEmpty())
        throw std::invalid_argument("not a tooth number: " + trimmed.toStdString());
    return trimmed;
}

// ---- TreatmentNew rows ------------------------------------------------------

struct NewItemRow {
    // Held by reference, so the row must not outlive the CodeFees it was built from.
    const CodeFees &fees;
    int course = 0;
    int claimForm = 0;
    QString code;
    QString tooth;            // with its status letter; empty for a code-only item
    QString type;
    int quantity = 1;
    bool freeItem = false;
    int status = PlannedStatus;
    // nullopt writes NULL to graphicidx, as typed items do.
    std::optional<TreatmentIndex> graphic;
    bool deciduous = false;
};

void insertItemRow(const practice::Services &services, const NewItemRow &item)
{
    // Every new item row starts with a teeth count of 1, a completed count of 0 and On Sheet 0. It
    // is priced from its quantity and free flag.
    const ItemPrice price = priceItem(services.db, item.fees, item.quantity, item.freeItem);
    services.db.exec(
        u"INSERT INTO TreatmentNew (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty, "
        u"TeethNotationCount, CompletedTeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, "
        u"`Full Patient Charges`, FreeBees, `On Sheet`, Status, DateCreated, `Code Description`, `Short Msg`, "
        u"deciduous) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)",
        {item.course, item.claimForm, item.graphic ? db::SqlValue(item.graphic->value()) : db::SqlValue(db::Null),
         item.code, item.tooth, item.type, item.quantity, price.dentistFee, price.patientCharges,
         price.fullDentistFee, price.fullPatientCharges, freeBeesOf(item.freeItem), item.status,
         services.clock.today(), item.fees.shortCode(), newItemShortMessage(item.fees, item.type),
         item.deciduous ? 1 : 0});
}

// Changes only quantity and money; tooth, status and counts stay as they are.
void repriceItemRow(db::Database &db, int id, const CodeFees &fees, int quantity, bool freeItem)
{
    const ItemPrice price = priceItem(db, fees, quantity, freeItem);
    db.exec(u"UPDATE TreatmentNew SET qty = ?, `Dentist Fee` = ?, `Patient Charges` = ?, `Full Dentist Fee` = ?, "
            u"`Full Patient Charges` = ? WHERE id = ?",
            {quantity, price.dentistFee, price.patientCharges, price.fullDentistFee, price.fullPatientCharges, id});
}

// ---- Treatment rows (claim lines) -------------------------------------------

QString toothColumnList()
{
    // Built once, on first use, from toothColumns().
    static const QString list = [] {
        QStringList quoted;
        for (const QString &column : toothColumns())
            quoted << db::quoteIdentifier(column);
        return quoted.join(QStringLiteral(", "));
    }();
    return list;
}

// teeth is kept aligned with toothColumns(), so storeClaimLine and setToothOnLine index it by the
// column's position.
struct ClaimLine {
    int id = 0;
    QString code;
    int quantity = 0;
    int completed = 0;
    bool freeItem = false;
    QStringList teeth; // in toothColumns() order
};

// The line is locked until the change commits: it is read, changed and
// written back whole, and another workstation's change in between would be lost.
std::optional<ClaimLine> readClaimLine(db::Database &db, const QString &condition, const db::Params &params)
{
    // condition is spliced into the SQL text, so its placeholders must match params in order. When
    // several lines match, only the one with the lowest id is returned.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT id, TreatmentCode, qty, CompletedTeethNotationCount, FreeBees, %1 FROM Treatment "
                       "WHERE %2 ORDER BY id LIMIT 1 FOR UPDATE")
            .arg(toothColumnList(), condition),
        params);
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    ClaimLine line{row.int32(u"id"), row.text(u"TreatmentCode"), row.int32(u"qty"),
                   row.int32(u"CompletedTeethNotationCount"), row.flag(u"FreeBees"), {}};
    for (const QString &column : toothColumns())
        line.teeth << row.text(column);
    return line;
}

// The course's claim line of the code in the filter; of the graphic unless it is 0.
std::optional<ClaimLine> findClaimLine(db::Database &db, int course, const QString &code, bool freeItems,
                                       int graphic)
{
    // A graphic of 0 makes "? = 0" true, so the line of any graphic matches. The graphic is bound
    // twice because each placeholder takes its own value.
    const QString condition = QStringLiteral("DummyIndex = ? AND TreatmentCode = ? AND (? = 0 OR graphicidx = ?) AND ")
                              + itemFilter(freeItems);
    return readClaimLine(db, condition, {course, code, graphic, graphic});
}

struct NewClaimLine {
    const CodeFees &fees;
    int course = 0;
    int claimForm = 0;
    QString code;
    QString tooth;
    QString type;
    bool freeItem = false;
    std::optional<TreatmentIndex> graphic;
    bool deciduous = false;
};

ClaimLine insertClaimLine(const practice::Services &services, const NewClaimLine &line)
{
    // The line starts with qty and both counts at 0. The caller fills in teeth and quantity, and
    // storeClaimLine writes them.
    services.db.exec(
        u"INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, graphicidx, TreatmentCode, Tooth, Type, qty, "
        u"TeethNotationCount, CompletedTeethNotationCount, FreeBees, `On Sheet`, Status, DateCreated, "
        u"`Code Description`, `Short Msg`, deciduous) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, ?, ?, ?, ?, ?)",
        {line.course, line.claimForm, line.graphic ? db::SqlValue(line.graphic->value()) : db::SqlValue(db::Null),
         line.code, line.tooth, line.type, freeBeesOf(line.freeItem), PlannedStatus, services.clock.today(),
         line.fees.shortCode(), newItemShortMessage(line.fees, line.type), line.deciduous ? 1 : 0});
    ClaimLine created;
    // lastInsertId is read straight after the INSERT, before any other statement can replace it.
    created.id = int(services.db.lastInsertId());
    created.code = line.code;
    created.freeItem = line.freeItem;
    // One empty entry per tooth column keeps the list aligned with toothColumns().
    for (int i = 0; i < toothColumns().size(); ++i)
        created.teeth << QString();
    return created;
}

// Writes a line's teeth, quantity, counts, state and money. A line with teeth
// counts and is priced by them; one without by its quantity, each unit
// counting once, so a line whose teeth were all taken off and whose quantity
// went with them carries no count or money. A line is completed when every
// tooth or unit on it is.
void storeClaimLine(const practice::Services &services, const ClaimLine &line, const CodeFees &fees)
{
    const TeethCounts grid = countTeeth(line.teeth, line.code);
    const bool byTeeth = grid.teeth > 0;
    // A negative quantity counts as 0.
    const int quantity = std::max(line.quantity, 0);
    const int count = byTeeth ? grid.teeth : quantity;
    // Without teeth, the completed count is clamped to the count: quantity 3 with completed 5
    // gives count 3, completed 3, done. With teeth, the grid decides both, but qty is still stored
    // as given.
    const int completed = byTeeth ? grid.completed : std::clamp(line.completed, 0, count);
    const bool done = count > 0 && completed >= count;
    const ItemPrice price = priceItem(services.db, fees, byTeeth ? grid.teeth : quantity, line.freeItem);

    QString assignments;
    db::Params params;
    // The parameter order follows the SQL: the tooth columns of the %1 prefix first, then the
    // fixed columns in the order they appear.
    for (int i = 0; i < toothColumns().size(); ++i) {
        assignments += db::quoteIdentifier(toothColumns().at(i)) + QStringLiteral(" = ?, ");
        params.push_back(db::SqlValue::textOrNull(line.teeth.at(i)));
    }
    // done is bound twice, once to choose the Status and once as the flag in CompletionDate's IF.
    for (const db::SqlValue &value :
         {db::SqlValue(quantity), db::SqlValue(count), db::SqlValue(completed), db::SqlValue(price.dentistFee),
          db::SqlValue(price.patientCharges), db::SqlValue(price.fullDentistFee),
          db::SqlValue(price.fullPatientCharges), db::SqlValue(done ? CompletedStatus : PlannedStatus),
          db::SqlValue(done ? 1 : 0), db::SqlValue(services.clock.today()), db::SqlValue(line.id)})
        params.push_back(value);
    // A line that was already completed keeps its first CompletionDate. A line that goes back to
    // planned loses it.
    services.db.exec(
        QStringLiteral("UPDATE Treatment SET %1qty = ?, TeethNotationCount = ?, CompletedTeethNotationCount = ?, "
                       "`Dentist Fee` = ?, `Patient Charges` = ?, `Full Dentist Fee` = ?, `Full Patient Charges` = ?, "
                       "Status = ?, CompletionDate = IF(? = 1, COALESCE(CompletionDate, ?), NULL) WHERE id = ?")
            .arg(assignments),
        params);
}

void setToothOnLine(ClaimLine &line, const QString &designation, const QString &value)
{
    // The designation must name one of toothColumns().
    line.teeth[toothColumns().indexOf(designation)] = value;
}

// ---- Chart index ------------------------------------------------------------

// Partial dentures of four teeth or more share the graphic of their 1-3 teeth code.
QString chartedCodeOf(const QString &code)
{
    if (code == QLatin1String("2732"))
        return QStringLiteral("2731");
    if (code == QLatin1String("2742"))
        return QStringLiteral("2741");
    return code;
}

ChartItemCount chartCountFor(db::Database &db, TreatmentIndex index, const QString &code)
{
    // Codes other than the two listed pass through unchanged.
    const QString charted = chartedCodeOf(code);
    // The code may stand in either the NHS or the private column. A row whose graphic and material
    // equal the click's is preferred, then the lowest id. When no row has the code, the entry of
    // the graphic is used. With neither, a default entry decides the count.
    const db::ResultSet rows = db.query(u"SELECT Type FROM ChartIndex WHERE NHSCode = ? OR PrivateCode = ? "
                                        u"ORDER BY (GraphicNu = ? AND Materal = ?) DESC, id LIMIT 1",
                                        {charted, charted, index.graphic, index.material});
    ChartIndexEntry entry;
    if (!rows.isEmpty())
        entry.type = rows.first().text(u"Type");
    else if (const auto byGraphic = chartIndexEntry(db, index))
        entry = *byGraphic;
    return entry.itemCount();
}

// ---- Charting -----------------------------------------------------------------

// What one click needs to know, read once.
struct ClickContext {
    CourseFacts facts;
    QString code;
    QString tooth; // the number the click's tooth is stored under (deciduous for a child)
    CodeFees fees;
};

ClickContext clickContext(const practice::Services &services, const ChartClick &click)
{
    // Throws before anything is read when the designation is not a tooth column.
    if (!isToothColumn(click.designation))
        throw std::invalid_argument("not a tooth: " + click.designation.toStdString());
    ClickContext context;
    context.facts = courseFacts(services.db, click.course, services.clock.today());
    context.code = click.code.trimmed();
    // Uses the course date and date of birth. For example, "UR4" for a patient aged 10 on the
    // course date gives "54".
    context.tooth = itemToothNumber(click.designation, click.childOption, context.facts.dateOfBirth, context.facts.date);
    context.fees = CodeFees::read(services.db, context.code);
    return context;
}

ChartStep toggleItemRow(const practice::Services &services, const ChartClick &click, const ClickContext &context)
{
    db::Database &db = services.db;
    // Tooth is matched on its first two characters, so "54P" and "54X" both match "54". The
    // graphic and free filter must also agree.
    const db::ResultSet rows = db.query(QStringLiteral("SELECT id, Tooth FROM TreatmentNew WHERE DummyIndex = ? AND "
                                                       "graphicidx = ? AND LEFT(Tooth, 2) = ? AND %1 ORDER BY id LIMIT 1")
                                            .arg(itemFilter(click.freeItem)),
                                        {click.course, click.index.value(), context.tooth});
    // Each click moves the tooth one step: no row becomes planned (P), P becomes completed (X),
    // and X is deleted. Three clicks bring it back to nothing.
    if (rows.isEmpty()) {
        // The deciduous flag comes from the child option, not from the age used for the tooth
        // number.
        insertItemRow(services, {context.fees, click.course, context.facts.claimForm, context.code,
                                 context.tooth + QLatin1Char('P'), listTypeOf(click.mode), 1, click.freeItem,
                                 PlannedStatus, click.index, click.childOption});
        return ChartStep::Planned;
    }
    const db::Row row = rows.first();
    if (toothMarkOf(row.text(u"Tooth")) == QLatin1String("X")) {
        db.exec(u"DELETE FROM TreatmentNew WHERE id = ?", {row.int32(u"id")});
        return ChartStep::Removed;
    }
    // Completing copies the teeth count into the completed count and rewrites graphicidx and
    // deciduous to the click's values.
    db.exec(u"UPDATE TreatmentNew SET Tooth = CONCAT(LEFT(Tooth, 2), 'X'), Status = ?, CompletionDate = ?, "
            u"CompletedTeethNotationCount = TeethNotationCount, graphicidx = ?, deciduous = ? WHERE id = ?",
            {CompletedStatus, services.clock.today(), click.index.value(), click.childOption ? 1 : 0,
             row.int32(u"id")});
    return ChartStep::Completed;
}

// What the TreatmentNew rows of a charted line hold: the rows, their units
// (quantities) and how many of each are completed.
struct ChartedUnits {
    int rows = 0;
    int completedRows = 0;
    int units = 0;
    int completedUnits = 0;
};

ChartedUnits chartedUnits(db::Database &db, int course, int graphic, const QString &code, bool freeItems)
{
    // The SUM of a comparison counts the rows whose Tooth ends in X. COALESCE turns an empty set
    // into zeros. The aggregate always returns exactly one row, so first() has a row even when
    // nothing matches. For example, rows "54P" with qty 1 and "55X" with qty 2 give 2 rows, 1
    // completed row, 3 units and 2 completed units.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT COUNT(*) AS itemRows, COALESCE(SUM(RIGHT(Tooth, 1) = 'X'), 0) AS completedRows, "
                       "COALESCE(SUM(qty), 0) AS units, COALESCE(SUM(IF(RIGHT(Tooth, 1) = 'X', qty, 0)), 0) AS "
                       "completedUnits FROM TreatmentNew WHERE DummyIndex = ? AND graphicidx = ? AND "
                       "TreatmentCode = ? AND %1")
            .arg(itemFilter(freeItems)),
        {course, graphic, code});
    const db::Row row = rows.first();
    return {row.int32(u"itemRows"), row.int32(u"completedRows"), row.int32(u"units"), row.int32(u"completedUnits")};
}

// A line counted by quantity or kept single follows the TreatmentNew rows of
// its graphic and code: by quantity it holds their units, single one unit
// while any is left; either is completed only when all of them are.
void recountLine(const practice::Services &services, ClaimLine &line, const ChartedUnits &units, ChartItemCount count,
                 const CodeFees &fees)
{
    // With the example's numbers, a line counted by quantity gets quantity 3 with 2 completed, so
    // it is not done. A single line gets quantity 1, and it is completed only when every row is,
    // which 1 of 2 is not.
    if (count == ChartItemCount::ByQuantity) {
        line.quantity = units.units;
        line.completed = units.completedUnits;
    } else {
        line.quantity = 1;
        line.completed = units.completedRows == units.rows ? 1 : 0;
    }
    storeClaimLine(services, line, fees);
}

QString syncClaimLine(const practice::Services &services, const ChartClick &click, const ClickContext &context,
                      ChartStep step)
{
    db::Database &db = services.db;
    // The line must have the click's code, free flag and graphic.
    std::optional<ClaimLine> line = findClaimLine(db, click.course, context.code, click.freeItem, click.index.value());
    // The line is only created on paths that write to it, so a removal that leaves nothing does
    // not create an empty line.
    const auto existingOrNewLine = [&] {
        if (!line)
            line = insertClaimLine(services, {context.fees, click.course, context.facts.claimForm, context.code,
                                              QString(), listTypeOf(click.mode), click.freeItem, click.index,
                                              click.childOption});
        return &*line;
    };

    const ChartItemCount count = chartCountFor(db, click.index, context.code);
    // By tooth, the clicked tooth's column is stepped, and the quantity becomes the number of
    // columns that carry a mark.
    if (count == ChartItemCount::ByTooth) {
        ClaimLine *byTooth = existingOrNewLine();
        const int column = toothColumns().indexOf(click.designation);
        // A removal clears the column. Otherwise steppedToothValue steps the current value for
        // this tooth number. The value is also returned as the outcome's teeth entry.
        const QString value =
            step == ChartStep::Removed ? QString() : steppedToothValue(byTooth->teeth.at(column), context.tooth);
        byTooth->teeth[column] = value;
        // For example, columns holding "54P" and "55X" give a quantity of 2.
        byTooth->quantity = int(std::count_if(byTooth->teeth.begin(), byTooth->teeth.end(),
                                              [](const QString &t) { return !toothMarkOf(t).isEmpty(); }));
        storeClaimLine(services, *byTooth, context.fees);
        return value;
    }
    const ChartedUnits units = chartedUnits(db, click.course, click.index.value(), context.code, click.freeItem);
    // With no item rows and no line there is nothing to change, and no line is created.
    if (units.rows == 0 && !line)
        return {};
    // A single line left with no item rows is deleted. A line counted by quantity is kept and
    // recounted to zero units, which storeClaimLine stores with no count or money.
    if (units.rows == 0 && count == ChartItemCount::Single) {
        db.exec(u"DELETE FROM Treatment WHERE id = ?", {line->id});
        return {};
    }
    recountLine(services, *existingOrNewLine(), units, count, context.fees);
    return {};
}

// ---- Adding by code -----------------------------------------------------------

struct TypedItem {
    // These reference the caller's entry, facts and fees, so a TypedItem lives only during
    // addItemByCode.
    const CodeEntry &entry;
    const CourseFacts &facts;
    const CodeFees &fees;
    QString code;
    QString tooth;
    int quantity = 1;
    QString type;
};

void addToItemRow(const practice::Services &services, const TypedItem &item)
{
    db::Database &db = services.db;
    // A code-only item matches rows with NULL or empty Tooth. A tooth item matches on the
    // two-digit prefix, whether it is planned or completed.
    const QString toothCondition = item.tooth.isEmpty() ? QStringLiteral("(Tooth IS NULL OR Tooth = '')")
                                                        : QStringLiteral("LEFT(Tooth, 2) = ?");
    // The tooth parameter is added only when the tooth condition has a placeholder, which keeps
    // params in step with the SQL.
    db::Params params{item.entry.course, item.code};
    if (!item.tooth.isEmpty())
        params.push_back(item.tooth);
    const db::ResultSet rows = db.query(QStringLiteral("SELECT id, qty FROM TreatmentNew WHERE DummyIndex = ? AND "
                                                       "TreatmentCode = ? AND %1 AND %2 ORDER BY id LIMIT 1 FOR UPDATE")
                                            .arg(toothCondition, itemFilter(item.entry.freeItem)),
                                        params);
    // The first entry of a code and tooth inserts a planned row with no graphic.
    if (rows.isEmpty()) {
        insertItemRow(services, {item.fees, item.entry.course, item.facts.claimForm, item.code,
                                 item.tooth.isEmpty() ? QString() : item.tooth + QLatin1Char('P'), item.type,
                                 item.quantity, item.entry.freeItem, PlannedStatus, std::nullopt, false});
        return;
    }
    const db::Row row = rows.first();
    // Later entries add to the oldest matching row: qty 2 plus 3 typed is repriced at 5. Its
    // status letter stays as it is.
    repriceItemRow(db, row.int32(u"id"), item.fees, row.int32(u"qty") + item.quantity, item.entry.freeItem);
}

void addToClaimLine(const practice::Services &services, const TypedItem &item)
{
    // Graphic 0 matches a line of any graphic, so a typed code can add to a line that charting
    // created.
    std::optional<ClaimLine> line = findClaimLine(services.db, item.entry.course, item.code, item.entry.freeItem, 0);
    if (!line)
        line = insertClaimLine(services, {item.fees, item.entry.course, item.facts.claimForm, item.code,
                                          item.tooth.isEmpty() ? QString() : item.tooth + QLatin1Char('P'), item.type,
                                          item.entry.freeItem, std::nullopt, false});
    // The quantity grows by the typed amount even when the tooth is already on the line.
    line->quantity += item.quantity;
    if (!item.tooth.isEmpty()) {
        const QString designation = designationFromToothNumber(item.tooth);
        // The tooth is only set while its column has no mark, so a completed "X" is not turned
        // back to planned.
        if (toothMarkOf(line->teeth.at(toothColumns().indexOf(designation))).isEmpty())
            setToothOnLine(*line, designation, item.tooth + QLatin1Char('P'));
    }
    storeClaimLine(services, *line, item.fees);
}

// The type refresh after items of a code were added or changed: the course's
// items of the code take the type of the code in the working fee scale, or,
// when the scale lacks the code, become private unless they are NHS.
void refreshCodeTypes(db::Database &db, int course, const QString &code, const CodeFees &fees)
{
    // Both tables are updated. With no fee rows, every item of the code that is not NHS ('0')
    // becomes private ('1'). Otherwise all of them take the type of the first fee row.
    for (const ItemTable table : {ItemTable::Treatment, ItemTable::TreatmentNew}) {
        if (fees.rows.empty())
            db.exec(QStringLiteral("UPDATE %1 SET Type = '1' WHERE DummyIndex = ? AND TreatmentCode = ? AND Type <> '0'")
                        .arg(tableName(table)),
                    {course, code});
        else
            db.exec(QStringLiteral("UPDATE %1 SET Type = ? WHERE DummyIndex = ? AND TreatmentCode = ?")
                        .arg(tableName(table)),
                    {fees.rows.front().type, course, code});
    }
}

// The teeth-count rules run whenever a code is added.
void applyTeethCountRules(db::Database &db, int course)
{
    // Item rows with a zero teeth count or an empty code are removed first. Then three codes are
    // forced to a count of 1. Rows made by insertItemRow already have a count of 1, so they
    // survive.
    db.exec(u"DELETE FROM TreatmentNew WHERE DummyIndex = ? AND TeethNotationCount = 0", {course});
    db.exec(u"DELETE FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = ''", {course});
    db.exec(u"UPDATE TreatmentNew SET TeethNotationCount = 1 WHERE ((TreatmentCode = '1421') OR "
            u"(TreatmentCode = '1426') OR (TreatmentCode = '1431')) AND (DummyIndex = ?)",
            {course});
}

} // namespace

QString itemFilter(bool freeItems)
{
    // NULL counts as not free, so the two filters split the rows between them with no overlap.
    return freeItems ? QStringLiteral("(FreeBees <> 0 AND FreeBees IS NOT NULL)")
                     : QStringLiteral("(FreeBees = 0 OR FreeBees IS NULL)");
}

bool isNonToothCategory(const QString &category)
{
    // Categories A to D. A and C are also among the code-only categories.
    return category.size() == 1 && category.at(0) >= QLatin1Char('A') && category.at(0) <= QLatin1Char('D');
}

QString itemStatusLetter(bool chartRowCompleted)
{
    return chartRowCompleted ? QStringLiteral("X") : QStringLiteral("P");
}

bool withinRecallPeriod(db::Database &db, int patient, const QDate &courseDate)
{
    // Uses the patient's first contact row by Contact ID. A missing row or a NULL RecallFrequency
    // means the course is not within the period.
    const db::ResultSet rows = db.query(u"SELECT RecallFrequency, LastVisitDate FROM tblContacts2 "
                                        u"WHERE patientIndex = ? ORDER BY `Contact ID` LIMIT 1",
                                        {patient});
    if (rows.isEmpty() || rows.first().isNull(u"RecallFrequency"))
        return false;
    const QDate start = rows.first().date(u"LastVisitDate");
    if (!start.isValid() || !courseDate.isValid())
        return false;
    // Each month of the frequency counts as 30 days, on either side of the last visit. A frequency
    // of 6 covers 180 days before or after it.
    return std::abs(start.daysTo(courseDate)) <= rows.first().integer(u"RecallFrequency") * 30;
}

AddResult addItemByCode(const practice::Services &services, const CodeEntry &entry)
{
    db::Database &db = services.db;
    platform::Prompter &prompter = services.prompter;
    // The band is applied before the fees are read, so the replacement code's fees are used.
    const QString code = codeForBand(entry.code.trimmed(), entry.band);
    QString tooth = checkedToothNumber(entry.tooth);

    const CodeFees fees = CodeFees::read(db, code);
    const FeeRow *fee = fees.own();
    // When the code has no fee row of its own, the user is told and nothing is written.
    if (!fee) {
        prompter.inform(QStringLiteral("Treatment Code not found. Please checked that you have entered the code correctly."),
                        QStringLiteral("Treatment Code not found"));
        return AddResult::CodeNotFound;
    }
    // For a category that takes no tooth, the tooth is dropped after a message and the item goes
    // on as code-only.
    if (isNonToothCategory(fee->catCode) && !tooth.isEmpty()) {
        prompter.inform(QStringLiteral("You cannot treat a tooth on this treatment code"),
                        QStringLiteral("Non Tooth Treatment Code"));
        tooth.clear();
    }
    const CourseFacts facts = courseFacts(db, entry.course, services.clock.today());
    // The recall period is only read when the code has a recall rule. Answering No stops before
    // anything is written.
    if (hasRecallRule(db, code) && withinRecallPeriod(db, facts.patient, facts.date)
        && !prompter.askYesNo(QStringLiteral("This treatment is within the patient recall period. Are you sure?")))
        return AddResult::RefusedInRecall;
    if (fee->requiresPriorApproval)
        prompter.inform(QStringLiteral("Code ") + code
                        + QStringLiteral(" Requires Prior Approval. Remember to flag RPA when processing form"));
    int quantity = entry.quantity;
    // Code-only categories get quantity 1 unless the code starts with '9'. The message appears
    // only when a quantity was typed.
    if (isCodeOnlyCategory(fee->catCode) && !code.startsWith(QLatin1Char('9'))) {
        if (entry.quantityTyped)
            prompter.inform(QStringLiteral("No Quantity required"), QStringLiteral("Code Only"));
        quantity = 1;
    }
    // The type is "0" only when the fee row's type is "0", and "1" otherwise.
    const TypedItem item{entry, facts, fees, code, tooth, quantity,
                         fee->type == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("1")};

    // The item row, the claim line, the teeth-count rules and the type refresh all run in this
    // order under one transaction. The rules may delete rows that the earlier steps left with a
    // zero count or an empty code.
    db::Transaction transaction(db);
    addToItemRow(services, item);
    addToClaimLine(services, item);
    applyTeethCountRules(db, entry.course);
    refreshCodeTypes(db, entry.course, code, fees);
    transaction.commit();
    return AddResult::Added;
}

std::optional<ChartOutcome> chartItem(const practice::Services &services, const ChartClick &click)
{
    // Codes that are not item codes are not charted here, and nullopt is returned.
    if (chartCodeKind(click.code) != ChartCodeKind::Item)
        return std::nullopt;
    // Read before the transaction opens. It throws when the designation is not a tooth.
    const ClickContext context = clickContext(services, click);
    db::Transaction transaction(services.db);
    ChartOutcome outcome;
    // The step from the item row decides the claim line's change: a removal clears the tooth's
    // column.
    outcome.step = toggleItemRow(services, click, context);
    outcome.teethEntry = syncClaimLine(services, click, context, outcome.step);
    refreshCodeTypes(services.db, click.course, context.code, context.fees);
    transaction.commit();
    return outcome;
}

bool retireChartedItem(const practice::Services &services, const ChartClick &click)
{
    if (chartCodeKind(click.code) != ChartCodeKind::Item)
        return false;
    const ClickContext context = clickContext(services, click);
    db::Database &db = services.db;
    db::Transaction transaction(db);
    // Deletes every item row of this tooth and graphic, planned or completed. The claim line is
    // synced as a removal only when a row went.
    const qint64 removed = db.exec(QStringLiteral("DELETE FROM TreatmentNew WHERE DummyIndex = ? AND graphicidx = ? "
                                                  "AND LEFT(Tooth, 2) = ? AND %1")
                                       .arg(itemFilter(click.freeItem)),
                                   {click.course, click.index.value(), context.tooth});
    if (removed > 0)
        syncClaimLine(services, click, context, ChartStep::Removed);
    transaction.commit();
    return removed > 0;
}

ChartStep toggleChartedItem(const practice::Services &services, const ChartClick &click)
{
    // This and syncChartedItem are the two halves of chartItem, without its transaction or type
    // refresh. Each re-reads the click context.
    return toggleItemRow(services, click, clickContext(services, click));
}

QString syncChartedItem(const practice::Services &services, const ChartClick &click, ChartStep step)
{
    return syncClaimLine(services, click, clickContext(services, click), step);
}

int removeItem(const practice::Services &services, int course, const QString &code, const QString &tooth)
{
    db::Database &db = services.db;
    // Throws when the tooth is not a tooth number.
    const QString number = checkedToothNumber(tooth);
    const QString designation = designationFromToothNumber(number);
    const QString column = db::quoteIdentifier(designation);
    const CodeFees fees = CodeFees::read(db, code);
    db::Transaction transaction(db);
    // Deletes every item row of the code and tooth, with any graphic or free flag.
    const int removed = int(db.exec(u"DELETE FROM TreatmentNew WHERE ((TreatmentNew.TreatmentCode) = ?) AND "
                                    u"((LEFT(TreatmentNew.Tooth, 2)) = ?) AND ((TreatmentNew.DummyIndex) = ?)",
                                    {code, number, course}));
    // Each pass clears this tooth on the oldest line that still carries it, so that line no longer
    // matches. The loop ends when no line has the tooth. Each line's quantity drops by one, never
    // below 0.
    for (;;) {
        std::optional<ClaimLine> line = readClaimLine(
            db, QStringLiteral("DummyIndex = ? AND TreatmentCode = ? AND LEFT(%1, 2) = ?").arg(column),
            {course, code, number});
        if (!line)
            break;
        setToothOnLine(*line, designation, QString());
        line->quantity = std::max(line->quantity - 1, 0);
        storeClaimLine(services, *line, fees);
    }
    transaction.commit();
    return removed;
}

// Removes every claim line and item row of the code in the course, free or not.
void removeCode(db::Database &db, int course, const QString &code)
{
    db::Transaction transaction(db);
    db.exec(u"DELETE FROM Treatment WHERE ((Treatment.TreatmentCode) = ?) AND ((Treatment.DummyIndex) = ?)",
            {code, course});
    db.exec(u"DELETE FROM TreatmentNew WHERE ((TreatmentNew.TreatmentCode) = ?) AND ((TreatmentNew.DummyIndex) = ?)",
            {code, course});
    transaction.commit();
}

bool setItemQuantity(const practice::Services &services, int itemId, const QString &typed)
{
    db::Database &db = services.db;
    bool isNumber = false;
    const int quantity = typed.trimmed().toInt(&isNumber);
    // After trimming, only whole numbers from 1 to 999 are accepted. "0", "abc" and "1000" are
    // refused with a message and nothing is written.
    if (!isNumber || quantity < 1 || quantity > 999) {
        services.prompter.inform(QStringLiteral("Invalid Quantity"));
        return false;
    }
    db::Transaction transaction(db);
    const db::ResultSet rows = db.query(
        u"SELECT DummyIndex, TreatmentCode, qty, graphicidx, FreeBees FROM TreatmentNew WHERE id = ? FOR UPDATE", {itemId});
    // An unknown item id returns false without writing.
    if (rows.isEmpty())
        return false;
    const db::Row item = rows.first();
    const int course = item.int32(u"DummyIndex");
    const QString code = item.text(u"TreatmentCode");
    const int graphic = item.int32(u"graphicidx");
    const bool freeItem = item.flag(u"FreeBees");
    const CodeFees fees = CodeFees::read(db, code);

    // The item's old qty is still in the row read above, and the difference below uses it.
    repriceItemRow(db, itemId, fees, quantity, freeItem);
    if (std::optional<ClaimLine> line = findClaimLine(db, course, code, freeItem, graphic)) {
        // A typed item (graphic 0) is handled like one counted by tooth. Its line takes the
        // difference in quantity: old 2 and new 5 add 3.
        const ChartItemCount count =
            graphic ? chartCountFor(db, TreatmentIndex::fromValue(graphic), code) : ChartItemCount::ByTooth;
        // A typed line, or one counted by teeth, takes the difference in quantity.
        if (count == ChartItemCount::ByTooth) {
            line->quantity += quantity - item.int32(u"qty");
            storeClaimLine(services, *line, fees);
        } else {
            // A line counted by quantity, or kept single, is rebuilt from the item rows, which
            // already hold the new qty.
            recountLine(services, *line, chartedUnits(db, course, graphic, code, freeItem), count, fees);
        }
    }
    refreshCodeTypes(db, course, code, fees);
    transaction.commit();
    return true;
}

int countOfCode(db::Database &db, int course, const QString &code)
{
    // Counts rows, not quantities, free and not free alike.
    return int(db.scalarInteger(u"SELECT COUNT(id) AS RecordCount FROM TreatmentNew WHERE DummyIndex = ? "
                                u"AND TreatmentCode = ?",
                                {course, code}));
}

void refreshItemTypes(db::Database &db, int course)
{
    db::Transaction transaction(db);
    for (const ItemTable table : {ItemTable::Treatment, ItemTable::TreatmentNew}) {
        const QString name = tableName(table);
        // Every item that is not NHS is first made private, then items whose code is in FeeScales
        // take its type. Codes absent from FeeScales keep '0' or become '1'.
        db.exec(QStringLiteral("UPDATE %1 SET Type = '1' WHERE Type <> '0' AND DummyIndex = ?").arg(name), {course});
        db.exec(QStringLiteral("UPDATE FeeScales INNER JOIN %1 ON FeeScales.Code = %1.TreatmentCode "
                               "SET %1.Type = FeeScales.Type WHERE %1.DummyIndex = ?")
                    .arg(name),
                {course});
    }
    transaction.commit();
}

void tidyCourse(db::Database &db, int course)
{
    const std::initializer_list<ItemTable> bothTables{ItemTable::Treatment, ItemTable::TreatmentNew};
    db::Transaction transaction(db);
    refreshItemTypes(db, course);
    // Items without a code are removed, and a NULL On Sheet becomes 0, in both tables.
    for (const ItemTable table : bothTables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE DummyIndex = ? AND (TreatmentCode IS NULL OR TreatmentCode = '')")
                    .arg(tableName(table)),
                {course});
    for (const ItemTable table : bothTables)
        db.exec(QStringLiteral("UPDATE %1 SET `On Sheet` = 0 WHERE `On Sheet` IS NULL AND DummyIndex = ?")
                    .arg(tableName(table)),
                {course});
    transaction.commit();
}

std::vector<TreatmentItem> courseItems(db::Database &db, int course, ItemTable table, bool freeItems)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT * FROM %1 WHERE DummyIndex = ? AND %2 ORDER BY id").arg(tableName(table), itemFilter(freeItems)),
        {course});
    std::vector<TreatmentItem> items;
    items.reserve(size_t(rows.rowCount()));
    // Teeth are filled in only for Treatment rows, skipping blank columns. TreatmentNew rows keep
    // their tooth in Tooth.
    for (const db::Row row : rows) {
        TreatmentItem item;
        item.id = row.int32(u"id");
        item.course = row.int32(u"DummyIndex");
        item.claimForm = row.int32(u"FP17B HeaderIndex");
        item.graphic = row.int32(u"graphicidx");
        item.code = row.text(u"TreatmentCode");
        item.tooth = row.text(u"Tooth");
        item.type = row.text(u"Type");
        item.quantity = row.int32(u"qty");
        item.teethCount = row.int32(u"TeethNotationCount");
        item.completedTeethCount = row.int32(u"CompletedTeethNotationCount");
        item.dentistFee = row.money(u"Dentist Fee");
        item.patientCharges = row.money(u"Patient Charges");
        item.fullDentistFee = row.money(u"Full Dentist Fee");
        item.fullPatientCharges = row.money(u"Full Patient Charges");
        item.freeItem = row.flag(u"FreeBees");
        item.onSheet = row.flag(u"On Sheet");
        item.status = row.int32(u"Status");
        item.created = row.date(u"DateCreated");
        item.completed = row.date(u"CompletionDate");
        item.description = row.text(u"Code Description");
        item.shortMsg = row.text(u"Short Msg");
        item.deciduous = row.flag(u"deciduous");
        if (table == ItemTable::Treatment)
            for (const QString &column : toothColumns())
                if (const QString value = row.text(column); !value.trimmed().isEmpty())
                    item.teeth << value;
        items.push_back(item);
    }
    return items;
}

std::vector<CodeTeethCount> teethCountsByCode(db::Database &db, int course, bool freeItems)
{
    // Sums TeethNotationCount for each code of the course under one free filter, sorted by code.
    // Grouping by DummyIndex as well splits nothing, because every row belongs to one course.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT TreatmentNew.TreatmentCode, SUM(TreatmentNew.TeethNotationCount) AS SumOfTeethNotationCount "
                       "FROM TreatmentNew WHERE TreatmentNew.DummyIndex = ? AND %1 "
                       "GROUP BY TreatmentNew.TreatmentCode, TreatmentNew.DummyIndex ORDER BY TreatmentNew.TreatmentCode")
            .arg(itemFilter(freeItems)),
        {course});
    std::vector<CodeTeethCount> sums;
    for (const db::Row row : rows)
        sums.push_back({row.text(u"TreatmentCode"), row.int32(u"SumOfTeethNotationCount")});
    return sums;
}

} // namespace kest::chart
