#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }

namespace kest::practice {

// The practice store: items of tblGlobalSysConfig shared by every workstation.
// Readers give the default (0 or empty) for a missing row, a null value or an error.
qint64 getGlobalNumber(db::Database &db, const QString &item);
QString getGlobalText(db::Database &db, const QString &item);
bool globalItemExists(db::Database &db, const QString &item);

struct GlobalListEntry {
    QString text;
    qint64 number = 0;
};
// The rows of a list item (tiprevis, sqind, usofeng, PlanDiscount) in NumberValue order.
std::vector<GlobalListEntry> getGlobalList(db::Database &db, const QString &item);

// Adds the item with this text (NULL when empty) and number when the practice
// has no row of it; answers its number.
qint64 ensureGlobalItem(db::Database &db, const QString &item, const QString &text, qint64 number = 0);
// Makes the item one row holding this text and number, whatever rows it had.
void setGlobalText(db::Database &db, const QString &item, const QString &text, qint64 number = 0);

// The version of the fees installed, which the online check compares.
inline const QString FeesVersionItem = QStringLiteral("theFeesVersion");
void setFeesVersion(db::Database &db, const QString &version);

// Items that are added with their defaults when missing.
enum class EnsuredItem { ReceiptBasic, ClinicalNotesRtf, AutoClinicalUpdate, ClinicSaveAndExit, ClaimNods,
                         InsuranceFlag, CurrencySymbol };
// Adds the item when missing and answers its number (its text for CurrencySymbol: see ensureCurrencySymbol).
qint64 ensureGlobalItem(db::Database &db, EnsuredItem item);
// "£" unless the practice has set another symbol; the row is added when missing.
QString ensureCurrencySymbol(db::Database &db);

// Hands out the next number of a practice counter, atomically: no number is
// ever given twice, whatever the number of workstations. PatNo, ClaimNo and the
// other counters give the value before the increment, CourseTreatmentInvoiceNo
// the value after it. A missing row gives 0 and writes nothing.
qint64 nextGlobalCounter(db::Database &db, const QString &item);
// Reserves count consecutive numbers at once (bulk loads); answers the first
// (the value before the increment). nullopt when the row is missing.
std::optional<qint64> reserveGlobalCounterBlock(db::Database &db, const QString &item, qint64 count);

} // namespace kest::practice
