#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The clinical data set of a course: its data items (ClinicalDataCodes.h) kept
// as zero-fee NHS items on both item tables, `Type` "0", with the caption as
// `Short Msg` and `Code Description`, a teeth count of 1 (so that the tidying
// of items never takes them for empty rows), the position of a per-position
// item in `Tooth` and a sextant's score in `AddTst`. Every change below writes
// both tables in one transaction.
namespace kest::claims {

struct ClinicalDataItem {
    int id = 0;
    QString code;
    QString position;  // the quadrant, sextant or entry of a per-position item
    int quantity = 0;
    QString value;     // the score of a sextant
};

// The course's data items on TreatmentNew, in id order.
std::vector<ClinicalDataItem> clinicalDataItems(db::Database &db, int course);

// The course as its data items need it.
struct CourseForData {
    int course = 0;
    int form = 0;
    int patient = 0;
    QDate created;      // the course's `DateCreated`
    QDate acceptance;   // the claim form's `Acceptance Date`
    QDate dateOfBirth;  // the claim form's `PDOB`
};
// nullopt when the course does not exist.
std::optional<CourseForData> courseForData(db::Database &db, int course);

struct DataItemWrite {
    QString code;
    int quantity = 1;
    QString position;
    QString value;
};
// Replaces the course's items of the code (of the position, for a
// per-position item) on both tables with one item. A code that is not a data
// item of this program (a practice's own map may name one) is captioned with
// its fee-scale short code.
// `today` is the item's `DateCreated`.
void putDataItem(db::Database &db, const QDate &today, const CourseForData &course, const DataItemWrite &item);
// Removes the course's items of the code from both tables; only those of the
// position when one is given.
void removeDataItem(db::Database &db, int course, const QString &code, const QString &position = {});

// ---- Entry by hand (the clinical data screen) -------------------------------
// Each write needs the claim form's acceptance date: without it the user is
// told "Please check Acceptance date" and nothing is written (false).

// A tick entry: the item is written (quantity 1) or removed.
bool setTickEntry(const practice::Services &services, int course, const QString &code, bool ticked);
// A count entry: the count becomes the item's quantity.
bool setCountEntry(const practice::Services &services, int course, const QString &code, int count);
// A quadrant or plaque entry ticked or cleared.
bool setPositionTick(const practice::Services &services, int course, const QString &code, const QString &position,
                     bool ticked);
// A sextant's score ("0" to "4", "6", "*"); an empty score removes the
// sextant's item. Any other text throws std::invalid_argument.
bool setBpeScore(const practice::Services &services, int course, const QString &sextant, const QString &score);
// Delete pressed in an entry: the course's items of the code go from both tables.
void deleteEntry(db::Database &db, int course, const QString &code);

} // namespace kest::claims
