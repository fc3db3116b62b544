#pragma once

#include <QDate>

namespace kest::claims {

class ClaimForm;

// Whole years from the birth date to the reference date: one less when the
// reference date falls before the birthday in its year. An empty reference
// date means today.
int ageInYears(const QDate &born, const QDate &on, const QDate &today);

// Ticks `Patient under18` for a patient under 18 today, clears it otherwise.
void under18Check(ClaimForm &form, const QDate &today);
// Ticks `Part NHS` for a patient aged 19 to 24 or 61 and over today, clears it otherwise.
void under25Over60Check(ClaimForm &form, const QDate &today);
// What the patient details screen runs on closing: the under-18 check, and in
// region 6 the under-25/over-60 check. A form without a birth date is left as it is.
void runPatientAgeChecks(ClaimForm &form, int region, const QDate &today);

} // namespace kest::claims
