/*
 * Works out a claim's coded columns from its boxes, each read through the ClaimBoxes callback by
 * column name. The place codes test a fixed list of columns and give one place per column. The
 * remission code runs the exemption table in order, then applies three overriding tests, each
 * later match replacing the code so far. The declaration code depends only on that remission code
 * and the evidence box.
 */
#include "transmission/ClaimBuildCodes.h"

#include "core/NumberText.h"

#include <QStringList>
#include <array>

namespace kest::transmission {

namespace {

// A box counts as ticked only when its trimmed text is exactly this capital letter; a lower-case x
// does not count.
const QString Ticked = QStringLiteral("X");
const QString PartialRemission = QStringLiteral("Partial remission AG3");
const QString Evidence = QStringLiteral("RemissionEvidence");
const QString PartNhs = QStringLiteral("Part NHS");
const QString UnderEighteen = QStringLiteral("Patient under18");

// Days from birth to the 65th birthday, at the least.
constexpr qint64 PensionAgeDays = 23725;

struct ExemptionCode {
    const char *column;
    int withoutEvidence;
    int withEvidence;
};

// In the order they are tested: a later ticked box replaces an earlier one's code.
constexpr std::array<ExemptionCode, 12> Exemptions{{
    {"Aged 18FT Education", 1, 2},
    {"Expectant mother", 3, 4},
    {"Nursing mother", 5, 6},
    {"Full remission AG2", 13, 14},
    {"Partial remission AG3", 15, 16},
    {"IncomeSupport", 17, 18},
    {"WFamilyTaxCredit", 31, 32},
    {"DPersonTaxCredit", 23, 24},
    {"JobSeekerAllowance", 25, 26},
    {"PensionCredit", 33, 34},
    {"IncomeEmpSupport", 83, 84},
    {"universalcredit", 39, 38},
}};
constexpr int AgedWoman = 71;
constexpr int AgedMan = 72;
constexpr int PartNhsWithoutEvidence = 37;
constexpr int PartNhsWithEvidence = 36;
constexpr int UnderEighteenCode = 28;

// Partial remission holds a tick or the most the patient pays.
bool isTicked(const ClaimBoxes &boxes, const QString &column)
{
    // Partial remission also counts as ticked when its text starts with a number above zero; a
    // text of 0 counts only if it is the tick itself.
    const QString text = boxes(column).trimmed();
    return text == Ticked || (column == PartialRemission && leadingNumber(text) > 0);
}

bool evidenceSeen(const ClaimBoxes &boxes)
{
    return boxes(Evidence).trimmed() == Ticked;
}

QString placesOf(const ClaimBoxes &boxes, const QStringList &columns)
{
    // One place per column, in the order given, holding "1" or nothing, so there is always one
    // colon fewer than columns.
    QStringList places;
    for (const QString &column : columns)
        places << (isTicked(boxes, column) ? QStringLiteral("1") : QString());
    return places.join(u':');
}

} // namespace

QString claimTypeCode(const ClaimBoxes &boxes)
{
    // With Re-Registration and Part NHS ticked, the places are empty, 1, empty, empty, empty, 1,
    // giving ":1::::1".
    return placesOf(boxes, {QStringLiteral("Initial Registration"), QStringLiteral("Re-Registration"),
                            QStringLiteral("Other Dentist care"), QStringLiteral("Occasional Treatment"),
                            QStringLiteral("Referral Treatment"), PartNhs});
}

QString treatmentArrangementCode(const ClaimBoxes &boxes)
{
    return placesOf(boxes, {QStringLiteral("TContCareAt18"), QStringLiteral("Trauma"),
                            QStringLiteral("OrthoStudycasts"), QStringLiteral("Item41B")});
}

int remissionCode(const ClaimBoxes &boxes, const RemissionFacts &facts)
{
    const bool evidence = evidenceSeen(boxes);
    int code = 0;
    // Each ticked exemption overwrites the code: with Expectant mother and IncomeSupport ticked
    // and no evidence, the code goes 3, then 17, and ends as 17.
    for (const ExemptionCode &exemption : Exemptions)
        if (isTicked(boxes, QString::fromLatin1(exemption.column)))
            code = evidence ? exemption.withEvidence : exemption.withoutEvidence;
    // Only the first letter counts, upper-cased, so "f" counts as F; an empty sex gives a null
    // character and never takes the age code.
    const QChar sex = facts.sex.isEmpty() ? QChar() : facts.sex.at(0).toUpper();
    if (facts.regDate.isValid() && facts.dateOfBirth.isValid()
        && facts.dateOfBirth.daysTo(facts.regDate) >= PensionAgeDays && (sex == u'F' || sex == u'M'))
        code = sex == u'F' ? AgedWoman : AgedMan;
    // Part NHS replaces the age code, and under eighteen comes last, so 28 beats every other code.
    if (isTicked(boxes, PartNhs))
        code = evidence ? PartNhsWithEvidence : PartNhsWithoutEvidence;
    if (isTicked(boxes, UnderEighteen))
        code = UnderEighteenCode;
    return code;
}

int declarationCode(const ClaimBoxes &boxes, int remission)
{
    // A nonzero code, including the under-eighteen one, gives 1 or 2 by the evidence box alone.
    if (remission == 0)
        return 0;
    return evidenceSeen(boxes) ? 2 : 1;
}

} // namespace kest::transmission
