/*
 * Reads and writes ChartTreatment rows, the chart's record of graphics placed on teeth. readRows
 * is the single mapping from the shared column list to ChartRow, and it backs the course, tooth
 * and history queries. storeChartRow moves the single row for a course, tooth and chart index from
 * planned to completed to removed, inside a transaction with a locking read. The remove functions
 * delete by graphic, arch or form and answer row counts. Reason and watch-notes text live in their
 * own columns, on rows whose chart index is ReasonIndex or WatchNotesIndex.
 */
#include "chart/ChartRows.h"

#include "db/Database.h"
#include "db/Transaction.h"

namespace kest::chart {

namespace {

// The text ends in a space so that a WHERE clause can be appended directly.
const QString SelectRows = QStringLiteral(
    "SELECT `id`, `TreatmentHdrIndex`, `FP17Index`, `Tooth`, `ChartIndex`, `NHSCode`, `PriCode`, `Completed`, "
    "`SurfaceInfo`, `theDateCreated`, `Reason`, `WatchNotes` FROM `ChartTreatment` ");

std::vector<ChartRow> readRows(db::Database &db, const QString &where, const db::Params &params)
{
    std::vector<ChartRow> rows;
    const db::ResultSet set = db.query(SelectRows + where, params);
    // Space is reserved for every returned row, so the vector grows only once.
    rows.reserve(size_t(set.rowCount()));
    for (const db::Row r : set) {
        ChartRow row;
        row.id = r.int32(u"id");
        row.course = r.int32(u"TreatmentHdrIndex");
        row.form = r.int32(u"FP17Index");
        // Tooth is trimmed so that stored padding does not stop comparisons with designations such
        // as UR1; the other text columns are kept as stored.
        row.tooth = r.text(u"Tooth").trimmed();
        // removeGraphicRows relies on the stored ChartIndex DIV 100 being the graphic, so this
        // value must stay the combined index.
        row.index = TreatmentIndex::fromValue(r.int32(u"ChartIndex"));
        row.nhsCode = r.text(u"NHSCode");
        row.privateCode = r.text(u"PriCode");
        // Only a stored 1 counts as completed; storeChartRow writes only 0 on insert and 1 on
        // completion.
        row.completed = r.integer(u"Completed") == 1;
        row.surfaceInfo = r.text(u"SurfaceInfo");
        row.created = r.dateTime(u"theDateCreated");
        row.reason = r.text(u"Reason");
        row.watchNotes = r.text(u"WatchNotes");
        rows.push_back(std::move(row));
    }
    return rows;
}

QString annotationOf(db::Database &db, int course, const QString &tooth, TreatmentIndex index, const char *column)
{
    // The column name is spliced into the SQL text, and the only callers pass the fixed names
    // Reason and WatchNotes. When several rows match, the oldest by id answers; when none matches,
    // the answer is an empty string.
    return db.scalar(QStringLiteral("SELECT `%1` FROM `ChartTreatment` WHERE `TreatmentHdrIndex` = ? AND `Tooth` = ? "
                                    "AND `ChartIndex` = ? ORDER BY `id` LIMIT 1")
                         .arg(QLatin1String(column)),
                     {course, tooth, index.value()})
        .value_or(QString());
}

// Only the two annotation indexes map to a column. nullptr makes updateAnnotation refuse any other
// index before any SQL is built.
const char *annotationColumn(TreatmentIndex index)
{
    if (index == ReasonIndex)
        return "Reason";
    if (index == WatchNotesIndex)
        return "WatchNotes";
    return nullptr;
}

} // namespace

std::vector<ChartRow> courseChartRows(db::Database &db, int course)
{
    return readRows(db, QStringLiteral("WHERE `TreatmentHdrIndex` = ? ORDER BY `id`"), {course});
}

std::vector<ChartRow> toothChartRows(db::Database &db, int course, const QString &tooth)
{
    return readRows(db, QStringLiteral("WHERE `TreatmentHdrIndex` = ? AND `Tooth` = ? ORDER BY `id`"), {course, tooth});
}

// Earlier means a lower TreatmentHdrIndex. The course's own completed rows are left to
// courseChartRows, so chartPicture does not draw them twice.
std::vector<ChartRow> historyChartRows(db::Database &db, int form, int course)
{
    // Only earlier courses: looking back at an old course must not show what
    // was done after it.
    return readRows(db,
                    QStringLiteral("WHERE `FP17Index` = ? AND `Completed` = 1 AND `TreatmentHdrIndex` < ? ORDER BY `id`"),
                    {form, course});
}

StoredCodes storedCodes(const QString &code, ChartMode mode)
{
    const QString other = QStringLiteral("-1");
    if (mode == ChartMode::Nhs)
        return {code, other};
    return {other, code.isEmpty() ? QStringLiteral("??") : code};
}

RowChange storeChartRow(db::Database &db, const Placement &p, const QDateTime &now)
{
    // The SELECT with FOR UPDATE runs inside this transaction, so the found row stays locked until
    // commit and two concurrent presses on it take turns.
    db::Transaction transaction(db);
    // Only the oldest matching row is looked at; any duplicate row stays untouched.
    const db::ResultSet found = db.query(QStringLiteral("SELECT `id`, `Completed` FROM `ChartTreatment` "
                                                        "WHERE `TreatmentHdrIndex` = ? AND `ChartIndex` = ? "
                                                        "AND `Tooth` = ? ORDER BY `id` LIMIT 1 FOR UPDATE"),
                                         {p.course, p.index.value(), p.tooth});
    RowChange change;
    // Example cycle: the first press inserts the row with Completed 0, the second sets it to 1,
    // and the third deletes it.
    if (found.isEmpty()) {
        // Only the column that matches the placement's own index gets the annotation. A reason row
        // stores NULL in WatchNotes and the reverse, and every other graphic stores NULL in both.
        const auto annotationFor = [&](TreatmentIndex index) {
            return p.index == index ? db::SqlValue::textOrNull(p.annotation) : db::SqlValue(db::Null);
        };
        db.exec(QStringLiteral("INSERT INTO `ChartTreatment` (`FP17Index`, `NHSCode`, `PriCode`, `Completed`, `Tooth`, "
                               "`ChartIndex`, `TreatmentHdrIndex`, `SurfaceInfo`, `theDateCreated`, `Reason`, "
                               "`WatchNotes`) VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                {p.form, p.codes.nhs, p.codes.privateCode, p.tooth, p.index.value(), p.course,
                 db::SqlValue::textOrNull(p.surfaceInfo), now, annotationFor(ReasonIndex),
                 annotationFor(WatchNotesIndex)});
        change = RowChange::Planned;
    } else if (found.first().integer(u"Completed") == 0) {
        db.exec(QStringLiteral("UPDATE `ChartTreatment` SET `Completed` = 1 WHERE `id` = ?"), {found.first().int32(u"id")});
        change = RowChange::Completed;
    } else {
        db.exec(QStringLiteral("DELETE FROM `ChartTreatment` WHERE `id` = ?"), {found.first().int32(u"id")});
        change = RowChange::Removed;
    }
    transaction.commit();
    return change;
}

// ChartIndex DIV 100 compares the graphic part of the combined index, so every material of the
// graphic on that tooth is deleted.
qint64 removeGraphicRows(db::Database &db, int course, const QString &tooth, int graphic)
{
    return db.exec(QStringLiteral("DELETE FROM `ChartTreatment` WHERE `ChartIndex` DIV 100 = ? "
                                  "AND `TreatmentHdrIndex` = ? AND `Tooth` = ?"),
                   {graphic, course, tooth});
}

qint64 removeArchRows(db::Database &db, int course, TreatmentIndex index, QChar arch)
{
    // LEFT(Tooth, 1) matches the arch letter, so one chart index goes from every tooth of the U or
    // L arch in a single statement.
    return db.exec(QStringLiteral("DELETE FROM `ChartTreatment` WHERE `TreatmentHdrIndex` = ? "
                                  "AND `ChartIndex` = ? AND LEFT(`Tooth`, 1) = ?"),
                   {course, index.value(), QString(arch)});
}

qint64 removeFormChart(db::Database &db, int form)
{
    // Only ChartTreatment is touched, and the count of deleted rows is the answer.
    return db.exec(QStringLiteral("DELETE FROM `ChartTreatment` WHERE `FP17Index` = ?"), {form});
}

QString reasonText(db::Database &db, int course, const QString &tooth)
{
    return annotationOf(db, course, tooth, ReasonIndex, "Reason");
}

QString watchText(db::Database &db, int course, const QString &tooth)
{
    return annotationOf(db, course, tooth, WatchNotesIndex, "WatchNotes");
}

bool updateAnnotation(db::Database &db, int course, const QString &tooth, TreatmentIndex index, const QString &text)
{
    const char *column = annotationColumn(index);
    if (!column)
        return false;
    // Every matching row gets the text, not only the oldest one that reasonText and watchText
    // read; the answer is false when no row was changed.
    return db.exec(QStringLiteral("UPDATE `ChartTreatment` SET `%1` = ? WHERE `TreatmentHdrIndex` = ? AND `Tooth` = ? "
                                  "AND `ChartIndex` = ?")
                       .arg(QLatin1String(column)),
                   {db::SqlValue::textOrNull(text), course, tooth, index.value()})
        > 0;
}

} // namespace kest::chart
