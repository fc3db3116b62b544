#pragma once

#include <QDate>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The clinical data set worked out from what the course holds. Nothing is
// derived in region 4. Each routine runs in one transaction: a failure leaves
// the data set as it was and the db::DbError goes to the caller.
namespace kest::claims {

// From the course's items, when the practice item `isAutoClinicalUpdate` is 1
// (a missing item is added with 1):
//  1. dentures by arch: a course with acrylic dentures (2731, 2732, 2733)
//     has its 9309 and 9310 items replaced by one 9309 when one is on the
//     upper arch and one 9310 when one is on the lower; metal dentures (2741,
//     2742, 2743) likewise 9311 and 9312. Denture items without a tooth say
//     nothing about the arch and change nothing;
//  2. every data item the practice's tblclinicalcodemap maps the course's
//     codes to: a tick item (MapCatCode "A") is added when missing; a count
//     is the sum of the mapped codes' quantities (`Cat Code` "B") or teeth
//     counts (otherwise) and, when above 0, replaces the item;
//  3. later duplicates of the course's codes beginning with "9" are removed,
//     keeping the first row of each code (of each position for 9408, 9504
//     and 9505, and of ordinary and free rows apart).
void updateClinicalData(const practice::Services &services, int course);

// Decayed, missing and filled teeth, when `isAutoClinicalUpdate` is 1 (a
// practice that derives nothing keeps its data set as entered), from the
// chart of the patient's claim form (ChartTreatment with the codes
// tblclinicalcodemap maps to fillings "9306" and extractions "9307"), for
// forms accepted from 1 April 2016; the items 9320 to 9325 of an earlier or
// undated form are removed.
//   decayed  teeth with a filling charted on this course;
//   missing  teeth with an extraction charted on any course of the form;
//   filled   teeth with a filling completed on any course of the form that
//            are not missing.
// A tooth is deciduous when its item's tooth number is one (51 to 85). Filled
// teeth count as permanent from the age of 12 and as deciduous under 7 (on
// the acceptance date); otherwise, and when the age is unknown, by tooth. All
// six counts are written, deciduous first for a patient under 7.
void updateDmf(const practice::Services &services, int course);

// What saving the claim details or the chart derives: updateClinicalData then
// updateDmf, in one transaction.
void deriveClinicalData(const practice::Services &services, int course);

// The same for every NHS course of the practice (those not saved as private
// courses, which carry no NHS data set), each in its own transaction, the
// items dated `today` (the demo practice is loaded with its data sets).
void deriveClinicalDataOfNhsCourses(db::Database &db, const QDate &today);

} // namespace kest::claims
