#pragma once

#include <QDate>
#include <QString>
#include <functional>

// The coded columns a build works out for each claim of its list from the
// claim's ticked boxes ("X").
namespace kest::transmission {

// A claim's box by its column name: its text ("X" when ticked).
using ClaimBoxes = std::function<QString(const QString &column)>;

// Six places joined by ":" for the claim types, "1" where ticked: "1:::::"
// for an initial registration alone.
QString claimTypeCode(const ClaimBoxes &boxes);
// Four places for continuing care at 18, trauma, study casts and item 41B.
QString treatmentArrangementCode(const ClaimBoxes &boxes);

struct RemissionFacts {
    QDate regDate;
    QDate dateOfBirth;
    QString sex;          // "F" or "M" (the first letter is what counts)
};
// The exemption or remission code: each ticked exemption in turn replaces
// it, with its code for evidence seen when `RemissionEvidence` is "X"; then
// the age of 65 at acceptance, `Part NHS` and `Patient under18`.
int remissionCode(const ClaimBoxes &boxes, const RemissionFacts &facts);
// What the patient declares: 0 pays, 1 exempt or remitted without evidence
// seen, 2 exempt or remitted with evidence seen.
int declarationCode(const ClaimBoxes &boxes, int remission);

} // namespace kest::transmission
