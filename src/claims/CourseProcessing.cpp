/*
 * Processes a course from the course screen. processCourse runs the NHS checks, takes a snapshot
 * of the course and claim state, asks the user through askUser, then hands everything to
 * writeProcessing inside db::runWhole. writeProcessing locks the course row and compares a fresh
 * CourseState with the snapshot. Only then does it number the claim, mark the course processed,
 * price it through moneyOfCourse, post the difference to the CourseAccount, save the form and make
 * the claim. The fee scale must be loaded on the connection before pricing, because moneyOfCourse
 * reads whatever scale is loaded. The ClaimForm is changed on a copy and handed back only after a
 * commit.
 */
#include "claims/CourseProcessing.h"

#include "chart/FeeScales.h"
#include "claims/Charges.h"
#include "claims/ClaimForm.h"
#include "claims/ClaimRecords.h"
#include "claims/ClinicalDataDerivation.h"
#include "claims/Courses.h"
#include "claims/ProcessChecks.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"

namespace kest::claims {

namespace {


const QString ProcessTitle = QStringLiteral("Process Form");

// The form holds its amounts as they are, whatever the sign rules gave.
Money absolute(Money amount)
{
    // For example, a charge of -12.50 is stored as 12.50, while zero and positive amounts pass
    // unchanged.
    return amount < Money() ? -amount : amount;
}

// What the course and its claim were when the user was asked. Processing goes
// on only when they are the same once the course is locked.
struct CourseState {
    bool courseProcessed = false;
    CourseClaim claim;
    qint64 formClaimNo = 0;

    // A change to the course's processed flag, the claim's number, the claim's processed flag or
    // the form's claim number makes the states differ, and writeProcessing treats that as another
    // workstation's change.
    bool operator==(const CourseState &o) const
    {
        return courseProcessed == o.courseProcessed && claim.claimNo == o.claim.claimNo
            && claim.processed == o.claim.processed && formClaimNo == o.formClaimNo;
    }
};

// Reads without locking; writeProcessing calls it again after taking the FOR UPDATE lock so the
// two readings can be compared.
CourseState readState(db::Database &db, int course, int formId)
{
    return {isCourseProcessed(db, course), claimOfCourse(db, course), claimNumberOfForm(db, formId)};
}

// The user's answers, all taken before anything is written.
struct Decisions {
    qint64 claimNo = 0;           // the existing number the claim goes under; 0: a new one
};

// Only an NHS course that is not payment-only gets a claim and a number; every other run just
// posts money.
bool claimsAnything(const ProcessChoices &choices)
{
    return choices.kind == CourseKind::Nhs && !choices.paymentOnly;
}

std::optional<Decisions> askUser(const practice::Services &services, const ClaimForm &form,
                                 const ProcessChoices &choices, const CourseState &state)
{
    platform::Prompter &prompter = services.prompter;
    // A payment-only run counts as a repeat when the course is already processed; otherwise only a
    // resend of an already processed claim does. For example, submissionOnly with claim.processed
    // true shows the re-submission warning instead of the plain question.
    const bool alreadyProcessed =
        choices.paymentOnly ? state.courseProcessed : choices.submissionOnly && state.claim.processed;
    const bool proceed = alreadyProcessed
        ? prompter.askYesNo(QStringLiteral("You have already processed this form. Processing this form again will "
                                           "re-submit it for Transmission ONLY. Any additional treatments or "
                                           "amendments to the form will not alter the overall Fees for this "
                                           "patient.\r\nDo you wish to proceed?"),
                            QStringLiteral("Proceed"))
        : prompter.askYesNo(QStringLiteral("Are you sure you wish to process this claim?"), ProcessTitle);
    if (!proceed)
        return std::nullopt;
    bool keepClaimNo = false;
    // Asked whenever the claim is processed, even for a run that makes no claim, and Cancel stops
    // everything; the answer is only used below for a claim-making run.
    if (state.claim.processed) {
        const platform::Answer answer = prompter.askYesNoCancel(
            QStringLiteral("Form already Processed. Do you wish to continue using exisiting claim no?"));
        if (answer == platform::Answer::Cancel)
            return std::nullopt;
        keepClaimNo = answer == platform::Answer::Yes;
    }
    Decisions decisions;
    if (!claimsAnything(choices))
        return decisions;
    // The screen's resend number wins; otherwise the existing number is kept only after a Yes. For
    // example, reSendClaimNo 0 with Yes and claim 4711 gives 4711, while No gives 0 and a fresh
    // number is allocated later.
    decisions.claimNo = choices.reSendClaimNo != 0 ? choices.reSendClaimNo : keepClaimNo ? state.claim.claimNo : 0;
    if (decisions.claimNo == 0)
        return decisions;
    // A number typed to send under must not take another patient's claim away.
    const int owner = patientOfClaim(services.db, decisions.claimNo);
    // An owner of 0 passes this check, as does the form's own patient.
    if (owner != 0 && owner != form.patientNo()) {
        prompter.inform(QStringLiteral("Claim %1 belongs to another patient: the form has not been processed.")
                            .arg(claimNumberText(decisions.claimNo)),
                        ProcessTitle);
        return std::nullopt;
    }
    return decisions;
}

// The course's money priced from the working fee scale the connection holds now.
CourseMoney moneyOfCourse(const practice::Services &services, CourseAccount &account, const ClaimForm &form,
                          int course)
{
    // Only the totals are taken from the worked-out charges; sundries and the balance come from
    // the account.
    const CourseCharges charges =
        workOutCourseCharges(services, course, bandedChargingForForm(services, form), 0, CapWarnings::Quiet);
    const CourseTotals &totals = charges.totals;
    CourseMoney money;
    money.nhsDentistFee = totals.nhsDentistFee;
    money.nhsPatientCharge = totals.nhsPatientCharge;
    money.privateDentistFee = totals.privateDentistFee;
    money.privatePatientCharge = totals.privatePatientCharge;
    money.sundries = account.courseSundries(course);
    money.balance = account.balance(form.patientNo());
    return money;
}

// The item text of the account's NHS line: the dentist's contract when it names one.
QString nhsItemText(db::Database &db, int dentist)
{
    const QString contract =
        db.scalar(QStringLiteral("SELECT `Contract` FROM `Employee Data` WHERE `Payroll ID` = ?"), {dentist})
            .value_or(QString())
            .trimmed();
    // A blank or missing contract falls back to NHS, giving "Patient Charges for NHS Treatment".
    return QStringLiteral("Patient Charges for %1 Treatment").arg(contract.isEmpty() ? QStringLiteral("NHS") : contract);
}

// Posts what the course's money of the kind comes to beyond what is on the account already.
void postDifference(CourseAccount &account, CoursePosting posting, Money patientCharge, Money dentistFee)
{
    // The ledger keeps charges negative, so the target is the negated charge. A patient charge of
    // 20.00 with -15.00 already posted gives -20.00 - (-15.00) = -5.00. When both sides come out
    // at zero nothing is posted, so running again with no change adds no line.
    const AccountSides posted = account.posted(posting.patient, posting.course, posting.kind);
    posting.amount = {-patientCharge - posted.patient, -dentistFee - posted.dentist};
    if (!posting.amount.patient.isZero() || !posting.amount.dentist.isZero())
        account.post(posting);
}

void postCourseMoney(const practice::Services &services, CourseAccount &account, const ClaimForm &form, int course,
                     const CourseMoney &money, Money carePlan)
{
    CoursePosting posting;
    posting.patient = form.patientNo();
    posting.course = course;
    posting.form = form.id();
    // The value taken from Dentist Name is used as the `Payroll ID` when nhsItemText looks up the
    // contract.
    posting.dentist = int(form.number(QStringLiteral("Dentist Name")));
    posting.date = services.clock.today();

    posting.kind = CourseMoneyKind::NhsTreatment;
    posting.item = nhsItemText(services.db, posting.dentist);
    postDifference(account, posting, money.nhsPatientCharge, money.nhsDentistFee);

    posting.kind = CourseMoneyKind::PrivateTreatment;
    posting.item = QStringLiteral("Patient Charges for Private Treatment");
    // The care plan comes off the dentist side only; the patient side is posted in full.
    postDifference(account, posting, money.privatePatientCharge, money.privateDentistFee - carePlan);

    posting.kind = CourseMoneyKind::Sundries;
    posting.item = QStringLiteral("Sundry Items Sold to patient ");
    posting.notes = QStringLiteral("Patient has purchased Sundries with this course of treatment");
    // Sundries carry the same amount on both sides; notes is set only here, so only the sundries
    // line carries it.
    postDifference(account, posting, money.sundries, money.sundries);
}

// cSubmitBn2's claim: a new one from the form, or the existing number's claim replaced.
void makeClaim(db::Database &db, int formId, const Decisions &decisions, qint64 claimNo,
               const std::optional<int> &queryIndicator)
{
    // A decisions.claimNo of 0 means a new claim under the number writeProcessing just allocated;
    // otherwise the existing claim under that number is replaced.
    if (decisions.claimNo == 0)
        snapshotClaim(db, formId);
    else
        resubmitClaim(db, formId, claimNo);
    // claimNo is the final number here, so these marks reach the claim just made or replaced.
    markClaimTreatmentDetails(db, claimNo);
    markFormSubmitted(db, formId);
    if (queryIndicator)
        setQueryIndicator(db, claimNo, *queryIndicator);
}

// Everything processing writes, as one piece of work. nullopt when another
// workstation changed the course after the user was asked.
std::optional<qint64> writeProcessing(const practice::Services &services, CourseAccount &account, ClaimForm &form,
                                      int course, const ProcessChoices &choices, const CourseState &seen,
                                      const Decisions &decisions)
{
    db::Database &db = services.db;
    // Returning before commit() leaves every write below undone, and the nullopt path relies on
    // that.
    db::Transaction transaction(db);
    // Locked first, so every read below sees what the other workstations have committed.
    db.query(QStringLiteral("SELECT `id` FROM `Treatment Header` WHERE `id` = ? FOR UPDATE"), {course});
    // The comparison is against the snapshot taken before the user was asked, so answers given
    // against an older state are never applied.
    if (!(readState(db, course, form.id()) == seen))
        return std::nullopt;

    form.setNumber(QStringLiteral("submission"), 1);
    qint64 claimNo = 0;
    if (claimsAnything(choices)) {
        claimNo = decisions.claimNo;
        if (claimNo == 0) {
            claimNo = allocateClaimNumber(db, form.id());
            form.acceptStored(QStringLiteral("ClaimNo"), claimNo);
        } else {
            form.setNumber(QStringLiteral("ClaimNo"), claimNo);
        }
    }
    // A payment-only run leaves the course's Processed flag as it is.
    if (!choices.paymentOnly)
        db.exec(QStringLiteral("UPDATE `Treatment Header` SET `Processed` = -1 WHERE `id` = ?"), {course});

    // Priced while the lock is held, from the fee scale processCourse loaded before calling in.
    const CourseMoney money = moneyOfCourse(services, account, form, course);
    form.setMoney(QStringLiteral("Patient Charges"), absolute(money.nhsPatientCharge));
    form.setMoney(QStringLiteral("Dentist Fees"), absolute(money.nhsDentistFee));
    postCourseMoney(services, account, form, course, money, choices.carePlan);
    // Saved before makeClaim, whose new claim is made from the form.
    saveClaimForm(db, form);
    if (claimsAnything(choices))
        makeClaim(db, form.id(), decisions, claimNo, choices.queryIndicator);
    transaction.commit();
    return claimNo;
}

void tellProcessed(platform::Prompter &prompter, const ProcessChoices &choices, qint64 claimNo)
{
    const QString title = QStringLiteral("Kest Dental");
    if (claimsAnything(choices))
        prompter.inform(QStringLiteral("Form has been submitted and waiting for claims transmission\r\n\r\n"
                                       "Claim Number is:   %1")
                            .arg(claimNo),
                        title);
    else
        prompter.inform(QStringLiteral("Form processed successfully for payment"), title);
    // A payment-only run that is not a resend gets this second message after the first.
    if (choices.paymentOnly && !choices.submissionOnly)
        prompter.inform(QStringLiteral("Form processed successfully"));
}

// updateTreatment: NHS items never priced count as free of charge, in both
// tables at once (a stop in between would leave the two priced apart).
void zeroUnpricedItems(db::Database &db, int course)
{
    // Commits on its own before the user is asked, so these zeros stay even when processing is
    // then declined or stopped by a check.
    db::Transaction transaction(db);
    for (const char *table : {"Treatment", "TreatmentNew"})
        db.exec(QStringLiteral("UPDATE %1 SET `Dentist Fee` = 0, `Patient Charges` = 0 Where Type = '0' "
                               "And `Dentist Fee` Is Null And `Patient Charges` Is Null And DummyIndex = ?")
                    .arg(db::quoteIdentifier(QLatin1String(table))),
                {course});
    transaction.commit();
}

} // namespace

CourseMoney courseMoney(const practice::Services &services, CourseAccount &account, const ClaimForm &form,
                        int course)
{
    // Unlike moneyOfCourse, this builds the course's fee scale first, so the caller needs nothing
    // loaded.
    chart::loadCourseFeeScale(services, course);
    return moneyOfCourse(services, account, form, course);
}

ProcessOutcome processCourse(const practice::Services &services, CourseAccount &account, ClaimForm &form,
                             int course, const ProcessChoices &choices)
{
    db::Database &db = services.db;
    const bool nhs = choices.kind == CourseKind::Nhs;
    // An NHS course in Northern Ireland needs the HC number; the default ProcessOutcome reports
    // that nothing was processed.
    if (services.session.region == practice::region::NorthernIreland && nhs
        && form.text(QStringLiteral("PNHS Number")).trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("HC Number missing. Form cannot be processed without it"));
        return {};
    }
    // Only a claim carries a clinical data set.
    if (nhs)
        updateClinicalData(services, course);
    // Runs for private courses too, and before the fee scale is loaded and the charges are worked
    // out.
    zeroUnpricedItems(db, course);
    // Needed here because writeProcessing prices from whatever scale the connection holds.
    chart::loadCourseFeeScale(services, course);
    if (nhs && !processCheck(services, form, course, {choices.paymentOnly, choices.priorApprovalFlagged}))
        return {};

    // writeProcessing compares against this snapshot once it holds the lock.
    const CourseState state = readState(db, course, form.id());
    const std::optional<Decisions> decisions = askUser(services, form, choices, state);
    if (!decisions)
        return {};
    ClaimForm working = form;
    // working starts again from form each time the lambda runs, so a repeated run never builds on
    // an earlier attempt's changes; form itself is replaced only after success.
    const std::optional<qint64> claimNo = db::runWhole(db, [&] {
        working = form;
        return writeProcessing(services, account, working, course, choices, state, *decisions);
    });
    if (!claimNo) {
        services.prompter.inform(QStringLiteral("This course has just been processed on another workstation. "
                                                "Nothing has been written; please look at the course again."),
                                 ProcessTitle);
        return {};
    }
    form = working;
    // A claim number of 0 (no claim) leaves the session's current claim as it was.
    if (*claimNo != 0)
        services.session.currentClaimNo = int(*claimNo);
    tellProcessed(services.prompter, choices, *claimNo);
    return {true, *claimNo};
}

} // namespace kest::claims
