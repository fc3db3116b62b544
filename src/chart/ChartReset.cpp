/*
 * Guards removal of a patient's whole chart with the practice's password, and sets that password.
 * The practice is the row of type Practice with the lowest Payroll ID in Employee Data; its oldest
 * row in Passwords is checked with practice::verifyPassword. resetChartImage asks for the
 * password, reports a refused or unreadable stored value, asks for confirmation, and only then
 * calls removeFormChart, which deletes the form's ChartTreatment rows and leaves the treatment
 * items alone.
 */
#include "chart/ChartReset.h"

#include "chart/ChartRows.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"
#include "practice/Passwords.h"
#include "practice/Services.h"

namespace kest::chart {

namespace {

std::optional<int> practicePersonId(db::Database &db)
{
    // ORDER BY with LIMIT 1 fixes the choice when several rows are of type Practice, so setting
    // and checking the password both use the lowest Payroll ID.
    const db::ResultSet rows =
        db.query(u"SELECT `Payroll ID` FROM `Employee Data` WHERE `Type` = 'Practice' ORDER BY `Payroll ID` LIMIT 1");
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().int32(u"Payroll ID");
}

enum class PasswordCheck { Accepted, Refused, Unreadable, Cancelled };

PasswordCheck askPracticePassword(const practice::Services &services)
{
    const std::optional<QString> typed = services.prompter.askPassword(QStringLiteral("Please admin Password"),
                                                                       QStringLiteral("Admin Password Required"));
    // A cancelled prompt returns before any database read, and the caller shows nothing more.
    if (!typed)
        return PasswordCheck::Cancelled;
    const std::optional<int> practice = practicePersonId(services.db);
    // With no practice row there is no stored value to read, and that case is reported the same
    // way as a stored value that is not a password hash.
    const std::optional<QString> stored =
        practice ? services.db.scalar(u"SELECT `Password` FROM `Passwords` WHERE `PersonId` = ? ORDER BY `id` LIMIT 1",
                                      {*practice})
                 : std::nullopt;
    // Unreadable covers three cases: a missing practice row, a missing password row, and stored
    // text that isPasswordHash rejects. Each one gets the corrupted-files messages rather than
    // Incorrect Password.
    if (!stored || !practice::isPasswordHash(*stored))
        return PasswordCheck::Unreadable;
    return practice::verifyPassword(*stored, *typed) ? PasswordCheck::Accepted : PasswordCheck::Refused;
}

} // namespace

void setPracticePassword(db::Database &db, const QString &password)
{
    const std::optional<int> practice = practicePersonId(db);
    // Throwing before the transaction starts leaves Passwords untouched when there is no practice
    // row.
    if (!practice)
        throw std::runtime_error("the practice has no row of its own in Employee Data");
    // The delete and the insert are committed together, so the practice ends with one password row
    // and any duplicates are replaced. If the insert throws, commit is never reached.
    db::Transaction transaction(db);
    db.exec(u"DELETE FROM `Passwords` WHERE `PersonId` = ?", {*practice});
    db.exec(u"INSERT INTO `Passwords` (`PersonId`, `Password`) VALUES (?, ?)",
            {*practice, practice::storedPasswordHash(password)});
    transaction.commit();
}

bool resetChartImage(const practice::Services &services, int form)
{
    platform::Prompter &prompter = services.prompter;
    switch (askPracticePassword(services)) {
    case PasswordCheck::Cancelled:
        return false;
    case PasswordCheck::Refused:
        prompter.inform(QStringLiteral("Incorrect Password"));
        return false;
    case PasswordCheck::Unreadable:
        prompter.inform(QStringLiteral("Your Password files have been corrupted."));
        prompter.inform(QStringLiteral("Please contact Kest."));
        return false;
    case PasswordCheck::Accepted:
        break;
    }
    // Confirmation is asked only after the password is accepted, so a refused or cancelled
    // password never reaches this question.
    if (!prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to delete the complete charting for this "
                                                   "patient? Please note the treatments will NOT be deleted"),
                                    QStringLiteral("Remove charting information")))
        return false;
    // The count of deleted rows is not used, so a form with no chart rows still answers true.
    removeFormChart(services.db, form);
    return true;
}

} // namespace kest::chart
