/*
 * Test helpers for charge calculations. money() turns a decimal literal into Money. ChargesFixture
 * adds rows to the FeeScales table of the claims fixture's database. item, nhsItem and privateItem
 * build single-quantity treatment items whose current and full prices are equal. Tests add the fee
 * rows they need first, then pass the built items to the charge functions.
 */
#pragma once

#include "ClaimsFixture.h"
#include "claims/Charges.h"

namespace kest::test {

inline Money money(const char *text)
{
    // The optional result of parse is dereferenced without a check, so the text must be an amount
    // that parses, such as "55.5".
    return *Money::parse(QString::fromLatin1(text));
}

// A claims practice with fee-scale rows added by the test to the standing list.
struct ChargesFixture : ClaimsFixture {
    // Type defaults to "0", the type nhsItem gives; privateItem uses "1". PatientMax defaults to
    // an empty Money.
    void addFee(const QString &code, Money dentistFee, Money patientCharge, const QString &scaleCode,
                const QString &type = QStringLiteral("0"), Money patientMax = {})
    {
        // Column names containing spaces are quoted with backticks. The bound values follow the
        // column list position by position.
        db().exec(u"INSERT INTO FeeScales (Code, `Dentist Fee`, `patient Charges`, ScaleCode, PatientMax, Type) "
                  u"VALUES (?, ?, ?, ?, ?, ?)",
                  {code, dentistFee, patientCharge, scaleCode, patientMax, type});
    }

    // The three band rows: band 1 at 1/20.00, band 2 at 3/65.00, band 3 at 12/200.00.
    void addBandRows()
    {
        // The three rows share code 9150 and differ only in ScaleCode and price.
        addFee(QStringLiteral("9150"), money("1"), money("20"), QStringLiteral("NHS+B+1+9150"));
        addFee(QStringLiteral("9150"), money("3"), money("65"), QStringLiteral("NHS+B+2+9150"));
        addFee(QStringLiteral("9150"), money("12"), money("200"), QStringLiteral("NHS+B+3+9150"));
    }

    // "PatMax": the course maximum 200.00, prior approval from 600.00.
    void addPatMax() { addFee(QStringLiteral("PatMax"), {}, money("200"), QStringLiteral("0"), QStringLiteral("0"), money("600")); }
};

inline chart::TreatmentItem item(const QString &type, const QString &code, Money dentistFee, Money patientCharge)
{
    chart::TreatmentItem item;
    item.code = code;
    item.type = type;
    item.quantity = 1;
    // Setting each fee and its full counterpart to the same value means unbanded totals equal
    // their full totals.
    item.dentistFee = item.fullDentistFee = dentistFee;
    item.patientCharges = item.fullPatientCharges = patientCharge;
    return item;
}

inline chart::TreatmentItem nhsItem(const QString &code, Money dentistFee, Money patientCharge)
{
    return item(QStringLiteral("0"), code, dentistFee, patientCharge);
}

inline chart::TreatmentItem privateItem(const QString &code, Money dentistFee, Money patientCharge)
{
    return item(QStringLiteral("1"), code, dentistFee, patientCharge);
}

} // namespace kest::test
