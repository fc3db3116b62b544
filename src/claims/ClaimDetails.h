#pragma once

#include "chart/TreatmentItems.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }
namespace kest::practice { struct Services; }

// The claim details of a course (the form's part 7): the part 7A codes shown
// as boxes, the course's items in three lists with their teeth, the course's
// referral and assessment dates, and what saving the details runs. Items are
// changed only through the item routines (chart/TreatmentItems.h).
namespace kest::claims {

enum class DetailBoxKind {
    Tick,     // the code is on the course or not
    Quantity, // a number from 1 to `largest`
    Level     // one of the levels 1 to `largest`, shown "01", "02", ...
};

struct DetailBox {
    QString code;
    QString caption;
    DetailBoxKind kind = DetailBoxKind::Tick;
    int largest = 1;
};

// The part 7A codes the screen shows as boxes, in screen order.
const std::vector<DetailBox> &claimDetailBoxes();
const DetailBox *findDetailBox(const QString &code);
// "01" for level 1 of a level box.
QString levelText(int level);

// The quantity of the course's ordinary items of each box code; codes the
// course lacks are left out.
std::map<QString, int> detailBoxValues(db::Database &db, int course);

// A box changed: 0 removes every item of the code from the course; another
// value is the quantity of the code's ordinary item, which is added when
// missing (a tick adds one without telling "No Quantity required"). The band
// item (9150) carries the fee and charge of the band chosen. False when the
// item routines refused (the user has been told why).
bool setDetailBox(const practice::Services &services, int course, const QString &code, int value);

// Leaving the aesthetic component (9015) or the IOTN (9165) without a value
// tells the user one is needed; other codes tell nothing.
void warnWhenLeftEmpty(platform::Prompter &prompter, const QString &code);

// ---- The item lists ------------------------------------------------------------

enum class DetailSection {
    Part7A,    // NHS treatment: ordinary items of the NHS list
    Part7B,    // private treatment of the course: ordinary items of the private list
    ChargeFree // items given free
};
// The course's claim lines (`Treatment`) of the section, in id order; the
// clinical data set is not listed.
std::vector<chart::TreatmentItem> sectionItems(db::Database &db, int course, DetailSection section);

// The tooth number an item on a chart position is stored under for this
// course's patient (deciduous for positions 1 to 5 of a patient under 18).
QString toothNumberForCourse(db::Database &db, int course, const QString &designation);

// Adds a typed code on each chosen tooth ("UR6"), or once without a tooth
// when none is chosen; free items for the charge-free list. Stops at the
// first tooth the item routines refuse, or after the first when the code
// takes no tooth.
chart::AddResult addCodeOnTeeth(const practice::Services &services, int course, const QString &code,
                                const QStringList &designations, bool freeItem);
// Takes the chosen teeth off a claim line's code; teeth it does not hold are
// passed over. Answers the items removed.
int removeTeethFromItem(const practice::Services &services, int course, const chart::TreatmentItem &line,
                        const QStringList &designations);

// ---- Referral and assessment dates of the course --------------------------------

enum class CourseDateKind { Referral, Assessment };
QDate courseDate(db::Database &db, int course, CourseDateKind kind);
void setCourseDate(db::Database &db, int course, CourseDateKind kind, const QDate &date);
// "No Date present" when there is none; otherwise asks "Are you sure you wish
// to delete Date" and clears it on Yes. True when it was cleared.
bool deleteCourseDate(const practice::Services &services, int course, CourseDateKind kind);

// ---- Opening and saving -------------------------------------------------------------

// What the screen does on opening a course: the chart index has its seeded
// rows, and the connection prices from the course's fee year.
void prepareClaimDetails(const practice::Services &services, int course);
// Saving the details: the course is tidied and its clinical data set derived,
// in one transaction.
void saveClaimDetails(const practice::Services &services, int course);

} // namespace kest::claims
