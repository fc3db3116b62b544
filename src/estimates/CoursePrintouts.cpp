/*
 * Builds course estimate and invoice letters as print documents from the print rows, or opens the
 * practice's own document instead. coursePrintout drives one print command: it zeroes null item
 * states, checks for planned items, asks the charges question, picks the layout and rebuilds the
 * print rows. It then hands them to estimateDocument or invoiceDocument. Both letters share the
 * addressee lookup, the letterhead, the date and practitioner fields, and addItems, which turns
 * the print rows into item tables. The invoice adds a money summary from the totals, any care-plan
 * discount and the patient's payments read from the ledger.
 */
#include "estimates/CoursePrintouts.h"

#include "accounts/Ledger.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"

#include <QLocale>

namespace kest::estimates {

namespace {

using practice::Align;
using practice::PrintTable;

const QString LetterheadItem = QStringLiteral("CourseEstimateReportLtHead");
const QString PaymentStatementItem = QStringLiteral("CourseInvoicePaymentStatment");
const QString ThanksStatementItem = QStringLiteral("CourseInvoiceThanksStatment");
const QString PlanDiscountItem = QStringLiteral("PlanDiscount");
const QString InvoiceCounter = QStringLiteral("CourseTreatmentInvoiceNo");
// Added below the items only in the two NHS layouts.
const QString BandNote = QStringLiteral("NHS treatment is charged by band: the course costs the charge of its highest "
                                        "band, however many items it holds.");
// Begins with ". " because introduction() appends it straight after the proposed date.
const QString CloseOfIntroduction =
    QStringLiteral(". Should it be necessary to alter the treatment plan, then the total estimated cost may change. "
                   "If this happens we shall inform you as soon as possible and enquire how  you wish to proceed.");

// The practice's own document for a print-out: the workstation's flag and the item naming the document.
struct OwnDocument {
    // Name of the workstation number that, when 1, makes the print command open the practice's
    // document instead of building one.
    QString flag;
    // Name of the workstation text that holds the document's path.
    QString document;
};

// Estimates use one document for every layout; invoices use the private document for the Private
// and CarePlan layouts and the NHS one for the other two.
OwnDocument ownDocumentOf(Printout printout, Layout layout)
{
    if (printout == Printout::Estimate)
        return {QStringLiteral("CourseEstimateReportFlg"), QStringLiteral("CourseEstimateReport")};
    if (layout == Layout::Private || layout == Layout::CarePlan)
        return {QStringLiteral("CourseInvoiceReportFlgPrivate"), QStringLiteral("CourseInvoiceReportPrivate")};
    return {QStringLiteral("CourseInvoiceReportFlg"), QStringLiteral("CourseInvoiceReport")};
}

// Private and care-plan layouts price items by the dentist fee; the two NHS layouts use the
// patient charge.
bool chargesAreFees(Layout layout)
{
    return layout == Layout::Private || layout == Layout::CarePlan;
}

QString longDate(const QDate &date)
{
    // The fixed English (UK) locale keeps the month name in English whatever the workstation's
    // locale is.
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMMM yyyy"));
}

// "##,##0.00", with CR for an amount in the patient's favour.
QString amountText(Money amount)
{
    // A negative amount prints as its positive value with " CR": -12.50 gives "12.50 CR".
    return amount < Money() ? (-amount).toDisplay() + QStringLiteral(" CR") : amount.toDisplay();
}

// The balance the patient is left with: DR owing, CR in credit.
QString balanceText(Money owed)
{
    if (owed.isZero())
        return owed.toDisplay();
    // Zero has no suffix; 30.00 owed gives "30.00 DR", and -30.00 gives "30.00 CR".
    return owed > Money() ? owed.toDisplay() + QStringLiteral(" DR") : (-owed).toDisplay() + QStringLiteral(" CR");
}

// Left at its defaults (patient 0, empty text, null date) when the course cannot be found.
struct Addressee {
    int patient = 0;
    int dentist = 0;
    QString address;        // one line each
    QString salutation;
    QDate acceptance;
};

// Every later letter line reads from this, so a missing course still yields a letter, only with
// blank address, salutation and date.
Addressee addresseeOf(db::Database &db, int course)
{
    Addressee to;
    const std::optional<claims::Course> found = claims::findCourse(db, course);
    if (!found)
        return to;
    to.patient = found->patientNo;
    to.dentist = found->dentist;
    to.address = people::patientAddressBlock(db, to.patient);
    const db::ResultSet form = db.query(
        u"SELECT `PatientNu`, `Acceptance Date`, `PTitle`, `PSurname` FROM `FP17B Header` WHERE `PatientNu` = ?",
        {to.patient});
    // Without a form header the salutation stays empty and the acceptance date stays null. With
    // several headers, the first row the server returns is used, because the query has no ORDER
    // BY.
    if (!form.isEmpty()) {
        const db::Row row = form.first();
        to.salutation = QStringLiteral("Dear ") + row.text(u"PTitle").trimmed() + QStringLiteral("  ")
            + row.text(u"PSurname").trimmed();
        // The acceptance date serves as the "proposed on" date in the introduction.
        to.acceptance = row.date(u"Acceptance Date");
    }
    return to;
}

QString introduction(Layout layout, const QDate &proposed)
{
    QString text;
    switch (layout) {
    case Layout::Nhs:
        text = QStringLiteral("Outlined below, please find the estimated cost of your NHS treatment proposed on ");
        break;
    case Layout::NhsAndPrivate:
        text = QStringLiteral("Outlined below, please find the estimated cost of your NHS & Part Private treatment "
                              "proposed on ");
        break;
    case Layout::Private:
    case Layout::CarePlan:
        text = QStringLiteral("Outlined below, please find the estimated cost of your treatment proposed on ");
        break;
    }
    // The date prints as dd/MM/yy, unlike the long date in the letter's fields.
    return text + proposed.toString(QStringLiteral("dd/MM/yy")) + CloseOfIntroduction;
}

QString titleOf(Layout layout)
{
    switch (layout) {
    case Layout::Nhs: return QStringLiteral("NHS Treatment Estimate");
    case Layout::NhsAndPrivate: return QStringLiteral("NHS and Private Treatment Estimate");
    case Layout::Private: return QStringLiteral("Private Treatment Estimate");
    case Layout::CarePlan: return QStringLiteral("Care Plan");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

practice::PrintDocument letterOf(const practice::Services &services, const QString &title)
{
    practice::PrintDocument document;
    document.title = title;
    // The default of 1 means a workstation without the setting prints the letterhead; only an
    // explicit 0 leaves it out.
    if (services.workstation.getLocalNumber(LetterheadItem, 1) != 0)
        document.letterhead = practice::practiceLetterhead(services.db);
    document.printed = services.clock.today();
    return document;
}

PrintTable itemTable(Layout layout, const QString &currency)
{
    PrintTable table;
    table.columns = {{QStringLiteral("No"), Align::Right, 6},
                     {QStringLiteral("Treatment"), Align::Left, 50},
                     {QStringLiteral("Teeth"), Align::Left, 24},
                     {(chargesAreFees(layout) ? QStringLiteral("Fee (%1)") : QStringLiteral("Charge (%1)")).arg(currency),
                      Align::Right, 16}};
    return table;
}

QStringList itemLine(const PrintRow &row, Layout layout, ChargesShown shown)
{
    QString amount;
    // TotalsOnly leaves the amount cell empty; both other answers show the per-item text.
    if (shown != ChargesShown::TotalsOnly)
        amount = chargesAreFees(layout) ? row.feeText : row.chargeText;
    return {row.number, row.description, row.teeth, amount};
}

// What the patient pays for the printed items, in the layout's terms.
Money amountOf(const CourseTotals &totals, Layout layout)
{
    // Uses the totals' all() figure, the fee or the charge chosen the same way as the per-item
    // column, so the total matches what the items show.
    return chargesAreFees(layout) ? totals.all().dentistFee : totals.all().patientCharge;
}

// The money below the items under its heading: caption and amount, the last line in bold.
void addSummary(practice::PrintDocument &document, const QString &currency,
                const std::vector<std::pair<QString, QString>> &lines)
{
    PrintTable table;
    table.columns = {{QStringLiteral("Description"), Align::Left, 80},
                     {QStringLiteral("Amount (%1)").arg(currency), Align::Right, 16}};
    // Only the last pair goes to totals, so a single pair is printed as a total alone.
    for (size_t i = 0; i < lines.size(); ++i)
        (i + 1 == lines.size() ? table.totals : table.rows).push_back({lines[i].first, lines[i].second});
    document.addHeading(QStringLiteral("Summary"));
    document.addTable(std::move(table));
}

// The item rows in their tables: one table closed by its total, or in the
// NHS-and-private layout a heading and a table closed by its sub-total for
// each part, then the two parts' sum.
void addItems(practice::PrintDocument &document, const PrintRows &printed, Layout layout, ChargesShown shown,
              const QString &currency, const QString &totalCaption)
{
    PrintTable table = itemTable(layout, currency);
    std::vector<std::pair<QString, QString>> subTotals;
    for (const PrintRow &row : printed.rows) {
        if (row.isItem()) {
            table.rows.push_back(itemLine(row, layout, shown));
        } else if (row.kind == NhsHeadingRow || row.kind == PrivateHeadingRow) {
            document.addHeading(row.description);
            subTotals.push_back({row.description, QString()});
        } else if (row.kind == NhsSubTotalRow || row.kind == PrivateSubTotalRow) {
            // Sub-totals always use the charge text, whatever the layout.
            table.totals.push_back({QString(), row.description, QString(), row.chargeText});
            subTotals.back().second = row.chargeText;
            if (table.rows.empty())
                table.rows.push_back({QString(), QStringLiteral("None"), QString(), QString()});
            // Adds the finished table and puts a fresh empty table with the same columns in its
            // place for the next part.
            document.addTable(std::exchange(table, itemTable(layout, currency)));
        }
    }
    const QString total = amountText(amountOf(printed.totals, layout));
    // In the NHS-and-private layout the parts were already added as tables, and the grand total
    // goes into a summary of each part's sub-total. Any rows left in the current table are not
    // printed.
    if (layout == Layout::NhsAndPrivate) {
        subTotals.push_back({totalCaption, total});
        addSummary(document, currency, subTotals);
    } else {
        table.totals.push_back({QString(), totalCaption, QString(), total});
        document.addHeading(QStringLiteral("Treatment"));
        document.addTable(std::move(table));
    }
    if (layout == Layout::Nhs || layout == Layout::NhsAndPrivate)
        document.addParagraph(BandNote);
}

// The patient's payments towards the course.
Money receivedFor(db::Database &db, int patient, int course)
{
    Money received;
    for (const accounts::Posting &posting : accounts::postingsOf(db, patient))
        if (posting.course == course && posting.patient > Money())
            received += posting.patient;
    return received;
}

// The care plan's discount: its `PlanDiscount` row (number: the plan's
// organisation, text: the percentage); nullopt when the plan has none.
std::optional<Money> discountPercentage(db::Database &db, int carePlan)
{
    // The first entry whose number is the plan wins; its text is read as money, so "10" means 10
    // percent.
    for (const practice::GlobalListEntry &entry : practice::getGlobalList(db, PlanDiscountItem))
        if (entry.number == carePlan)
            return Money::parse(entry.text.trimmed());
    return std::nullopt;
}

// Multiplies the two unit counts and divides by 100 pounds' worth of units, adding half the
// divisor to round. For example, 200.00 at 10.00 percent gives 20.00.
Money percentOf(Money amount, Money percentage)
{
    const qint64 unitsPerPound = Money::fromPounds(1).units();
    const qint64 scaled = amount.units() * percentage.units();
    const qint64 divisor = 100 * unitsPerPound;
    return Money::fromUnits((scaled + divisor / 2) / divisor).roundedToPence();
}

// Shared by both letters; the invoice puts them after its invoice and account numbers.
std::vector<std::pair<QString, QString>> letterFields(const practice::Services &services, const Addressee &to)
{
    return {{QStringLiteral("Date"), longDate(services.clock.today())},
            {QStringLiteral("Practitioner"), people::personName(services.db, to.dentist)}};
}

} // namespace

QString statusCaption(Printout printout)
{
    return printout == Printout::Estimate ? QStringLiteral("Printing Course Estimate")
                                          : QStringLiteral("Printing Course Invoice");
}

// The estimate ends with the items and their total: it has no money summary and no statements.
practice::PrintDocument estimateDocument(const practice::Services &services, int course, Layout layout,
                                         const PrintRows &rows, ChargesShown shown)
{
    const Addressee to = addresseeOf(services.db, course);
    practice::PrintDocument document = letterOf(services, titleOf(layout));
    document.addParagraph(to.address);
    document.addFields(letterFields(services, to));
    document.addParagraph(to.salutation);
    document.addParagraph(introduction(layout, to.acceptance));
    addItems(document, rows, layout, shown, services.session.currencySymbol, QStringLiteral("Total estimated cost"));
    return document;
}

practice::PrintDocument invoiceDocument(const practice::Services &services, int course, Layout layout,
                                        const PrintRows &rows, ChargesShown shown, qint64 invoiceNo, Money carePlan)
{
    db::Database &db = services.db;
    const QString &currency = services.session.currencySymbol;
    const Addressee to = addresseeOf(db, course);
    // Trimming drops the trailing space of InvoiceTitle.
    practice::PrintDocument document = letterOf(services, InvoiceTitle.trimmed());
    document.addParagraph(to.address);
    std::vector<std::pair<QString, QString>> fields{{QStringLiteral("Invoice No"), QString::number(invoiceNo)},
                                                    {QStringLiteral("Account No"), QString::number(to.patient)}};
    for (auto &field : letterFields(services, to))
        fields.push_back(std::move(field));
    document.addFields(std::move(fields));
    addItems(document, rows, layout, shown, currency, QStringLiteral("Total"));

    const Money invoiced = amountOf(rows.totals, layout);
    std::vector<std::pair<QString, QString>> money{{QStringLiteral("Invoice Amount"), amountText(invoiced)}};
    Money due = invoiced;
    if (layout == Layout::CarePlan) {
        const int plan = people::carePlanOf(db, to.patient);
        // A plan without a PlanDiscount entry adds no discount line and no reduction.
        if (const std::optional<Money> percentage = discountPercentage(db, plan)) {
            // The discount is taken from the invoiced amount before the care-plan amount is
            // subtracted.
            const Money discount = percentOf(invoiced, *percentage);
            money.push_back({QStringLiteral("Less %1% Care Plan discount on Invoice Amount:").arg(percentage->toPlain()),
                             amountText(discount)});
            due -= discount;
        }
        if (!carePlan.isZero())
            money.push_back({QStringLiteral("Care plan amount"), amountText(carePlan)});
        // The care-plan amount is subtracted even when zero, and the due amount never goes below
        // zero. For example, invoiced 200.00 with 10% gives 180.00; a care plan of 50.00 leaves
        // 130.00, and one of 250.00 leaves 0.00.
        due = std::max(due - carePlan, Money());
    }
    // PerItemPaidInFull shows the due amount as received, so Outstanding prints as a plain zero;
    // otherwise the ledger's payments are summed.
    const Money received = shown == ChargesShown::PerItemPaidInFull ? due : receivedFor(db, to.patient, course);
    money.push_back({QStringLiteral("Amount Due"), amountText(due)});
    money.push_back({QStringLiteral("Amount Received"), amountText(received)});
    money.push_back({QStringLiteral("Outstanding"), balanceText(due - received)});
    addSummary(document, currency, money);
    // Payment statement first, then thanks; an empty setting adds no paragraph.
    for (const QString &item : {PaymentStatementItem, ThanksStatementItem})
        if (const QString statement = practice::getGlobalText(db, item).trimmed(); !statement.isEmpty())
            document.addParagraph(statement);
    return document;
}

std::optional<practice::PrintDocument> coursePrintout(const practice::Services &services, const PrintChoice &choice)
{
    db::Database &db = services.db;
    // This writes to the database before anything is asked, so null states become 0 even when the
    // command prints nothing.
    zeroNullStates(db, choice.course);
    // Only the planned-items source is checked, and before the charges question, so "Nothing to
    // Print" comes without a question.
    if (choice.source == ItemSource::PlannedItems) {
        const EstimateLists lists = estimateLists(db, choice.course);
        if (lists.plannedNhs.empty() && lists.plannedPrivate.empty()) {
            services.prompter.inform(NothingToPrint);
            return std::nullopt;
        }
    }
    const platform::Answer answer = services.prompter.askYesNoCancel(ChargesQuestion);
    const ChargesShown shown = answer == platform::Answer::Yes  ? ChargesShown::PerItem
                               : answer == platform::Answer::No ? ChargesShown::TotalsOnly
                                                                : ChargesShown::PerItemPaidInFull;
    const Layout layout = layoutOf(db, choice.course, choice.privateCourse);
    const PrintRows rows = rebuildPrintRows(services, choice.course, choice.source, layout);

    const OwnDocument own = ownDocumentOf(choice.printout, layout);
    // The flag defaults to 0, so the practice's document opens only when the flag is set to
    // exactly 1.
    if (services.workstation.getLocalNumber(own.flag, 0) == 1) {
        const QString path = services.workstation.getLocalText(own.document).trimmed();
        if (path.isEmpty() || !services.desktop.openFile(path))
            services.prompter.inform(QStringLiteral("The practice's document \"%1\" could not be opened. Please check "
                                                    "the workstation setting %2.")
                                         .arg(path, own.document),
                                     QString(), platform::PromptIcon::Warning);
        // The command ends here whether or not the document opened, so no invoice number is used.
        return std::nullopt;
    }
    if (choice.printout == Printout::Estimate)
        return estimateDocument(services, choice.course, layout, rows, shown);
    // The invoice counter advances only here, when the built-in invoice is built.
    return invoiceDocument(services, choice.course, layout, rows, shown,
                           practice::nextGlobalCounter(db, InvoiceCounter), choice.carePlan);
}

} // namespace kest::estimates
