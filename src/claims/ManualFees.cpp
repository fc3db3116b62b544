/*
 * Saves a dentist fee and patient charge typed by hand for one Treatment line. It spreads them
 * over the TreatmentNew rows with the same course, code, free flag and graphic, all in one
 * transaction. claimLineFacts works out how many units the line is priced by, which decides
 * whether the user is asked about a package price and how the typed amounts are multiplied.
 * writeMoney stores each row's amounts, and per-unit amounts can also go to the fee scale.
 */
#include "claims/ManualFees.h"

#include "chart/FeeLookup.h"
#include "chart/TeethNotation.h"
#include "core/Money.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>
#include <optional>

namespace kest::claims {

namespace {

// Binds 1 or 0 to match rows that are free or not free; a NULL FreeBees counts as not free.
const QString FreeFilter = QStringLiteral("(COALESCE(FreeBees, 0) <> 0) = ?");

std::optional<Money> typedAmount(const QString &typed)
{
    const std::optional<Money> amount = Money::parse(typed);
    // Rejects text that does not parse and negative amounts; zero is accepted.
    if (!amount || *amount < Money())
        return std::nullopt;
    return amount;
}

struct Amounts {
    Money dentist;
    Money patient;
};

struct ClaimLineFacts {
    int course = 0;
    QString code;
    int units = 1;
    bool freeItem = false;
    int graphic = 0;
};

// A line counts its teeth when it has some, else its quantity: as it is priced.
std::optional<ClaimLineFacts> claimLineFacts(db::Database &db, int lineId)
{
    QStringList columns;
    for (const QString &column : chart::toothColumns())
        columns << db::quoteIdentifier(column);
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT DummyIndex, TreatmentCode, qty, FreeBees, graphicidx, %1 FROM Treatment WHERE id = ?")
            .arg(columns.join(QStringLiteral(", "))),
        {lineId});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    QStringList teeth;
    for (const QString &column : chart::toothColumns())
        teeth << row.text(column);
    const QString code = row.text(u"TreatmentCode");
    const int teethCount = chart::countTeeth(teeth, code).teeth;
    // For example, a line on three teeth counts 3 units whatever its qty, while one with no teeth
    // and qty 0 counts 1.
    return ClaimLineFacts{row.int32(u"DummyIndex"), code, teethCount > 0 ? teethCount : std::max(row.int32(u"qty"), 1),
                          row.flag(u"FreeBees"), row.int32(u"graphicidx")};
}

// A free item stores a patient charge of zero but keeps its full patient charge; the dentist fee
// is stored in full either way.
void writeMoney(db::Database &db, const QString &table, int id, const Amounts &full, bool freeItem)
{
    db.exec(QStringLiteral("UPDATE %1 SET `Dentist Fee` = ?, `Patient Charges` = ?, `Full Dentist Fee` = ?, "
                           "`Full Patient Charges` = ? WHERE id = ?")
                .arg(table),
            {full.dentist, freeItem ? Money() : full.patient, full.dentist, full.patient, id});
}

} // namespace

ManualFeeResult enterManualFee(const practice::Services &services, const ManualFeeEntry &entry)
{
    db::Database &db = services.db;
    const std::optional<Money> dentist = typedAmount(entry.dentistFee);
    const std::optional<Money> patient = typedAmount(entry.patientCharge);
    if (!dentist || !patient) {
        services.prompter.inform(QStringLiteral("Please check Fees or Charges entry"));
        return ManualFeeResult::BadEntry;
    }
    const std::optional<ClaimLineFacts> line = claimLineFacts(db, entry.lineId);
    if (!line)
        return ManualFeeResult::NoSuchItem;
    // Only a line of more than one unit raises the question, and it is asked before the
    // transaction opens.
    const bool package = line->units > 1 && services.prompter.askYesNo(QStringLiteral("Is this a Package Price"));
    const Amounts typed{*dentist, *patient};

    db::Transaction transaction(db);
    writeMoney(db, QStringLiteral("Treatment"), entry.lineId,
               package ? typed : Amounts{typed.dentist * line->units, typed.patient * line->units}, line->freeItem);
    const db::ResultSet items = db.query(
        QStringLiteral("SELECT id, qty FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = ? AND %1 "
                       "AND COALESCE(graphicidx, 0) = ? ORDER BY id")
            .arg(FreeFilter),
        {line->course, line->code, line->freeItem ? 1 : 0, line->graphic});
    bool first = true;
    for (const db::Row item : items) {
        const int units = std::max(item.int32(u"qty"), 1);
        // A package puts the whole typed amount on the first matching row by id and zeros on the
        // rest; otherwise each row's amount is multiplied by its own qty, at least 1.
        const Amounts amounts = package ? (first ? typed : Amounts{})
                                        : Amounts{typed.dentist * units, typed.patient * units};
        writeMoney(db, QStringLiteral("TreatmentNew"), item.int32(u"id"), amounts, line->freeItem);
        first = false;
    }
    // Only per-unit amounts go to the fee scale, so a package price never does.
    if (entry.writeToFeeScale && !package)
        chart::setFee(db, line->code, typed.dentist, typed.patient);
    transaction.commit();
    return ManualFeeResult::Saved;
}

} // namespace kest::claims
