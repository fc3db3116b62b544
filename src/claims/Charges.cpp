/*
 * Works out what a course costs from its treatment items, the fee-scale table and the patient's
 * claim form. courseChargeItems collects the items in the order they were added, and
 * sumCourseItems turns them into totals, taking either the highest item (banded) or the sum.
 * workOutCourseCharges then applies the patient's exemption from the claim form and the course
 * maximum from the PatMax fee row. courseBand and bandFee read a band from the items' scale codes
 * and price it. In the Welsh region applyExemption also writes the remission code back to the
 * form's header row.
 */
#include "claims/Charges.h"

#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "chart/ScaleCode.h"
#include "claims/AgeChecks.h"
#include "claims/ChargesRemission.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"

#include <QHash>
#include <algorithm>

namespace kest::claims {

namespace {


// Values of an item's trimmed type: NHS items go to the NHS totals, private ones are always
// summed, and any other type is left out of both.
const QString NhsType = QStringLiteral("0");
const QString PrivateType = QStringLiteral("1");
const QString BandEntryCode = QStringLiteral("9150");
const QString IncompleteTreatmentCode = QStringLiteral("9164");

bool isExaminationCode(const QString &code)
{
    return code == u"0101" || code == u"9317";
}

bool isFreeRepairCode(const QString &code)
{
    return code == u"9153" || code == u"9163";
}

// The `ScaleCode` of each code's first NHS fee-scale row, by upper-case code.
QHash<QString, QString> nhsScaleCodes(db::Database &db, const std::vector<chart::TreatmentItem> &items)
{
    // One placeholder per item, so a repeated code is bound twice; an empty item list returns an
    // empty map without querying.
    QStringList marks;
    db::Params codes;
    for (const chart::TreatmentItem &item : items) {
        marks << QStringLiteral("?");
        codes.emplace_back(item.code.trimmed());
    }
    QHash<QString, QString> scaleCodes;
    if (codes.empty())
        return scaleCodes;
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT Code, ScaleCode FROM FeeScales WHERE Type = '0' AND Code IN (%1) ORDER BY id")
            .arg(marks.join(u", ")),
        codes);
    // Rows come in id order and only the first per upper-cased code is kept, so the lowest-id NHS
    // row decides the scale code; callers look codes up upper-cased to match.
    for (const db::Row row : rows) {
        const QString code = row.text(u"Code").trimmed().toUpper();
        if (!scaleCodes.contains(code))
            scaleCodes.insert(code, row.text(u"ScaleCode").trimmed());
    }
    return scaleCodes;
}

void raiseTo(Money &running, Money candidate)
{
    running = std::max(running, candidate);
}

int patientAge(const ClaimForm &form, const QDate &today)
{
    const QDate born = form.date(QStringLiteral("PDOB"));
    // Age on the acceptance date, or today when the form has none; -1 without a birth date, which
    // fails both age tests in applyExemption.
    return born.isValid() ? ageInYears(born, form.date(QStringLiteral("Acceptance Date")), today) : -1;
}

void writeWelshExamination(db::Database &db, int formId, int code, bool examination)
{
    // Writes the remission code and the Part NHS mark (X for a free examination, empty otherwise)
    // to the form's header row, so the form shows what the charge was worked out with.
    db.exec(QStringLiteral("UPDATE `FP17B Header` SET RemissionCode = ?, `Part NHS` = ? WHERE id = ?"),
            {code, examination ? QStringLiteral("X") : QString(), formId});
}

// The patient's exemption as it bears on the course: the NHS charge it
// leaves, the capitation fee it earns with evidence seen and the code the
// claim carries. In region 6 the free examination of patients aged 19 to 24
// and over 65 is given, and taken back from a course that is more than an
// examination.
void applyExemption(const practice::Services &services, const ClaimForm &form, CourseCharges &charges)
{
    db::Database &db = services.db;
    CourseTotals &totals = charges.totals;
    const bool evidenceSeen = form.isTicked(QStringLiteral("RemissionEvidence"));
    const bool welsh = services.session.region == practice::region::Wales;
    int code = int(form.number(QStringLiteral("RemissionCode")));

    // A Welsh examination code left on a course that is more than an examination is cleared and
    // written back before the remission rules run, so the patient pays the course charge.
    if (welsh && !totals.examinationOnly && isWelshExaminationCode(code)) {
        code = 0;
        writeWelshExamination(db, form.id(), code, false);
    }
    const std::optional<Money> partialAmount = partialRemissionAmount(form);
    totals.nhsPatientCharge = chargeUnderRemission(code, totals.nhsPatientCharge, partialAmount);
    // Capitation is earned for a charge the exemption clears, never on top of one the patient still pays.
    if (code != 0 && evidenceSeen && !limitsCharge(code, partialAmount)) {
        const std::optional<chart::FeeRow> capitation = chart::feeFor(db, QStringLiteral("CAP"));
        // A missing CAP row adds nothing. The test uses the code as read from the form, before any
        // Welsh examination code is set below.
        totals.nhsDentistFee += capitation ? capitation->dentistFee : Money();
    }
    if (welsh && totals.examinationOnly) {
        const int age = patientAge(form, services.clock.today());
        // Ages 19 to 24 or 66 and over; the examination is free whatever the remission left, and
        // the new code is written to the form.
        if ((age > 18 && age < 25) || age > 65) {
            code = welshExaminationCode(evidenceSeen);
            totals.nhsPatientCharge = Money();
            writeWelshExamination(db, form.id(), code, true);
        }
    }
    charges.remissionCode = code;
}

} // namespace

bool isBandedCharging(const QDate &acceptance, int feeMonth, int region)
{
    if (!acceptance.isValid())
        return false;
    // Example with fee month 4: May 2006 gives 406 <= 506 with year 6, so banded; March 2006 gives
    // 406 > 306 and year 6 is not above 6, so not banded; January 2008 fails the first test but is
    // banded outside Northern Ireland since 8 > 6.
    const int year = acceptance.year() % 100;
    const int threshold = feeMonth * 100 + year;
    const int accepted = acceptance.month() * 100 + year;
    if (threshold <= accepted && year > 5)
        return true;
    return region != practice::region::NorthernIreland && year > 6;
}

bool bandedChargingForForm(const practice::Services &services, const ClaimForm &form)
{
    if (form.number(QStringLiteral("Dentist Name")) <= 0)
        return false;
    return isBandedCharging(form.date(QStringLiteral("Acceptance Date")),
                            int(practice::getGlobalNumber(services.db, QStringLiteral("FeeMonth"))),
                            services.session.region);
}

std::vector<chart::TreatmentItem> courseChargeItems(db::Database &db, int course)
{
    std::vector<chart::TreatmentItem> items;
    for (const bool freeItems : {false, true})
        for (chart::TreatmentItem &item : chart::courseItems(db, course, chart::ItemTable::Treatment, freeItems))
            if (item.created.isValid())
                items.push_back(std::move(item));
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.id < b.id; });
    return items;
}

int courseBand(db::Database &db, const std::vector<chart::TreatmentItem> &items)
{
    const QHash<QString, QString> scaleCodes = nhsScaleCodes(db, items);
    int band = 0;
    for (const chart::TreatmentItem &item : items) {
        const QString code = item.code.trimmed();
        const QString scaleCode = scaleCodes.value(code.toUpper());
        // mid(6, 1) is the seventh character, the same one bandFee matches with MID(ScaleCode, 7,
        // 1); an O there counts as band 3.
        if (scaleCode.mid(6, 1) == u"O")
            band = 3;
        else if (const std::optional<int> digit = chart::ScaleCode(scaleCode).nhsBand(); digit && *digit > band)
            band = *digit;
        // A 9150 item with a positive quantity replaces the band outright, even lowering it; later
        // items can raise it again.
        if (code == BandEntryCode && item.quantity > 0)
            band = item.quantity;
    }
    return band;
}

int courseBand(db::Database &db, int course)
{
    return courseBand(db, courseChargeItems(db, course));
}

std::optional<BandFee> bandFee(db::Database &db, int band)
{
    // Picks the lowest-id NHS fee-scale row whose seventh scale-code character is the band number
    // and whose code ends in 9150.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Dentist Fee`, `Patient Charges` FROM FeeScales WHERE Type = '0' "
                       "AND MID(ScaleCode, 7, 1) = ? AND RIGHT(ScaleCode, 4) = '9150' ORDER BY id LIMIT 1"),
        {QString::number(band)});
    if (rows.isEmpty())
        return std::nullopt;
    return BandFee{rows.first().money(u"Dentist Fee"), rows.first().money(u"Patient Charges")};
}

CourseTotals sumCourseItems(db::Database &db, const std::vector<chart::TreatmentItem> &items, bool banded, int bandBox)
{
    CourseTotals totals;
    Money incompleteCharge;
    bool freeRepair = false;
    bool anyNhs = false;
    bool onlyExaminations = true;
    for (const chart::TreatmentItem &item : items) {
        const QString type = item.type.trimmed();
        if (type == PrivateType) {
            totals.privateDentistFee += item.dentistFee;
            totals.privatePatientCharge += item.patientCharges;
            continue;
        }
        if (type != NhsType)
            continue;
        anyNhs = true;
        // Example: NHS charges 20.00 and 50.00 give 50.00 banded and 70.00 unbanded.
        if (banded) {
            raiseTo(totals.nhsDentistFee, item.dentistFee);
            raiseTo(totals.nhsPatientCharge, item.patientCharges);
            raiseTo(totals.nhsFullDentistFee, item.fullDentistFee);
            raiseTo(totals.nhsFullPatientCharge, item.fullPatientCharges);
        } else {
            totals.nhsDentistFee += item.dentistFee;
            totals.nhsPatientCharge += item.patientCharges;
            totals.nhsFullDentistFee += item.fullDentistFee;
            totals.nhsFullPatientCharge += item.fullPatientCharges;
        }
        const QString code = item.code.trimmed();
        onlyExaminations = onlyExaminations && isExaminationCode(code);
        // The last incomplete-treatment item wins; its charge replaces the NHS charge below only
        // when above zero.
        if (code == IncompleteTreatmentCode)
            incompleteCharge = item.patientCharges;
        freeRepair = freeRepair || isFreeRepairCode(code);
    }
    totals.examinationOnly = anyNhs && onlyExaminations;
    if (incompleteCharge > Money())
        totals.nhsPatientCharge = incompleteCharge;
    // Applied after the incomplete-treatment charge, so a free repair clears even that.
    if (freeRepair)
        totals.nhsPatientCharge = Money();
    // The band chosen on the claim details has the last word on the fee and charge.
    if (bandBox > 0) {
        if (const std::optional<BandFee> fee = bandFee(db, bandBox)) {
            // Only the fee and charge change; the full fee and charge keep the item totals, and a
            // band without a row leaves everything as summed.
            totals.nhsDentistFee = fee->dentistFee;
            totals.nhsPatientCharge = fee->patientCharge;
        }
    }
    return totals;
}

CourseCharges workOutCourseCharges(const practice::Services &services, int course, bool banded, int bandBox,
                                   CapWarnings warnings)
{
    db::Database &db = services.db;
    CourseCharges charges;
    charges.totals = sumCourseItems(db, courseChargeItems(db, course), banded, bandBox);
    // Without a course header or a claim form for its patient no exemption is applied and the
    // remission code stays 0.
    if (const std::optional<Course> header = findCourse(db, course)) {
        if (const std::optional<ClaimForm> form = loadClaimForm(db, header->patientNo))
            applyExemption(services, *form, charges);
    }
    Money &charge = charges.totals.nhsPatientCharge;
    charges.chargeBeforeCap = charge;
    // A charge equal to the maximum also sets capped; chargeBeforeCap keeps the uncapped figure
    // for the warnings.
    if (const auto patMax = chart::feeFor(db, QStringLiteral("PatMax")); patMax && charge >= patMax->patientCharges) {
        charge = patMax->patientCharges;
        charges.capped = true;
    }
    if (warnings == CapWarnings::Show)
        checkPatientMax(services, charges.chargeBeforeCap);
    return charges;
}

FormCharges workOutFormCharges(const practice::Services &services, const ClaimForm &form, int course,
                               CapWarnings warnings)
{
    // The course fee scale is loaded before anything is priced; no band is chosen here, so band 0
    // leaves the item totals.
    chart::loadCourseFeeScale(services, course);
    FormCharges shown;
    shown.banded = bandedChargingForForm(services, form);
    shown.charges = workOutCourseCharges(services, course, shown.banded, 0, warnings);
    return shown;
}

void checkPatientMax(const practice::Services &services, Money patientTotal)
{
    const std::optional<chart::FeeRow> patMax = chart::feeFor(services.db, QStringLiteral("PatMax"));
    if (!patMax || patientTotal < patMax->patientCharges)
        return;
    // Below the PatMax charge nothing is shown; from patientMax up the prior-approval message is
    // given, and between the two the recommended-limit one.
    if (patientTotal >= patMax->patientMax)
        services.prompter.inform(QStringLiteral("Please note that this patient charge has exceeded the Prior "
                                                "Approval limit to process this cliam please Tick the RPA flag"),
                                 QString());
    else
        services.prompter.inform(QStringLiteral("Please note that this patients charge has exceeded the recommended "
                                                "max limit you must seek Approval first, you can do so by ticking "
                                                "the RPA flag"),
                                 QString());
}

int carePaymentLevel(db::Database &db, const QString &contractNumber)
{
    // Picks the lowest Payroll ID among dentists and hygienists holding the trimmed contract
    // number.
    return int(db.scalarInteger(QStringLiteral("SELECT `CarePaymentLevel` FROM `Employee Data` "
                                               "WHERE `Health Service Number` = ? "
                                               "AND (`Type` = 'Dentist' OR `Type` = 'Hygenist') "
                                               "ORDER BY `Payroll ID` LIMIT 1"),
                                {contractNumber.trimmed()}));
}

} // namespace kest::claims
