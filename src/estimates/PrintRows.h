#pragma once

#include "estimates/ItemStates.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kest::practice { struct Services; }

// The course's rows of the print tables, rebuilt at every print:
//   tblcourseestimatesprint2  one row per code (or per planned item), before layout;
//   tblCourseEstimatesPrint   the print-out's rows in `ct2` order.
// Both are keyed by the course and rebuilt and read back in one transaction,
// so two workstations printing at once never mix rows.
namespace kest::estimates {

// Which items go on the print-out.
enum class ItemSource {
    Course,         // the course screen: every ordinary item, one row per code
    PlannedItems    // the estimate screen: the planned items, one row each
};

enum class Layout { Nhs, NhsAndPrivate, Private, CarePlan };

// `Type` of the print rows that are not items.
inline const QString NhsHeadingRow = QStringLiteral("NHS");
inline const QString PrivateHeadingRow = QStringLiteral("Private");
inline const QString NhsSubTotalRow = QStringLiteral("Sub1");
inline const QString PrivateSubTotalRow = QStringLiteral("Sub2");
inline const QString NhsSpaceRow = QStringLiteral("SPACE1");
inline const QString PrivateSpaceRow = QStringLiteral("SPACE2");

struct PrintRow {
    QString kind;           // `Type`: "0", "1" or one of the row kinds above
    QString number;         // `ct`: the item's number on the print-out
    int order = 0;          // `ct2`
    QString code;
    QString description;    // `ShortCode`, with the quantity in brackets for items counted by quantity
    QString teeth;          // "UR6, URA"
    Money dentistFee;
    Money patientCharge;
    int quantity = 0;
    QString feeText;        // `DenFees`
    QString chargeText;     // `PatChg`

    bool isItem() const { return kind == NhsItemType || kind == PrivateItemType; }
};

struct PrintRows {
    std::vector<PrintRow> rows;    // in `ct2` order
    CourseTotals totals;
};

// The layout a course prints with: a private course prints as a care plan when
// the patient's contract names one, else as private; an NHS course with
// private items as NHS and private, else as NHS.
Layout layoutOf(db::Database &db, int course, bool privateCourse);

// The teeth of the items, one per tooth: "16" -> "UR6", "54" -> "URD" (A to E
// for deciduous positions 1 to 5), in the order given; entries that are not a
// tooth number are left out.
QString teethList(const QStringList &toothNumbers);

// Rebuilds both print tables for the course and answers the print-out's rows.
// The clinical data set (9320 to 9325) never prints. Totals: from the course
// screen the course's charges after the NHS rules (bands, exemption, cap);
// from the estimate screen the planned NHS items' highest fee and charge and
// the private items' sums.
PrintRows rebuildPrintRows(const practice::Services &services, int course, ItemSource source, Layout layout);

} // namespace kest::estimates
