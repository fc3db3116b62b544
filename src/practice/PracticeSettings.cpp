/*
 * Reads and writes the practice-wide items of tblGlobalSysConfig through the connection it is
 * handed. Every single-item read goes through SelectItem, so when an item has several rows the one
 * with the lowest id answers, and setGlobalText collapses them to one. getGlobalNumber and
 * getGlobalText turn a DbError into a diagnostic-log line and a default. globalItemExists,
 * getGlobalList, the ensure and set writers and the counters let a DbError propagate. Counters are
 * advanced in place by one UPDATE, so callers need no lock or earlier read.
 */
#include "practice/PracticeSettings.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace kest::practice {

namespace {

const QString SelectItem = QStringLiteral("SELECT * FROM tblGlobalSysConfig WHERE Item = ? ORDER BY id LIMIT 1");
const QString InsertItem =
    QStringLiteral("INSERT INTO tblGlobalSysConfig (Item, Local, TextValue, NumberValue) VALUES (?, 0, ?, ?)");

struct ItemDefaults {
    const char *item;
    const char *text;
    qint64 number;
};

// Gives the stored name, description text and starting number for each EnsuredItem; a value
// outside the listed cases falls through to empty strings and 0.
ItemDefaults defaultsOf(EnsuredItem item)
{
    switch (item) {
    case EnsuredItem::ReceiptBasic: return {"receiptBasic", "Receipt Flag for basic print", 0};
    case EnsuredItem::ClinicalNotesRtf: return {"ClinicalNotesRTF", "Clinical notes flag for rtf editing", 0};
    case EnsuredItem::AutoClinicalUpdate:
        return {"isAutoClinicalUpdate", "Automatically update the Clinical Dataset if set to 1", 1};
    case EnsuredItem::ClinicSaveAndExit:
        return {"clinicSaveNExit", "Used for Clinical Notes Save and exit or save only", 0};
    case EnsuredItem::ClaimNods: return {"claimNODs", "Used within Claims Send", 0};
    case EnsuredItem::InsuranceFlag: return {"insuranceflg", "Insurance claims", 0};
    case EnsuredItem::CurrencySymbol: return {"CurrencySymbol", "\u00A3", 44};
    }
    return {"", "", 0};
}

// Logs the caught error under a line naming the item, so a reader that answered 0 or empty still
// leaves a trace.
void passedOver(db::Database &db, const QString &item, const db::DbError &error)
{
    db.diagnosticLog().write(QStringLiteral("practice item %1 read as empty").arg(item), error.message());
}

} // namespace

qint64 getGlobalNumber(db::Database &db, const QString &item)
{
    try {
        const db::ResultSet rows = db.query(SelectItem, {item});
        return rows.isEmpty() ? 0 : rows.first().integer(u"NumberValue", 0);
    } catch (const db::DbError &error) {
        passedOver(db, item, error);
        return 0;
    }
}

QString getGlobalText(db::Database &db, const QString &item)
{
    try {
        const db::ResultSet rows = db.query(SelectItem, {item});
        return rows.isEmpty() ? QString() : rows.first().text(u"TextValue");
    } catch (const db::DbError &error) {
        passedOver(db, item, error);
        return {};
    }
}

bool globalItemExists(db::Database &db, const QString &item)
{
    return !db.query(SelectItem, {item}).isEmpty();
}

std::vector<GlobalListEntry> getGlobalList(db::Database &db, const QString &item)
{
    std::vector<GlobalListEntry> entries;
    for (const db::Row row : db.query(QStringLiteral("SELECT TextValue, NumberValue FROM tblGlobalSysConfig "
                                                     "WHERE Item = ? ORDER BY NumberValue, id"),
                                      {item}))
        entries.push_back({row.text(u"TextValue"), row.integer(u"NumberValue")});
    return entries;
}

qint64 ensureGlobalItem(db::Database &db, const QString &item, const QString &text, qint64 number)
{
    const db::ResultSet rows = db.query(SelectItem, {item});
    if (!rows.isEmpty())
        return rows.first().integer(u"NumberValue", 0);
    // Only reached when no row matched; textOrNull stores an empty text as NULL, and the caller's
    // number is answered without reading it back.
    db.exec(InsertItem, {item, db::SqlValue::textOrNull(text), number});
    return number;
}

qint64 ensureGlobalItem(db::Database &db, EnsuredItem item)
{
    const ItemDefaults defaults = defaultsOf(item);
    return ensureGlobalItem(db, QString::fromUtf8(defaults.item), QString::fromUtf8(defaults.text), defaults.number);
}

void setGlobalText(db::Database &db, const QString &item, const QString &text, qint64 number)
{
    // The delete removes every row of the item, not just the first, and commit is reached only
    // after the insert has also succeeded. Unlike ensureGlobalItem, the text is bound as given, so
    // an empty text is not turned into NULL.
    db::Transaction transaction(db);
    db.exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = ?", {item});
    db.exec(InsertItem, {item, text, number});
    transaction.commit();
}

void setFeesVersion(db::Database &db, const QString &version)
{
    setGlobalText(db, FeesVersionItem, version, 1);
}

QString ensureCurrencySymbol(db::Database &db)
{
    const QString pound = QStringLiteral("\u00A3");
    const db::ResultSet rows = db.query(SelectItem, {QStringLiteral("CurrencySymbol")});
    if (rows.isEmpty()) {
        ensureGlobalItem(db, EnsuredItem::CurrencySymbol);
        return pound;
    }
    // A row whose TextValue is NULL still answers the pound sign; a non-null text, even an empty
    // one, is answered as stored.
    return rows.first().isNull(u"TextValue") ? pound : rows.first().text(u"TextValue");
}

std::optional<qint64> reserveGlobalCounterBlock(db::Database &db, const QString &item, qint64 count)
{
    // LAST_INSERT_ID(expr) hands the new value back to this connection alone,
    // and the single-row UPDATE is atomic across every workstation; on a
    // cluster, one refused because another node took a number at the same
    // moment took nothing, and runs again.
    return db::runWhole(db, [&]() -> std::optional<qint64> {
        const qint64 changed = db.exec(QStringLiteral("UPDATE tblGlobalSysConfig "
                                                      "SET NumberValue = LAST_INSERT_ID(COALESCE(NumberValue, 0) + ?) "
                                                      "WHERE Item = ? ORDER BY id LIMIT 1"),
                                       {count, item});
        // No row of the item matched, so nothing was reserved and the caller gets nullopt.
        if (changed == 0)
            return std::nullopt;
        // LAST_INSERT_ID now holds the new total, and subtracting count gives the value before.
        // With NumberValue 100 and count 10 the row becomes 110 and 100 is answered, so the caller
        // owns 100 to 109. A NULL NumberValue starts from 0 through COALESCE.
        return qint64(db.lastInsertId()) - count;
    });
}

qint64 nextGlobalCounter(db::Database &db, const QString &item)
{
    const std::optional<qint64> before = reserveGlobalCounterBlock(db, item, 1);
    if (!before)
        return 0;
    // With NumberValue 41 the block starts at 41 and the row now holds 42:
    // CourseTreatmentInvoiceNo answers 42, every other item 41. A missing row answers 0 for both.
    return item.compare(QStringLiteral("CourseTreatmentInvoiceNo"), Qt::CaseInsensitive) == 0 ? *before + 1 : *before;
}

} // namespace kest::practice
