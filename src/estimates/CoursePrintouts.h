#pragma once

#include "estimates/PrintRows.h"
#include "practice/PrintDocument.h"

#include <QDate>
#include <optional>

namespace kest::practice { struct Services; }

// Estimates before a course and invoices after it, printed through the print
// facility, or the practice's own document when its workstation flag is set.
namespace kest::estimates {

enum class Printout { Estimate, Invoice };

// The answer to "show patient charges per item?".
enum class ChargesShown {
    PerItem,            // Yes
    TotalsOnly,         // No
    PerItemPaidInFull   // Cancel: on an invoice the amount received is the total
};

inline const QString ChargesQuestion =
    QStringLiteral("Do you wish to show patient charges per item on the printout?\r\n"
                   "Private only CANCEL if you wish Received Amount = Total Amount on printout");
inline const QString NothingToPrint = QStringLiteral("Nothing to Print");
inline const QString InvoiceTitle = QStringLiteral("DENTAL INVOICE ");

struct PrintChoice {
    int course = 0;
    Printout printout = Printout::Estimate;
    ItemSource source = ItemSource::Course;
    bool privateCourse = false;  // the course screen's course kind
    Money carePlan;              // the course screen's care-plan amount
};

// "Printing Course Estimate" or "Printing Course Invoice".
QString statusCaption(Printout printout);

// The letter and its items as the print facility lays them out.
practice::PrintDocument estimateDocument(const practice::Services &services, int course, Layout layout,
                                         const PrintRows &rows, ChargesShown shown);
practice::PrintDocument invoiceDocument(const practice::Services &services, int course, Layout layout,
                                        const PrintRows &rows, ChargesShown shown, qint64 invoiceNo,
                                        Money carePlan);

// The whole print command: "Nothing to Print" for an estimate without planned
// items (from the estimate screen), the charges question, the print tables
// rebuilt, then the practice's own document opened when the workstation's
// flag for this print-out is 1 (nullopt), else the built-in document. An
// invoice takes the next invoice number.
std::optional<practice::PrintDocument> coursePrintout(const practice::Services &services, const PrintChoice &choice);

} // namespace kest::estimates
