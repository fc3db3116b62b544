/*
 * Handles logging in and out against the shared log table tblLogManager and the Person accounts.
 * That table holds one row per logged-on user (by Payroll_ID), a row per workstation (Name is the
 * computer name, Payroll_ID -1) and popup messages addressed to a computer (Module is its name).
 * logIn checks the password first, then calls recordLogin in a transaction, retrying when the
 * database ends it as a deadlock victim, and shows any message only after the transaction has
 * finished. completeLogin runs once the menu shows, and logOut undoes what a login recorded, using
 * the row id it saved in the workstation settings.
 */
#include "shell/Login.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"
#include "practice/AccessLevel.h"
#include "practice/Passwords.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"
#include "shell/SchemaUpgrade.h"

#include <QDir>

namespace kest::shell {

namespace {

const QString UserNameItem = QStringLiteral("UserName");
const QString MainMenuModule = QStringLiteral("Main Menu");

bool isAdministrator(const QString &name)
{
    // The comparison ignores case, so "administrator" also counts; the name is not trimmed.
    return name.toUpper() == QLatin1String("ADMINISTRATOR");
}

// The first account among rows whose stored hash the typed password verifies.
std::optional<Account> verifiedAccount(const db::ResultSet &rows, const QString &password)
{
    // Rows are tried in query order and the stored hash is trimmed first. Level and EmployeeIndex
    // read as 0 when the column is null.
    for (const db::Row row : rows)
        if (practice::verifyPassword(row.text(u"Password").trimmed(), password))
            return Account{row.int32(u"id"), row.text(u"Name"), row.int32(u"Level", 0), row.int32(u"EmployeeIndex", 0)};
    return std::nullopt;
}

// MariaDB's error for the transaction it stops when two wait on each other.
constexpr unsigned int DeadlockVictim = 1213;
constexpr int LoginAttempts = 3;

void addUserRow(db::Database &db, int payrollId, const QString &module, int level)
{
    // The Name column gets getEmployeeName's text, so an unknown payroll ID is logged as "-1".
    db.exec(u"INSERT INTO `tblLogManager` (`Payroll_ID`, `Name`, `Module`, `AccessLevel`) VALUES (?, ?, ?, ?)",
            {payrollId, getEmployeeName(db, payrollId), module, level});
}

// Checks the account and records the user, in one transaction and without a
// word to the user (a message box must not hold the other workstations' locks).
LoginResult recordLogin(practice::Services &services, int payrollId, const QString &name, const QString &password,
                        const std::optional<Account> &matched)
{
    db::Database &db = services.db;
    // Each early return leaves without commit(); only a complete login reaches the commit below.
    db::Transaction transaction(db);
    // A locking read: a second workstation logging on the same user waits here
    // until this login is recorded, and then finds it.
    const bool loggedOn =
        !db.query(u"SELECT id FROM `tblLogManager` WHERE `PayRoll_ID` = ? FOR UPDATE", {payrollId}).isEmpty();
    // An administrator may log on while already logged on elsewhere; no second row is added for
    // them below.
    if (loggedOn && !isAdministrator(name))
        return LoginResult::AlreadyLoggedOn;
    if (!matched)
        return LoginResult::NotFound;
    Account account = *matched;
    // matched came from comparing trimmed names, so for the administrator the name as typed must
    // also verify against an account before that account is used.
    if (isAdministrator(name)) {
        const std::optional<Account> exact =
            verifiedAccount(db.query(u"SELECT * FROM `Person` WHERE `Name` = ? ORDER BY id", {name}), password);
        if (!exact)
            return LoginResult::NotFound;
        account = *exact;
    }
    practice::WorkstationSettings &workstation = services.workstation;
    if (!loggedOn) {
        addUserRow(db, payrollId, MainMenuModule, account.level);
        // The setting stores the id of the row just inserted, so logOut can later delete exactly
        // this row.
        if (!workstation.putLocalSetting(QString::fromLatin1(LoggedOnRowItem), QString::number(payrollId),
                                         qint64(db.lastInsertId())))
            return LoginResult::NotRecorded;
    }
    // Every window reads the access level from here: a login it cannot hold is no login.
    if (!workstation.putLocalSetting(UserNameItem, name, account.level))
        return LoginResult::NotRecorded;
    transaction.commit();
    practice::Session &session = services.session;
    session.userPayrollId = payrollId;
    session.loginName = name;
    session.accessLevel = account.level;
    // The session and working identity are set only after the commit succeeds.
    services.db.setWorkingIdentity(name, services.system.computerName());
    return LoginResult::LoggedIn;
}

void tellLoginResult(practice::Services &services, LoginResult result)
{
    platform::Prompter &prompter = services.prompter;
    switch (result) {
    case LoginResult::LoggedIn:
        return;
    case LoginResult::AlreadyLoggedOn:
        prompter.inform(QStringLiteral("User already logged on to another machine"), {}, platform::PromptIcon::Information);
        return;
    case LoginResult::NotFound:
        prompter.inform(QStringLiteral("User login Name or Password not found"), QStringLiteral("Invalid Login"),
                        platform::PromptIcon::Information);
        return;
    case LoginResult::NotRecorded:
        services.log.write(QStringLiteral("login"),
                           QStringLiteral("UserName could not be written to ") + services.workstation.path());
        prompter.inform(QStringLiteral("The login cannot be recorded on this workstation: its settings file %1 "
                                       "cannot be written.")
                            .arg(QDir::toNativeSeparators(services.workstation.path())),
                        QStringLiteral("Invalid Login"), platform::PromptIcon::Warning);
        return;
    }
}

void registerWorkstation(practice::Services &services)
{
    const QString computer = services.system.computerName();
    db::Database &db = services.db;
    // A workstation keeps one row: if several share its name, only the one with the lowest id is
    // reset.
    if (db.scalarInteger(u"SELECT COUNT(*) FROM `tblLogManager` WHERE `Name` = ?", {computer}) == 0)
        db.exec(u"INSERT INTO `tblLogManager` (`Name`, `Payroll_ID`, `AccessLevel`) VALUES (?, -1, ?)",
                {computer, practice::access::Workstation});
    else
        db.exec(u"UPDATE `tblLogManager` SET `Payroll_ID` = -1, `AccessLevel` = ? WHERE `Name` = ? ORDER BY id LIMIT 1",
                {practice::access::Workstation, computer});
}

bool showDaysFor(db::Database &db, int payrollId)
{
    db::ResultSet rows = db.query(u"SELECT ShowDays FROM `Person` WHERE `EmployeeIndex` = ? ORDER BY id LIMIT 1",
                                  {payrollId});
    // With no account for the payroll ID, the first Person row decides, e.g. payroll 0 with no
    // account uses the lowest-id account's ShowDays.
    if (rows.isEmpty())
        rows = db.query(u"SELECT ShowDays FROM `Person` ORDER BY id LIMIT 1");
    return !rows.isEmpty() && rows.first().flag(u"ShowDays");
}

} // namespace

std::vector<StaffMember> staffList(db::Database &db)
{
    std::vector<StaffMember> staff;
    // Only employees whose Type maps to an SType of 'Staff' are listed, with two spaces between
    // forenames and surname.
    for (const db::Row row : db.query(u"SELECT `Employee Data`.`Employee ID`, `Employee Data`.`Payroll ID`, "
                                      u"CONCAT(`Employee Data`.Forenames,'  ',`Employee Data`.Surname) As FullName, "
                                      u"Staff.SType, `Employee Data`.Surname "
                                      u"FROM `Employee Data` INNER JOIN Staff ON `Employee Data`.Type = Staff.Staff "
                                      u"WHERE (((Staff.SType)='Staff'))"))
        staff.push_back({row.int32(u"Payroll ID"), row.text(u"FullName")});
    return staff;
}

std::optional<Account> accountOfEmployee(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM `Person` WHERE `EmployeeIndex` = ? ORDER BY id LIMIT 1",
                                        {payrollId});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    return Account{row.int32(u"id"), row.text(u"Name"), row.int32(u"Level", 0), row.int32(u"EmployeeIndex", 0)};
}

AccountAdded addAccount(db::Database &db, const NewAccount &account)
{
    // The name is compared trimmed but stored as given. Employee 0 skips the Employee Data check.
    if (db.scalarInteger(u"SELECT COUNT(*) FROM `Person` WHERE Trim(`Name`) = ?", {account.name.trimmed()}) > 0)
        return AccountAdded::NameInUse;
    if (account.employee != 0
        && db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Payroll ID` = ?", {account.employee}) == 0)
        return AccountAdded::NoSuchEmployee;
    db.exec(u"INSERT INTO `Person` (`Name`, `Password`, `Level`, `EmployeeIndex`, `ShowDays`) VALUES (?, ?, ?, ?, ?)",
            {account.name, practice::storedPasswordHash(account.password), account.level, account.employee,
             db::SqlValue::flag(account.showDays)});
    return AccountAdded::Added;
}

int getLogonId(db::Database &db, const practice::WorkstationSettings &settings)
{
    return int(db.scalarInteger(u"SELECT id FROM `Person` WHERE `Name` = ? ORDER BY id LIMIT 1",
                                {settings.getLocalText(UserNameItem)}));
}

bool userAlreadyLoggedOn(db::Database &db, int payrollId)
{
    return db.scalarInteger(u"SELECT COUNT(*) FROM `tblLogManager` WHERE `PayRoll_ID` = ?", {payrollId}) > 0;
}

QString getEmployeeName(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(u"SELECT Forenames, Surname FROM `Employee Data` WHERE `Payroll ID` = ?",
                                        {payrollId});
    if (rows.isEmpty())
        return payrollId == 0 ? QStringLiteral("Administrator") : QStringLiteral("-1");
    return rows.first().text(u"Forenames") + QStringLiteral("  ") + rows.first().text(u"Surname");
}

void logModuleUse(practice::Services &services, int payrollId, const QString &module)
{
    db::Database &db = services.db;
    const db::ResultSet rows = db.query(u"SELECT id, `Message` FROM `tblLogManager` WHERE `Payroll_ID` = ? "
                                        u"ORDER BY id LIMIT 1",
                                        {payrollId});
    const int level = practice::getAccessLevel(services.workstation);
    if (rows.isEmpty()) {
        addUserRow(db, payrollId, module, level);
        return;
    }
    const db::Row row = rows.first();
    const QString message = row.text(u"Message");
    bool keepMessage = true;
    // Messages of two characters or fewer are kept without asking.
    if (message.size() > 2)
        keepMessage = services.prompter.askYesNo(message + QStringLiteral("\n\nKeep Message?"), {});
    // The user's lowest-id row is reused and rewritten with the current module, name and access
    // level.
    db.exec(keepMessage ? u"UPDATE `tblLogManager` SET `Payroll_ID` = ?, `Name` = ?, `Module` = ?, `AccessLevel` = ? "
                          u"WHERE id = ?"
                        : u"UPDATE `tblLogManager` SET `Payroll_ID` = ?, `Name` = ?, `Module` = ?, `AccessLevel` = ?, "
                          u"`Message` = NULL WHERE id = ?",
            {payrollId, getEmployeeName(db, payrollId), module, level, row.int32(u"id")});
}

void tidyWorkstationRows(practice::Services &services, bool askAboutMessages)
{
    db::Database &db = services.db;
    const QString computer = services.system.computerName();
    // Popup messages are deleted only when the user is asked and answers no; otherwise they stay
    // for a later login.
    if (askAboutMessages && db.scalarInteger(u"SELECT COUNT(*) FROM `tblLogManager` WHERE `Module` = ?", {computer}) > 0
        && !services.prompter.askYesNo(QStringLiteral("You have undeleted popup messages. Do you wish to keep them for later"),
                                       QStringLiteral("Unread Popup messages")))
        db.exec(u"DELETE FROM `tblLogManager` WHERE `Module` = ?", {computer});
    db.exec(u"DELETE FROM `tblLogManager` WHERE `Name` = ?", {computer});
}

void logOut(practice::Services &services, bool askAboutMessages)
{
    practice::WorkstationSettings &workstation = services.workstation;
    const QString rowItem = QString::fromLatin1(LoggedOnRowItem);
    if (workstation.hasItem(rowItem)) {
        const QString payrollId = workstation.getLocalText(rowItem);
        // Both the id and the payroll ID must match, so a row whose id now belongs to another user
        // is left alone.
        if (services.db.exec(u"DELETE FROM `tblLogManager` WHERE id = ? AND `Payroll_ID` = ?",
                             {workstation.getLocalNumber(rowItem, 0), payrollId.toInt()})
            > 0)
            services.log.write(QStringLiteral("login"),
                               QStringLiteral("removed the log row of user %1 left by this workstation's last run")
                                   .arg(payrollId));
        // The setting goes whether or not a row was deleted, so a stale id is not tried again.
        workstation.deleteLocalSetting(rowItem);
    }
    workstation.deleteLocalSetting(UserNameItem);
    tidyWorkstationRows(services, askAboutMessages);
}

LoginResult logIn(practice::Services &services, int chosenPayrollId, const QString &name, const QString &password)
{
    const std::optional<Account> matched = verifiedAccount(
        services.db.query(u"SELECT * FROM `Person` WHERE Trim(`Name`) = ? ORDER BY id", {name}), password);
    // With no staff chosen (0), the matched account's employee is the user: an account with
    // employee 7 logs on payroll 7. With no match, payroll 0 is used, and recordLogin then
    // refuses.
    const int payrollId = chosenPayrollId == 0 && matched ? matched->employee : chosenPayrollId;
    LoginResult result = LoginResult::NotFound;
    for (int attempt = 1;; ++attempt) {
        try {
            result = recordLogin(services, payrollId, name, password, matched);
            break;
        } catch (const db::DbError &e) {
            // The same user logging on at two workstations at once: the database
            // lets one through and stops the other, which looks again.
            if (e.code() != DeadlockVictim || attempt == LoginAttempts)
                throw;
            services.log.write(QStringLiteral("login"), e.message());
        }
    }
    // Told only once the loop has ended, so no prompt appears while the transaction holds locks.
    tellLoginResult(services, result);
    return result;
}

bool completeLogin(practice::Services &services)
{
    const int payrollId = services.session.userPayrollId;
    // logModuleUse may ask about a popup message, so it comes before the reminders.
    logModuleUse(services, payrollId, MainMenuModule);
    if (showDaysFor(services.db, payrollId))
        showReminders(services);
    registerWorkstation(services);
    practice::ensureGlobalItem(services.db, practice::EnsuredItem::ReceiptBasic);
    practice::ensureGlobalItem(services.db, practice::EnsuredItem::ClinicalNotesRtf);
    // The result is upgradeSchema's: false means the program must end.
    return upgradeSchema(services);
}

void showReminders(practice::Services &services)
{
    // Dates become month-day numbers, e.g. 14 March gives 314, so reminders recur every year. A
    // reminder dated 20 March with Duration 5 gives 320 and 325, both at least 314, so it shows.
    // Only reminders with OwnerId 0 are read.
    const int today = services.clock.today().toString(QStringLiteral("MMdd")).toInt();
    const db::ResultSet rows = services.db.query(
        u"SELECT * From ImptDays "
        u"WHERE ((if(day Is Not Null,CAST(DATE_Format(day,'%m%d') AS INT),Null)>= ?)) AND ((ImptDays.OwnerId=0)) "
        u"AND ((if(day Is Not Null,CAST(DATE_Format(day,'%m%d') AS INT)+CAST(Duration AS INT),Null)>= ?)) "
        u"ORDER BY day, id",
        {today, today});
    if (rows.isEmpty())
        return;
    QString text = QStringLiteral("Reminder \n\n");
    for (const db::Row row : rows)
        text += row.text(u"Description") + QLatin1Char('\n');
    services.prompter.inform(text, QStringLiteral("Reminder"), platform::PromptIcon::Information);
}

PasswordChange changeOwnPassword(practice::Services &services, const QString &current, const QString &newPassword,
                                 const QString &confirmation)
{
    db::Database &db = services.db;
    // The account is found by the UserName stored on this workstation, not from the session.
    const int accountId = getLogonId(db, services.workstation);
    const db::ResultSet rows = db.query(u"SELECT * FROM `Person` WHERE id = ?", {accountId});
    if (rows.isEmpty())
        return PasswordChange::NoAccount;
    if (!verifiedAccount(rows, current))
        return PasswordChange::WrongCurrentPassword;
    // The checks run in this order, so a wrong current password is reported before any problem
    // with the new one. A new password of only spaces is refused, but other passwords are stored
    // exactly as typed.
    if (newPassword.trimmed().isEmpty())
        return PasswordChange::EmptyNewPassword;
    if (newPassword != confirmation)
        return PasswordChange::NewPasswordsDiffer;
    db.exec(u"UPDATE `Person` SET `Password` = ? WHERE id = ?", {practice::storedPasswordHash(newPassword), accountId});
    return PasswordChange::Changed;
}

} // namespace kest::shell
