/*
 * Turns a claim form's exemption entries into one remission code and applies that code to the
 * form's patient charge. workOutRemissionCode walks the entry table in order, and each claimed
 * entry overwrites the code. The age rule, the Welsh examination and the under-18 tick then
 * override it in that sequence. setRemissionCode calls it and decides, from the partial amount or
 * the course's items, whether Patient Charges changes. It writes the code, both mother entries and
 * any new charge to the form's row in one UPDATE, then records those values on the ClaimForm as
 * stored.
 */
#include "claims/ChargesRemission.h"

#include "chart/TreatmentItems.h"
#include "claims/ClaimForm.h"

#include <QStringList>
#include <utility>
#include "db/Database.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"

namespace kest::claims {

namespace {

// The text of this entry may hold a money amount instead of a tick, so it is read both ways.
const QString PartialRemission = QStringLiteral("Partial remission AG3");
const QString RemissionCodeColumn = QStringLiteral("RemissionCode");
const QString PatientCharges = QStringLiteral("Patient Charges");
// These entries are unticked for a male patient, and setRemissionCode writes both back to the row
// every time, whether or not they changed.
const QStringList MotherEntries{QStringLiteral("Expectant mother"), QStringLiteral("Nursing mother")};

// The age is compared as a day count of 23,725 days, with no allowance for leap days.
constexpr qint64 AgeRuleDays = 65 * 365;
constexpr int Under18Code = 28;

bool entryClaimed(const ClaimForm &form, const QString &column)
{
    // A partial remission entry holding an amount such as "12.00" is not "X", but it still counts
    // as claimed.
    return form.isTicked(column) || (column == PartialRemission && partialRemissionAmount(form));
}

// Region 2: women 75, men 76 without evidence seen; 71 and 72 with it.
std::optional<int> ageRuleCode(const ClaimForm &form, bool evidenceSeen, const QDate &today)
{
    // The age runs to the acceptance date when the form has one, else to today; with an invalid
    // birth date no age code is given.
    const QDate born = form.date(QStringLiteral("PDOB"));
    const QDate accepted = form.date(QStringLiteral("Acceptance Date"));
    // For example, 23,724 days gives no code and 23,725 days qualifies.
    if (!born.isValid() || born.daysTo(accepted.isValid() ? accepted : today) < AgeRuleDays)
        return std::nullopt;
    // The sex is trimmed and upper-cased, so " f " matches; any other value gives no age code,
    // even for a patient old enough.
    const QString sex = form.text(QStringLiteral("PSex")).trimmed().toUpper();
    if (sex == u"F")
        return evidenceSeen ? 71 : 75;
    if (sex == u"M")
        return evidenceSeen ? 72 : 76;
    return std::nullopt;
}

bool courseRecordsCollectedCharge(db::Database &db, const ClaimForm &form)
{
    // A course of 0 or less means no course and so no collected charge; number() also gives 0 for
    // a null entry.
    const int course = int(form.number(QStringLiteral("CurrentTmntHdrIndex")));
    return course > 0 && chart::countOfCode(db, course, QStringLiteral("9162")) > 0;
}

} // namespace

const std::vector<RemissionEntry> &remissionEntries()
{
    // This function-local static is built on the first call and shared by every caller.
    static const std::vector<RemissionEntry> entries{
        {QStringLiteral("Aged 18FT Education"), 1, 2},
        {QStringLiteral("Expectant mother"), 3, 4},
        {QStringLiteral("Nursing mother"), 5, 6},
        {QStringLiteral("Full remission AG2"), 13, 14},
        {PartialRemission, 15, 16},
        {QStringLiteral("IncomeSupport"), 17, 18},
        {QStringLiteral("WFamilyTaxCredit"), 31, 32},
        {QStringLiteral("DPersonTaxCredit"), 35, 35},
        {QStringLiteral("JobSeekerAllowance"), 25, 26},
        {QStringLiteral("PensionCredit"), 33, 34},
        {QStringLiteral("IncomeEmpSupport"), 84, 83},
        {QStringLiteral("universalcredit"), 39, 38},
    };
    return entries;
}

bool isPartialRemissionCode(int code)
{
    return code == 15 || code == 16;
}

bool isWelshExaminationCode(int code)
{
    return code == 36 || code == 37;
}

int welshExaminationCode(bool evidenceSeen)
{
    return evidenceSeen ? 37 : 36;
}

std::optional<Money> partialRemissionAmount(const ClaimForm &form)
{
    const std::optional<Money> amount = Money::parse(form.text(PartialRemission).trimmed());
    // Text that Money::parse rejects gives no amount, and a negative amount is dropped as well;
    // zero is kept, so it limits the charge to nothing.
    if (!amount || *amount < Money())
        return std::nullopt;
    return amount;
}

void setPartialRemissionAmount(ClaimForm &form, std::optional<Money> amount)
{
    if (amount)
        form.setText(PartialRemission, amount->toPlain());
    else
        form.setTicked(PartialRemission, false);
}

bool limitsCharge(int code, std::optional<Money> partialAmount)
{
    return isPartialRemissionCode(code) && partialAmount.has_value();
}

Money chargeUnderRemission(int code, Money charge, std::optional<Money> partialAmount)
{
    // Code 0 means no remission, so the full charge stands.
    if (code == 0)
        return charge;
    if (limitsCharge(code, partialAmount))
        return std::min(charge, *partialAmount);
    return Money();
}

int workOutRemissionCode(ClaimForm &form, platform::Prompter &prompter, int region, const QDate &today)
{
    // This one flag picks withEvidence or withoutEvidence for every entry alike.
    const bool evidenceSeen = form.isTicked(QStringLiteral("RemissionEvidence"));
    const bool male = form.text(QStringLiteral("PSex")).trimmed().toUpper() == u"M";
    bool toldMale = false;
    int code = 0;
    for (const RemissionEntry &entry : remissionEntries()) {
        if (!entryClaimed(form, entry.column))
            continue;
        // The loop goes on after a male patient's mother entry, so later entries still set the
        // code.
        if (male && MotherEntries.contains(entry.column)) {
            form.setTicked(entry.column, false);
            // std::exchange returns the old flag, so the message appears only for the first such
            // entry.
            if (!std::exchange(toldMale, true))
                prompter.inform(QStringLiteral("Please note: this is a Male patient"));
            continue;
        }
        // For example, IncomeSupport and PensionCredit both ticked without evidence give 33,
        // because PensionCredit comes later.
        code = evidenceSeen ? entry.withEvidence : entry.withoutEvidence;
    }
    // Each rule below replaces whatever came before it, so a ticked Patient under18 overrides
    // everything.
    if (region == practice::region::AgeRemission) {
        if (const std::optional<int> aged = ageRuleCode(form, evidenceSeen, today))
            code = *aged;
    }
    // In Wales a ticked Part NHS replaces the code that came from the entries.
    if (region == practice::region::Wales && form.isTicked(QStringLiteral("Part NHS")))
        code = welshExaminationCode(evidenceSeen);
    if (form.isTicked(QStringLiteral("Patient under18")))
        code = Under18Code;
    return code;
}

RemissionOutcome setRemissionCode(const practice::Services &services, ClaimForm &form)
{
    RemissionOutcome outcome;
    outcome.code = workOutRemissionCode(form, services.prompter, services.session.region, services.clock.today());
    std::optional<Money> newCharge;
    const std::optional<Money> partialAmount = partialRemissionAmount(form);
    // A charge already at or below the amount is left alone, and chargeLimited stays false.
    if (limitsCharge(outcome.code, partialAmount)) {
        const Money charge = form.money(PatientCharges);
        if (const Money limited = chargeUnderRemission(outcome.code, charge, partialAmount); limited != charge) {
            newCharge = limited;
            outcome.chargeLimited = true;
        }
    } else if (outcome.code != 0 && !courseRecordsCollectedCharge(services.db, form)) {
        newCharge = Money();
        outcome.chargeCleared = true;
    }

    // The columns written are the code always, both mother entries always, and the charge only
    // when it changed.
    QStringList written{RemissionCodeColumn};
    // acceptStored drops the column from the changed set, so a later saveClaimForm will not write
    // it again.
    form.acceptStored(RemissionCodeColumn, qint64(outcome.code));
    // The mother entries are still marked changed at this point; form.value gives their current
    // text for the UPDATE.
    written << MotherEntries;
    if (newCharge) {
        form.acceptStored(PatientCharges, *newCharge);
        written << PatientCharges;
    }
    QStringList assignments;
    db::Params params;
    for (const QString &column : written) {
        assignments << db::quoteIdentifier(column) + QStringLiteral(" = ?");
        params.push_back(form.value(column));
    }
    // The form id goes last to match the WHERE placeholder, which follows every SET placeholder.
    params.emplace_back(form.id());
    services.db.exec(QStringLiteral("UPDATE `FP17B Header` SET %1 WHERE id = ?").arg(assignments.join(u", ")), params);
    // The mother entries are marked stored only after the UPDATE, keeping their current values.
    for (const QString &column : MotherEntries)
        form.acceptStored(column, form.value(column));
    return outcome;
}

std::optional<RemissionOutcome> setRemissionCode(const practice::Services &services, int formId)
{
    std::optional<ClaimForm> form = loadClaimFormById(services.db, formId);
    // An unknown id returns nullopt with no write.
    if (!form)
        return std::nullopt;
    return setRemissionCode(services, *form);
}

} // namespace kest::claims
