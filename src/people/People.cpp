/*
 * Helpers over the people table. They number new rows from the PatNo counter, test that
 * practitioners are set up, and read a patient's contract and care plan. They also spot possible
 * duplicate patients and build names, letter headings and address blocks from the row's columns.
 * The functions that take Services also speak to the user through its prompter and report the
 * answer as a bool. The others take only the database.
 */
#include "people/People.h"

#include "core/TextParts.h"
#include "db/Database.h"
#include "people/PostalAddress.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"

#include <QStringList>

namespace kest::people {

namespace {

// A word is mixed case when some character after the first is upper case and some character is
// lower case. "McKenzie" and "O'Neil" qualify; "SMITH" and "smith" do not, so those are recased.
bool isMixedCase(const QString &word)
{
    bool laterUpper = false;
    bool anyLower = false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        laterUpper = laterUpper || (i > 0 && word[i].isUpper());
        anyLower = anyLower || word[i].isLower();
    }
    return laterUpper && anyLower;
}

} // namespace

int nextPayrollId(db::Database &db)
{
    // Each call takes the counter's next value, narrowed to int.
    return int(practice::nextGlobalCounter(db, QStringLiteral("PatNo")));
}

bool practitionersSetUp(db::Database &db)
{
    const bool anyDentist = db.scalarInteger(
        QStringLiteral("SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Dentist'")) > 0;
    // Both tests must hold: at least one Dentist row, and the PatNo counter at 3 or more.
    return anyDentist && practice::getGlobalNumber(db, QStringLiteral("PatNo")) >= 3;
}

bool checkPractitionersSetUp(practice::Services &services)
{
    if (practitionersSetUp(services.db))
        return true;
    services.prompter.inform(QStringLiteral("Practitioners Must be setup\n\nUnable to carry out the request"),
                             QStringLiteral("Contact System Administrator"));
    return false;
}

QString contractOf(db::Database &db, int payrollId)
{
    // value_or gives an empty string when the query yields no value.
    return db.scalar(QStringLiteral("SELECT `Contract` FROM `Employee Data` WHERE `Payroll ID` = ?"), {payrollId})
        .value_or(QString());
}

int carePlanOf(db::Database &db, int payrollId)
{
    const QString contract = contractOf(db, payrollId);
    // With no contract the organisation lookup is skipped and the result is 0.
    if (contract.isEmpty())
        return 0;
    // If several organisations share the name, the lowest Organisation ID is taken.
    return int(db.scalarInteger(
        QStringLiteral("SELECT `Organisation ID` FROM `tblOrganisation` WHERE `Organisation` = ? "
                       "ORDER BY `Organisation ID` LIMIT 1"),
        {contract}));
}

int carePlanOfCurrentPatient(practice::Services &services)
{
    return carePlanOf(services.db, services.session.currentPatient);
}

bool possibleDuplicate(db::Database &db, const QDate &dateOfBirth, const QString &forenames,
                       const QString &surname, int payrollId)
{
    // Excludes the row with the given id, so a patient being re-saved does not match itself.
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Patient' "
                                           "AND `Date of Birth` = ? AND `Forenames` = ? AND `Surname` = ? "
                                           "AND `Payroll ID` <> ?"),
                            {dateOfBirth, forenames, surname, payrollId})
        > 0;
}

bool confirmNotDuplicate(practice::Services &services, const QDate &dateOfBirth, const QString &forenames,
                         const QString &surname, int payrollId)
{
    if (!possibleDuplicate(services.db, dateOfBirth, forenames, surname, payrollId))
        return true;
    // Yes lets the caller go on saving; no makes it stop.
    return services.prompter.askYesNo(
        QStringLiteral("It appears that this patient may already exist. Would you like to continue anyway?"),
        QStringLiteral("Duplicate Patient Found"));
}

QString practiceHeading(db::Database &db)
{
    // Only the lowest-numbered Practice row is used.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Title`, `Forenames`, `Surname`, ") + QString::fromLatin1(PostalAddressColumns)
        + QStringLiteral(", `Telephone No`, `Fax`, `E-Mail` FROM `Employee Data` WHERE `Type` = 'Practice' "
                         "ORDER BY `Payroll ID` LIMIT 1"));
    if (rows.isEmpty())
        return {};
    const db::Row practice = rows.first();
    QStringList lines{joinNonEmpty({practice.text(u"Title"), practice.text(u"Forenames"), practice.text(u"Surname")},
                                   QStringLiteral(" "))};
    lines << PostalAddress::of(practice).lines();
    const std::pair<const char16_t *, QString> numbers[] = {{u"Telephone No", QStringLiteral("Tel: ")},
                                                            {u"Fax", QStringLiteral("Fax: ")},
                                                            {u"E-Mail", QStringLiteral("email: ")}};
    // Each number is added with its label only when it has text after trimming, so a blank Fax
    // adds no line.
    for (const auto &[column, label] : numbers) {
        if (!practice.text(column).trimmed().isEmpty())
            lines << label + practice.text(column).trimmed();
    }
    return joinNonEmpty(lines, QStringLiteral("\n"));
}

QString patientAddressBlock(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(QStringLiteral("SELECT `Title`, `Forenames`, `Surname`, ")
                                            + QString::fromLatin1(PostalAddressColumns)
                                            + QStringLiteral(" FROM `Employee Data` WHERE `Payroll ID` = ?"),
                                        {payrollId});
    if (rows.isEmpty())
        return {};
    const db::Row person = rows.first();
    // The name line is capitalised as a whole.
    QStringList lines{capitaliseWords(joinNonEmpty(
        {person.text(u"Title"), person.text(u"Forenames"), person.text(u"Surname")}, QStringLiteral(" ")))};
    PostalAddress address = PostalAddress::of(person);
    // Works through pointers so the address fields are changed in place before lines() reads them.
    for (QString *line : {&address.address1, &address.address2, &address.address3, &address.town, &address.county})
        *line = capitaliseWords(*line);
    // The post code is upper-cased instead of capitalised, so "ab1 2cd" becomes "AB1 2CD".
    address.postCode = address.postCode.toUpper();
    lines << address.lines();
    return joinNonEmpty(lines, QStringLiteral("\n"));
}

QString dentistName(db::Database &db, int payrollId)
{
    // Formats a dentist exactly as any other person.
    return personName(db, payrollId);
}

QString personName(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Forenames`, `Title`, `Surname` FROM `Employee Data` WHERE `Payroll ID` = ?"),
        {payrollId});
    if (rows.isEmpty())
        return {};
    const db::Row person = rows.first();
    return joinNonEmpty({person.text(u"Title"), person.text(u"Forenames"), person.text(u"Surname")},
                        QStringLiteral(" "));
}

QString capitaliseWords(const QString &text)
{
    // simplified() and SkipEmptyParts drop surrounding spaces and collapse inner ones, so "  JOHN
    // smith " becomes "John Smith".
    QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words) {
        if (!isMixedCase(word))
            word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

std::vector<EthnicGroup> ethnicGroups(db::Database &db)
{
    std::vector<EthnicGroup> groups;
    // Read in `id` order, which is the order the list is offered in.
    for (const db::Row row : db.query(QStringLiteral("SELECT `Code`, `Ethnic Group` FROM `Ethnic Groups` ORDER BY `id`")))
        groups.push_back({row.text(u"Code"), row.text(u"Ethnic Group")});
    return groups;
}

} // namespace kest::people
