#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }

namespace kest::practice { struct Services; class WorkstationSettings; }

namespace kest::shell {


// A member of staff in the login window's list.
struct StaffMember {
    int payrollId = 0;
    QString fullName;
};
std::vector<StaffMember> staffList(db::Database &db);

// The login account of a member of staff (chosen from the list).
struct Account {
    int id = 0;
    QString name;
    int level = 0;
    int employee = 0; // the Payroll ID of the member of staff; 0 for none
};
std::optional<Account> accountOfEmployee(db::Database &db, int payrollId);

// A login account to add; the password is stored hashed.
struct NewAccount {
    QString name;
    QString password;
    int level = 0;
    int employee = 0;      // the Payroll ID of the member of staff; 0 for none
    bool showDays = false; // the practice's reminders show at this user's login
};
enum class AccountAdded { Added, NameInUse, NoSuchEmployee };
// Adds the account unless its name (compared trimmed) is in use or its
// member of staff does not exist.
AccountAdded addAccount(db::Database &db, const NewAccount &account);
// The Person id of the user logged in on this workstation; 0 when none.
int getLogonId(db::Database &db, const practice::WorkstationSettings &settings);
bool userAlreadyLoggedOn(db::Database &db, int payrollId);
// "Forenames  Surname"; "Administrator" for 0 and "-1" for anyone else without a row.
QString getEmployeeName(db::Database &db, int payrollId);

// The workstation item naming the shared log's row of the user logged in here
// (textvalue: the user's payroll id; NumberValue: the row's id), so that a row
// left by a run that ended without the exit routine is known as this
// workstation's own.
inline constexpr const char *LoggedOnRowItem = "LoggedOnRow";

// Records what the user is doing in the shared log, and offers the user's popup message.
void logModuleUse(practice::Services &services, int payrollId, const QString &module);
// This workstation's rows of the shared log: offers to keep its unread popup
// messages (kept when not asked), then removes its own row.
void tidyWorkstationRows(practice::Services &services, bool askAboutMessages = true);
// Nobody is logged in on this workstation any more (the login window opening,
// the menu's leave button, the exit routine): UserName leaves the workstation
// store and the workstation's log rows are tidied, the user's row with them.
// At the login window that row can only be one a run that ended without the
// exit routine left behind: this program holds the workstation's data folder
// (its instance lock), so no other run is logged on from here, and the row
// would only lock its user out.
void logOut(practice::Services &services, bool askAboutMessages = true);

enum class LoginResult { LoggedIn, AlreadyLoggedOn, NotFound, NotRecorded };
// Checks the login name and password and, when they match, records the user
// in the shared log, on this workstation and in the session; a login that
// cannot be written to the workstation's settings fails whole. The name and
// password are used as typed; stored names are compared trimmed. A user who
// types a login name without choosing from the staff list is the account's
// member of staff. Of two workstations logging on the same user at the same
// moment, one is refused. A failure never says which of name and password was wrong.
LoginResult logIn(practice::Services &services, int chosenPayrollId, const QString &name, const QString &password);
// What follows a login once the main menu shows: the log rows, reminders and
// the upgrade of an older database. False when the program must end.
bool completeLogin(practice::Services &services);

void showReminders(practice::Services &services);

enum class PasswordChange { Changed, WrongCurrentPassword, EmptyNewPassword, NewPasswordsDiffer, NoAccount };
// Changes the password of the user logged in on this workstation.
PasswordChange changeOwnPassword(practice::Services &services, const QString &current, const QString &newPassword,
                                 const QString &confirmation);

} // namespace kest::shell
