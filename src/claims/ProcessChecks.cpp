/*
 * Checks a claim form and its course's items before processing, telling the user why a check
 * fails. processCheck runs the stages in a fixed order. First come the form's patient details and
 * dates. Next the type of claim and the age are checked against the Treatment items. Then prior
 * approval and observations are checked, using fee-scale rules read once for the claim lines and,
 * in region 1, the chart items. After that come the type-of-claim set and the code combination
 * tests. Last, outside Northern Ireland, comes the oral health advice question. Most stages stop
 * at the first failure. checkName writes cleaned names back onto the form as it goes.
 */
#include "claims/ProcessChecks.h"

#include "chart/FeeLookup.h"
#include "chart/TreatmentItems.h"
#include "claims/AgeChecks.h"
#include "claims/ClaimForm.h"
#include "claims/ClinicalDataCodes.h"
#include "claims/Practitioners.h"
#include "db/Database.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace kest::claims {

namespace {

using chart::ItemTable;
using chart::TreatmentItem;
using Items = std::vector<TreatmentItem>;

// Region 1 checks the chart's items as well as the claim lines; region 4
// claims on its own form, which carries no oral health advice entry.
constexpr int ChartItemsCheckedRegion = 1;

// The Contract Number length is checked twice. It must be at least 4 early on, and at the end at
// least 5, or 3 in Northern Ireland.
constexpr int MinimumContractLength = 4;
constexpr int ContractLength = 5;
constexpr int FP17BContractLength = 3;
// The box text is the practitioner's ShowDentist, which holds two spaces between the names. So
// "Li" and "Jo" give "Li  Jo", 6 characters, which passes. No dentist, or one not found, gives an
// empty text, which fails.
constexpr int MinimumDentistBoxLength = 5;
constexpr int LongestTitle = 4;
constexpr int MinimumAddressLength = 2;
constexpr int MinimumObservationsLength = 2;
constexpr int AdultAge = 18;

// The item type text that hasBandedItem takes as NHS, compared after trimming.
const QString NhsType = QStringLiteral("0");

// The type-of-claim entries (form part 3), one bit each, and their allowed sets.
const std::array<QString, 6> TypeOfClaimEntries{
    QStringLiteral("Initial Registration"), QStringLiteral("Re-Registration"), QStringLiteral("Other Dentist care"),
    QStringLiteral("Occasional Treatment"), QStringLiteral("Referral Treatment"), QStringLiteral("Part NHS")};
// Bit i stands for entry i of TypeOfClaimEntries, because isAllowedTypeOfClaim sets 1u << i. The
// two lists must keep the same order.
enum TypeOfClaimBit : unsigned {
    InitialRegistration = 1,
    ReRegistration = 2,
    OtherDentist = 4,
    Occasional = 8,
    Referral = 16,
    PartNhs = 32,
};
// These are the only accepted values of the ticked bits, and 0 (nothing ticked) is among them. For
// example, Initial Registration with Part NHS gives 1|32 = 33, which is listed and passes. Initial
// Registration with Referral Treatment gives 17, which is not listed and is refused.
constexpr std::array<unsigned, 12> AllowedTypesOfClaim{
    0, InitialRegistration, ReRegistration, OtherDentist, Occasional, Referral, PartNhs,
    InitialRegistration | PartNhs, ReRegistration | PartNhs, Occasional | PartNhs, Referral | PartNhs,
    OtherDentist | Occasional | PartNhs};

// Entries that claim for treatment, so the course must hold some.
const std::array<QString, 5> TreatmentClaimEntries{
    QStringLiteral("Other Dentist care"), QStringLiteral("Occasional Treatment"),
    QStringLiteral("Referral Treatment"), QStringLiteral("OrthoStudycasts"), QStringLiteral("Trauma")};

// Always answers false, so a caller can write "return refuse(...)". In checkCodes, assigning the
// answer also clears the passed flag.
bool refuse(platform::Prompter &prompter, const QString &text, const QString &title = {})
{
    prompter.inform(text, title);
    return false;
}

// The course's items in the given table are read twice, the second time with the last argument
// true. The freeItems are appended after the first list.
Items itemsOf(db::Database &db, int course, ItemTable table)
{
    Items items = chart::courseItems(db, course, table, false);
    Items freeItems = chart::courseItems(db, course, table, true);
    items.insert(items.end(), std::make_move_iterator(freeItems.begin()), std::make_move_iterator(freeItems.end()));
    return items;
}

// What the fee scale says of a code: whether it asks for prior approval, and
// whether one of its rows is a band row.
struct CodeRules {
    // Both flags are OR'd over every fee-scale row of the code, so one row with the flag set is
    // enough.
    bool priorApproval = false;
    bool bandRow = false;
};
using RulesByCode = QHash<QString, CodeRules>;

// Both the fee-scale code and the item code are keyed this way. So " a1 " and "A1" find the same
// rules.
QString codeKey(const QString &code)
{
    return code.trimmed().toUpper();
}

// The rules of every code of the item lists, read in one statement.
RulesByCode codeRules(db::Database &db, std::initializer_list<const Items *> lists)
{
    // One "?" is added per item, duplicates included. With no items the statement is never run,
    // which avoids an empty IN list.
    QStringList marks;
    db::Params codes;
    for (const Items *items : lists)
        for (const TreatmentItem &item : *items) {
            marks << QStringLiteral("?");
            codes.emplace_back(item.code.trimmed());
        }
    RulesByCode rules;
    if (codes.empty())
        return rules;
    for (const db::Row row :
         db.query(QStringLiteral("SELECT * FROM FeeScales WHERE Code IN (%1)").arg(marks.join(u", ")), codes)) {
        const chart::FeeRow fee = chart::FeeRow::fromRow(row);
        CodeRules &code = rules[codeKey(fee.code)];
        code.priorApproval = code.priorApproval || fee.requiresPriorApproval;
        code.bandRow = code.bandRow || fee.scaleCode.isBandRow();
    }
    return rules;
}

bool hasCode(const Items &items, QStringView code)
{
    // The trimmed code is compared exactly and case-sensitively, unlike codeKey.
    return std::any_of(items.begin(), items.end(), [&](const TreatmentItem &i) { return i.code.trimmed() == code; });
}

// Clinical data items count a tooth of their own, but are not treatment.
bool carriesTreatment(const TreatmentItem &item)
{
    // A clinical data code never counts. Any other item counts when it has teeth, a nonzero fee or
    // a nonzero charge.
    return !isClinicalDataCode(item.code.trimmed())
        && (item.teethCount != 0 || !item.dentistFee.isZero() || !item.patientCharges.isZero());
}

int textLength(const ClaimForm &form, const QString &column)
{
    // The text is trimmed before counting, so a box holding only spaces has length 0.
    return int(form.text(column).trimmed().size());
}

QString dentistBox(db::Database &db, const ClaimForm &form)
{
    const qint64 dentist = form.number(QStringLiteral("Dentist Name"));
    // A dentist id of zero or below means none is chosen, so the box is empty and fails its length
    // check.
    if (dentist <= 0)
        return {};
    const std::optional<Practitioner> practitioner = findPractitioner(db, int(dentist));
    return practitioner ? practitioner->showDentist : QString();
}

// A name that passes is cleaned on the form; `required` names fail when empty.
bool checkName(ClaimForm &form, const QString &column, bool required)
{
    const QString name = form.text(column);
    // A digit from 1 to 9 fails even in an optional name. An empty optional name passes and is
    // written back as the cleaned empty text. For example, "O'Brien" is stored as "OBrien".
    if ((required && name.trimmed().isEmpty()) || nameHasDigit(name))
        return false;
    form.setText(column, cleanedName(name));
    return true;
}

bool checkPatientDetails(const practice::Services &services, ClaimForm &form)
{
    platform::Prompter &prompter = services.prompter;
    static const QString contractProblem =
        QStringLiteral("Please check Dentist Contract Number entry, form cannot be processed");
    // The trimmed length is read once and used by both contract checks.
    const int contract = textLength(form, QStringLiteral("Contract Number"));
    if (contract < MinimumContractLength)
        return refuse(prompter, contractProblem);
    if (dentistBox(services.db, form).size() < MinimumDentistBoxLength)
        return refuse(prompter, QStringLiteral("Please check Dentist selected entry, form cannot be processed"));
    if (!checkName(form, QStringLiteral("PPreviousSurname"), false))
        return refuse(prompter, QStringLiteral("Please check Previous Surname entry, form cannot be processed"));
    if (!checkName(form, QStringLiteral("PSurname"), true))
        return refuse(prompter, QStringLiteral("Please check Surname entry, form cannot be processed"));
    if (!checkName(form, QStringLiteral("PFirst Forename"), true))
        return refuse(prompter, QStringLiteral("Please check Forenames entry, form cannot be processed"));
    const QString title = form.text(QStringLiteral("PTitle"));
    // The title is measured untrimmed, so "Mrs. " with its trailing space is 5 characters and is
    // refused.
    if (title.size() > LongestTitle)
        return refuse(prompter,
                      QStringLiteral("Please check Title entry, max 4 characters allowed, form cannot be processed"),
                      QStringLiteral("Title Error \"%1\"").arg(title));
    if (textLength(form, QStringLiteral("PAddress 1")) < MinimumAddressLength)
        return refuse(prompter, QStringLiteral("Top line address missing, form will not be processed"));
    if (textLength(form, QStringLiteral("PSex")) == 0)
        return refuse(prompter, QStringLiteral("Please check SEX entry, form cannot be processed"));
    const bool fp17b = services.session.region == practice::region::NorthernIreland;
    if (contract < (fp17b ? FP17BContractLength : ContractLength))
        return refuse(prompter, contractProblem);
    return true;
}

bool checkDates(platform::Prompter &prompter, const ClaimForm &form, const QDate &today)
{
    const QDate completion = form.date(QStringLiteral("Completion Date"));
    // The completion date must be valid before any of the comparisons below use it.
    if (!completion.isValid())
        return refuse(prompter, QStringLiteral("Must have a Completion Date"));
    if (completionBeforeAcceptance(form))
        return refuse(prompter, CompletionBeforeAcceptance);
    // A ticked "Incomplete Treatment" lets the completion date lie after today.
    if (!form.isTicked(QStringLiteral("Incomplete Treatment")) && completion > today)
        return refuse(prompter, QStringLiteral("Completion date cannot be greater than today's Date. "
                                               "Form will not be processed."));
    const QDate examination = form.date(QStringLiteral("Examination Date"));
    // The examination date is optional and is only compared when it is valid.
    if (examination.isValid() && examination > completion)
        return refuse(prompter, QStringLiteral("Examination Date cannot be greater then Completion Date. "
                                               "Form will not be processed"));
    return true;
}

// checkFP17HeaderPt3: the type of claim against the course, and the patient's age.
bool checkTypeAndAge(platform::Prompter &prompter, const ClaimForm &form, const Items &claimLines, const QDate &today)
{
    if (form.isTicked(QStringLiteral("Initial Registration")) && form.isTicked(QStringLiteral("Re-Registration")))
        return refuse(prompter, QStringLiteral("Either Initial Registration or Re-Registration not both. "
                                               "Form will not be processed"));
    // "OrthoStudycasts" and "Trauma" count here even though they are not among the type-of-claim
    // bits.
    const bool claimsTreatment = std::any_of(TreatmentClaimEntries.begin(), TreatmentClaimEntries.end(),
                                             [&](const QString &entry) { return form.isTicked(entry); });
    // With no claim lines at all, none_of is true, so ticking any of these entries refuses the
    // form.
    if (claimsTreatment && std::none_of(claimLines.begin(), claimLines.end(), carriesTreatment))
        return refuse(prompter, QStringLiteral("No Treatment found, form will not be processed"));
    const QDate born = form.date(QStringLiteral("PDOB"));
    // Without a valid birth date the age check is skipped and the form passes.
    if (!born.isValid())
        return true;
    // ageInYears is given both the acceptance date and today. With "Patient under18" ticked, an
    // age of 18 refuses; unticked, an age of 17 refuses.
    const int age = ageInYears(born, form.date(QStringLiteral("Acceptance Date")), today);
    const bool under18 = form.isTicked(QStringLiteral("Patient under18"));
    if (under18 && age >= AdultAge)
        return refuse(prompter, QStringLiteral("Patient is age 18 or Above, please amend. Form will not be processed"));
    if (!under18 && age < AdultAge)
        return refuse(prompter,
                      QStringLiteral("Patient is under 18 year of age, please amend. Form will not be processed"));
    return true;
}

// chkRPA_Treatment: an item with something to claim whose code asks for prior approval.
bool checkPriorApproval(platform::Prompter &prompter, const Items &claimLines, const RulesByCode &rules)
{
    const bool needsApproval = std::any_of(claimLines.begin(), claimLines.end(), [&](const TreatmentItem &item) {
        // Unlike carriesTreatment, a clinical data code counts here too. A code missing from
        // FeeScales gets the default rules, which ask for no approval.
        const bool claimsSomething =
            item.teethCount > 0 || item.dentistFee > Money() || item.patientCharges > Money();
        return claimsSomething && rules.value(codeKey(item.code)).priorApproval;
    });
    // Yes goes on. No fails without a further message.
    return !needsApproval
        || prompter.askYesNo(QStringLiteral("Some treatments for this patient require Prior Approval. "
                                            "Please set RPA flag. Would you like to continue"));
}

bool checkObservations(platform::Prompter &prompter, const ClaimForm &form, const Items &claimLines)
{
    // Only code 4001 needs observations, and they must be at least 2 characters once trimmed.
    if (hasCode(claimLines, u"4001") && textLength(form, QStringLiteral("Observations")) < MinimumObservationsLength)
        return refuse(prompter, QStringLiteral("There are treatment code that require observations, e.g. 4001 "));
    return true;
}

// An item that places the course in a band: the band entry "9150", or an NHS
// item whose fee-scale row is a band row.
bool hasBandedItem(const Items &items, const RulesByCode &rules)
{
    return std::any_of(items.begin(), items.end(), [&](const TreatmentItem &item) {
        // "9150" counts whatever its type. Any other code counts only when its type is "0" and one
        // of its fee-scale rows is a band row.
        return item.code.trimmed() == u"9150"
            || (item.type.trimmed() == NhsType && rules.value(codeKey(item.code)).bandRow);
    });
}

// Checkbcds1: every check runs and tells its own; any failure fails the step.
bool checkCodes(platform::Prompter &prompter, const Items &items, const RulesByCode &rules)
{
    // Every test below runs even after one fails. Each failure shows its own message and clears
    // passed, so two failures show two messages and then answer false.
    bool passed = true;
    const bool banded = hasBandedItem(items, rules);
    // Code 9164 needs a banded item in the same list.
    if (hasCode(items, u"9164") && !banded)
        passed = refuse(prompter,
                        QStringLiteral("You have indicated that there are incomplete treatments but no treatment found"),
                        QStringLiteral("Incomplete Treatment selected"));
    // Code 9012 needs 9020 alongside it.
    if (hasCode(items, u"9012") && !hasCode(items, u"9020"))
        passed = refuse(prompter,
                        QStringLiteral("You have selected Assessment & Review an Assessment Date not present"),
                        QStringLiteral("orthodontic ONLY Codes"));
    const bool aestheticThree = std::any_of(items.begin(), items.end(), [](const TreatmentItem &item) {
        // Only a 9015 item of quantity exactly 3 needs 9165. Other quantities pass without it.
        return item.code.trimmed() == u"9015" && item.quantity == 3;
    });
    if (aestheticThree && !hasCode(items, u"9165"))
        passed = refuse(prompter, QStringLiteral("Aesthetic component must be present"));
    // Code 9153 also needs a banded item.
    if (hasCode(items, u"9153") && !banded)
        passed = refuse(prompter, QStringLiteral("Treatment Code not present with Guaranteed Treatment option check"));
    return passed;
}

bool checkOralHealthAdvice(platform::Prompter &prompter, const Items &claimLines)
{
    // When 9173 is among the claim lines, the question is skipped. Otherwise Yes goes on and No
    // fails.
    return hasCode(claimLines, u"9173")
        || prompter.askYesNo(QStringLiteral("Please note that you have not indicated that you have offered Best "
                                            "Practice Oral Health Advice to the patient. Do you wish to continue "
                                            "anyway?"),
                             QStringLiteral("Failed to tick Best practice box"));
}

} // namespace

bool nameHasDigit(const QString &name)
{
    // QChar code units are compared, so digits of other scripts pass.
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

QString cleanedName(const QString &name)
{
    QString cleaned;
    // NFKD splits an accented letter into its base letter and a combining mark. The ASCII filter
    // below then drops the mark, so "Renée-Marie" becomes "ReneeMarie".
    for (const QChar c : name.normalized(QString::NormalizationForm_KD))
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u' ')
            cleaned += c;
    return cleaned;
}

bool isAllowedTypeOfClaim(const ClaimForm &form)
{
    unsigned chosen = 0;
    // For example, Re-Registration and Part NHS ticked set bits 1 and 5, giving 2|32 = 34.
    for (size_t i = 0; i < TypeOfClaimEntries.size(); ++i)
        if (form.isTicked(TypeOfClaimEntries[i]))
            chosen |= 1u << i;
    return std::find(AllowedTypesOfClaim.begin(), AllowedTypesOfClaim.end(), chosen) != AllowedTypesOfClaim.end();
}

bool processCheck(const practice::Services &services, ClaimForm &form, int course, const CheckChoices &choices)
{
    // A payment-only course skips every check and passes.
    if (choices.paymentOnly)
        return true;
    db::Database &db = services.db;
    platform::Prompter &prompter = services.prompter;
    const int region = services.session.region;
    const QDate today = services.clock.today();
    // checkDates only runs when the patient details pass. Names cleaned by checkPatientDetails
    // stay on the form even if a later check fails.
    if (!checkPatientDetails(services, form) || !checkDates(prompter, form, today))
        return false;
    const Items claimLines = itemsOf(db, course, ItemTable::Treatment);
    if (!checkTypeAndAge(prompter, form, claimLines, today))
        return false;
    const bool chartItemsChecked = region == ChartItemsCheckedRegion;
    // Chart items are only read in region 1. Elsewhere the empty list adds nothing to the
    // fee-scale query.
    const Items chartItems = chartItemsChecked ? itemsOf(db, course, ItemTable::TreatmentNew) : Items();
    // Both lists are looked up in one statement, and the rules are shared by every check below.
    const RulesByCode rules = codeRules(db, {&claimLines, &chartItems});
    // A flagged prior approval skips the question entirely.
    if (!choices.priorApprovalFlagged && !checkPriorApproval(prompter, claimLines, rules))
        return false;
    if (!checkObservations(prompter, form, claimLines))
        return false;
    if (!isAllowedTypeOfClaim(form))
        return refuse(prompter, QStringLiteral("Incorrect Type of cliam selected"), QStringLiteral("Part 3 incorrect"));
    // A failure here returns before the chart items' codes are checked, so only the claim lines'
    // messages show.
    if (!checkCodes(prompter, claimLines, rules))
        return false;
    if (chartItemsChecked && !checkCodes(prompter, chartItems, rules))
        return false;
    // In Northern Ireland the form passes without the oral health advice question.
    return region == practice::region::NorthernIreland || checkOralHealthAdvice(prompter, claimLines);
}

} // namespace kest::claims
