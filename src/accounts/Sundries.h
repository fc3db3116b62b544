#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

// Sundry sales: products sold to a patient (`tblsundryhdr` a sale,
// `tblSundry_det` its lines). The account shows every sale at once: each
// change to a sale's lines or package price posts the difference between
// what the sale now charges and what its postings already charge, so the
// sale's postings always add up to it.
namespace kest::accounts {

inline const QString SundryTitle = QStringLiteral("Sundry Sales");
// The product group of the practice's sundries.
inline constexpr int SundryProductGroup = 100100;

struct Product {
    int id = 0;
    QString code;        // `Product Name`
    QString name;        // `English Name`
    Money unitPrice;
};
std::vector<Product> sundryProducts(db::Database &db);

struct SundrySale {
    int id = 0;
    int patient = 0;
    int course = 0;
    int posting = 0;     // the sale's first posting
    QString description;
    Money total;         // the sum of its lines
    Money packageTotal;  // the price of the sale as a package
    QDate date;
    QString costPool;
    bool package = false;
    int dentist = 0;

    Money charge() const { return package ? packageTotal : total; }
};

// How a sale is looked for; the newest sale that matches.
enum class SaleKey { Patient, Course, Posting, Sale };
std::optional<SundrySale> findSale(db::Database &db, SaleKey key, int value);

struct NewSale {
    int patient = 0;
    int course = 0;      // 0: not with a course
    int dentist = 0;
    QDate date;
};
SundrySale startSale(db::Database &db, const NewSale &sale);

struct SundryLine {
    int id = 0;
    int sale = 0;
    int course = 0;
    int patient = 0;
    QString code;
    QString description;
    int quantity = 0;
    Money price;         // what the line charges: quantity x unit price less the discount
    Money discount;
    QDate date;
    QString notes;
};

struct LineEntry {
    Product product;
    int quantity = 1;
    Money discount;
    QString notes;
};

// Adds a line to the sale and posts the change. Refused with a message (and
// nothing written) for a quantity below 1 or a discount below 0 or above the
// line's price. The new line's id.
std::optional<int> addSundryLine(db::Database &db, platform::Prompter &prompter, const SundrySale &sale,
                                 const LineEntry &entry, const QDateTime &now);

// "Delete All items": after "Are you sure?", removes the sale's lines and
// posts the change. False when the user says No.
bool deleteAllSundryLines(db::Database &db, platform::Prompter &prompter, const SundrySale &sale, const QDate &today);

// Sells the sale as a package at its own price, or no longer; posts the change.
void setPackage(db::Database &db, const SundrySale &sale, bool package, Money packageTotal, const QDate &today);

// getTotal: the price of a sale's lines; getTotal2: of all the patient's lines.
Money saleTotal(db::Database &db, int sale);
Money patientSundryTotal(db::Database &db, int patient);

// The lines of a sale (the sale on show), of a course ("Show Course Treatment
// Sundries Purchased") and of a patient ("Show Sundry Purchase History"),
// oldest first.
std::vector<SundryLine> saleLines(db::Database &db, int sale);
std::vector<SundryLine> courseLines(db::Database &db, int course);
std::vector<SundryLine> patientLines(db::Database &db, int patient);

// What the sales made with the course charge (their lines, or their package prices).
Money courseSundryCharge(db::Database &db, int course);

// What the sale's postings charge now (positive).
Money postedCharge(db::Database &db, const SundrySale &sale);

} // namespace kest::accounts
