/*
 * Works out a patient's age from the claim form's birth date and ticks the form's age boxes from
 * it.
 */
#include "claims/AgeChecks.h"

#include "claims/ClaimForm.h"
#include "practice/Regions.h"

namespace kest::claims {

namespace {
const QString BirthDate = QStringLiteral("PDOB");
}

int ageInYears(const QDate &born, const QDate &on, const QDate &today)
{
    const QDate reference = on.isValid() ? on : today;
    // Example: born 10 June 2000, reference 9 June 2018 gives 18, then 17 because the birthday has
    // not come yet; on 10 June it stays 18.
    int age = reference.year() - born.year();
    if (reference.month() < born.month() || (reference.month() == born.month() && reference.day() < born.day()))
        --age;
    return age;
}

void under18Check(ClaimForm &form, const QDate &today)
{
    const QDate born = form.date(BirthDate);
    if (born.isValid())
        form.setTicked(QStringLiteral("Patient under18"), ageInYears(born, today, today) < 18);
}

void under25Over60Check(ClaimForm &form, const QDate &today)
{
    const QDate born = form.date(BirthDate);
    if (!born.isValid())
        return;
    const int age = ageInYears(born, today, today);
    // Ages 19 to 24 or 61 and over tick the box; 18, or 25 to 60, clear it.
    form.setTicked(QStringLiteral("Part NHS"), (age >= 19 && age <= 24) || age >= 61);
}

void runPatientAgeChecks(ClaimForm &form, int region, const QDate &today)
{
    under18Check(form, today);
    if (region == practice::region::Wales)
        under25Over60Check(form, today);
}

} // namespace kest::claims
