/*
 * Prices one treatment item from a code's fee row and its unit fee for the count. The full fee and
 * charge are the unit amounts times the count. Either the row's maxima are given flat, when the
 * count is past an open ">" band, or each amount is capped at its maximum. A free item's charge is
 * then zeroed. priceItem needs a CodeFees read beforehand and gets the unit fee through unitFeeOf.
 */
#include "chart/ItemPricing.h"

namespace kest::chart {

namespace {

// An open band ">NN" on the code's own row is a quantity threshold when the
// row carries a maximum to give: above NN the item costs the maxima flat.
bool aboveQuantityThreshold(const FeeRow &codeRow, int count)
{
    const ScaleCode &scale = codeRow.scaleCode;
    // A maximum on either side is enough to make an open band act as a threshold.
    const bool hasMaximum = codeRow.dentistMax > Money() || codeRow.patientMax > Money();
    // at(2) is in range because OpenBand is only given to text of at least three characters with
    // '>' or '<' there; this keeps the '>' bands only, so "CB>03" with a count of 4 qualifies.
    return hasMaximum && scale.form() == ScaleCode::Form::OpenBand && scale.text().at(2) == QLatin1Char('>')
        && scale.appliesToCount(count);
}

Money capped(Money amount, Money maximum, Money floor)
{
    // A maximum at or below its floor leaves the amount uncapped: a maximum of 8.00 against 10.00
    // gives 8.00, while a dentist maximum of 5.00 (not above 6.55) leaves 10.00.
    return maximum > floor && amount > maximum ? maximum : amount;
}

} // namespace

ItemPrice priceOf(const FeeRow &codeRow, const UnitFee &unit, int count, bool freeItem)
{
    ItemPrice price;
    price.fullDentistFee = unit.dentist * count;
    price.fullPatientCharges = unit.patient * count;
    if (aboveQuantityThreshold(codeRow, count)) {
        price.dentistFee = codeRow.dentistMax;
        price.patientCharges = codeRow.patientMax;
    } else {
        price.dentistFee = capped(price.fullDentistFee, codeRow.dentistMax, DentistCapFloor);
        price.patientCharges = capped(price.fullPatientCharges, codeRow.patientMax, PatientCapFloor);
    }
    // Zeroed after either path so a free item pays nothing even at the flat maxima;
    // fullPatientCharges keeps the amount before this.
    if (freeItem)
        price.patientCharges = Money();
    return price;
}

CodeFees CodeFees::read(db::Database &db, const QString &code)
{
    return {feeRowsOf(db, code)};
}

QString newItemShortMessage(const CodeFees &fees, const QString &type)
{
    constexpr Money UrgentTreatmentFee = Money::fromUnits(12000); // 1.2
    const FeeRow *own = fees.own();
    if (own && type == QLatin1String("0") && own->dentistFee == UrgentTreatmentFee)
        return QStringLiteral("Urgent Treatment");
    return fees.shortCode();
}

ItemPrice priceItem(db::Database &db, const CodeFees &fees, int count, bool freeItem)
{
    const FeeRow *own = fees.own();
    if (!own)
        return {};
    // With no unit fee the full amounts are zero, yet the flat maxima can still apply when the
    // count passes the row's open band.
    return priceOf(*own, unitFeeOf(db, fees.rows, count).value_or(UnitFee{}), count, freeItem);
}

} // namespace kest::chart
