/*
 * Builds the printable account statement. It holds the letterhead and account fields, a table of
 * course balances, a table of every posting with a totals row, and a closing sentence on the
 * balance. The course balances and the postings come from separate ledger queries. The totals row
 * and the sentence are worked out from the postings already read. Amounts follow the ledger's sign
 * rule and print as Money::toDisplay gives them.
 */
#include "accounts/Statement.h"

#include "accounts/Ledger.h"
#include "core/DateText.h"
#include "db/Database.h"
#include "people/PostalAddress.h"

namespace kest::accounts {

namespace {

using practice::Align;
using practice::PrintTable;

QStringList patientAddress(db::Database &db, int patient)
{
    // Selects only the postal address columns. A patient with no row gets no lines, leaving the
    // Address field empty.
    const db::ResultSet rows = db.query(QStringLiteral("SELECT %1 FROM `Employee Data` WHERE `Payroll ID` = ?")
                                            .arg(QLatin1String(people::PostalAddressColumns)),
                                        {patient});
    return rows.isEmpty() ? QStringList() : people::PostalAddress::of(rows.first()).lines();
}

// "Patient (£)" and "Dentist (£)" captions with the two amounts right aligned.
std::vector<PrintTable::Column> withAmountColumns(std::vector<PrintTable::Column> columns, const QString &currency)
{
    // The two amount columns are appended after the caller's own columns, so both tables end with
    // the patient and dentist sides, each 22 wide.
    columns.push_back({QStringLiteral("Patient (%1)").arg(currency), Align::Right, 22});
    columns.push_back({QStringLiteral("Dentist (%1)").arg(currency), Align::Right, 22});
    return columns;
}

// Only the patient side decides the sentence. A side of -25 with currency "£" gives "Balance due
// from the patient: £" followed by 25 as toDisplay shows it, because the amount is negated before
// display.
QString balanceSentence(Money patientSide, const QString &currency)
{
    if (patientSide < Money())
        return QStringLiteral("Balance due from the patient: %1%2").arg(currency, (-patientSide).toDisplay());
    if (patientSide > Money())
        return QStringLiteral("The account is in credit by %1%2").arg(currency, patientSide.toDisplay());
    return QStringLiteral("Nothing is owed on this account.");
}

} // namespace

practice::PrintDocument accountStatement(db::Database &db, int patient, const QDate &today,
                                         const QString &currencySymbol)
{
    practice::PrintDocument document;
    document.title = StatementTitle;
    document.letterhead = practice::practiceLetterhead(db);
    document.printed = today;

    // The found flag is not checked, so an unknown patient prints empty names.
    const AccountNames names = accountNames(db, patient);
    document.addFields({{QStringLiteral("Patient"), names.patient},
                        {QStringLiteral("Address"), patientAddress(db, patient).join(QStringLiteral(", "))},
                        {QStringLiteral("Account No"), QString::number(patient)},
                        {QStringLiteral("Dentist"), names.dentist},
                        {QStringLiteral("Date"), toDisplayDate(today)}});

    PrintTable courses;
    courses.columns = withAmountColumns({{QStringLiteral("Course Ref"), Align::Left, 22},
                                         {QStringLiteral("Trans Ref"), Align::Left, 22}},
                                        currencySymbol);
    // courseBalances already leaves out groups whose sides both sum to 0. A posting with no course
    // or record shows an empty reference through referenceText.
    for (const CourseBalance &c : courseBalances(db, patient))
        courses.rows.push_back({referenceText(c.course), referenceText(c.typeRef), c.balance.patient.toDisplay(),
                                c.balance.dentist.toDisplay()});
    document.addHeading(QStringLiteral("Courses with a balance"));
    // An empty list prints "None." instead of a table of bare captions.
    if (courses.rows.empty())
        document.addParagraph(QStringLiteral("None."));
    else
        document.addTable(std::move(courses));

    PrintTable postings;
    postings.columns = withAmountColumns({{QStringLiteral("Date"), Align::Left, 22},
                                          {QStringLiteral("Course Ref"), Align::Left, 22},
                                          {QStringLiteral("Trans Ref"), Align::Left, 20},
                                          {QStringLiteral("Item Description"), Align::Left, 72}},
                                         currencySymbol);
    // Read once and used for both the rows and the totals, so the two always agree.
    const std::vector<Posting> all = postingsOf(db, patient);
    for (const Posting &p : all)
        postings.rows.push_back({toDisplayDate(p.date), referenceText(p.course), referenceText(p.typeRef), p.item,
                                 p.patient.toDisplay(), p.dentist.toDisplay()});
    const Balance total = balanceOf(all);
    // Three blank cells and a caption line the totals up under the amount columns of the
    // six-column table.
    postings.totals.push_back({QString(), QString(), QString(), QStringLiteral("Account totals"),
                               total.patient.toDisplay(), total.dentist.toDisplay()});
    document.addHeading(QStringLiteral("Transactions"));
    document.addTable(std::move(postings));
    // The sentence uses only the patient side; the dentist side's total appears just in the table.
    document.addParagraph(balanceSentence(total.patient, currencySymbol));
    document.addParagraph(QStringLiteral("Charges are shown as negative amounts and payments as positive ones."));
    return document;
}

} // namespace kest::accounts
