/*
 * Drives the main menu from a per-connection copy of the menu table and turns button presses and
 * sibling-program commands into MenuActions. open() rebuilds tblSwitchboardItems from
 * tblSwitchboardItemsFull and stores the workstation's region and submission flag in the session;
 * heading, pageItems, menuItemText and press read only that copy, so open must run before them.
 * press checks the access level, logs the use and dispatches on the item's command, handing module
 * and routine names to openModule and runRoutine, which consult the three static name tables
 * below. exchange parses two-letter commands, sets the current patient and may drop a scratch
 * table.
 */
#include "shell/MainMenu.h"
#include "core/NumberText.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Schema.h"
#include "db/TempTables.h"
#include "db/Transaction.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "shell/Login.h"
#include "practice/AccessLevel.h"
#include "practice/PracticeSettings.h"
#include "shell/PracticeTables.h"
#include "shell/ProgramVersion.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/SiblingPrograms.h"
#include "practice/WorkstationSettings.h"

#include <QRegularExpression>
#include <array>

namespace kest::shell {

namespace {

// The practice suite's other programs that the menu starts by name: the
// program's file name (its default path in the program folder) and parameter.
struct ExternalModule {
    // Matched case-insensitively against a button's argument; several entries share one program
    // and differ only in parameter.
    const char *name;
    // File name handed to defaultProgramPath when press seeds the workstation item for this
    // module.
    const char *program;
    // Passed to startSiblingProgram by openModule; may be empty.
    const char *parameter;
};
// Scanned in order by externalModule, first match wins; a name listed here is still opened as an
// own window or routine if OwnWindows or ProgramRoutines also hold it, since openModule checks
// those first.
constexpr std::array ExternalModules{
    ExternalModule{"frmAppointReminder", "Recall.exe", "1"},
    ExternalModule{"frmDayFile", "Recall.exe", "2"},
    ExternalModule{"frmSalesBreakdown", "Recall.exe", "4"},
    ExternalModule{"frmMainSchedule", "Recall.exe", "5"},
    ExternalModule{"frmPatQuestionnaire", "Recall.exe", "30"},
    ExternalModule{"frmMailWizard", "Recall.exe", ""},
    ExternalModule{"Quotes", "Procurement.exe", "0"},
    ExternalModule{"Purchase Order Header", "Procurement.exe", "1"},
    ExternalModule{"frmBPMReports", "BPM.exe", ""},
    ExternalModule{"frmReportsTst", "BPM.exe", ""},
    ExternalModule{"System Maintenance", "SystemUtils.exe", ""},
    ExternalModule{"Practice Registration", "SystemUtils.exe", ""},
    ExternalModule{"frmAddType", "SystemUtils.exe", ""},
    ExternalModule{"frmPracticeAccounts", "SystemUtils.exe", ""},
    ExternalModule{"frmPatientTreatment", "SystemUtils.exe", ""},
    ExternalModule{"frmSysConfigGlobal", "SystemUtils.exe", ""},
    ExternalModule{"frmSysConfig", "SystemUtils.exe", ""},
    ExternalModule{"frmArchive", "SystemUtils.exe", ""},
    ExternalModule{"frmSwitchboard", "SystemUtils.exe", ""},
    ExternalModule{"frmLogManager", "SystemUtils.exe", ""},
    ExternalModule{"frmFirstTime", "SystemUtils.exe", ""},
    ExternalModule{"frmEODProcedures", "SystemUtils.exe", ""},
};

// Routines that start a program named by a workstation item of the same name.
struct ProgramRoutine {
    // Compared case-insensitively with the routine or module name.
    const char *name;
    // Resolved through defaultProgramPath and passed as the program path to startSiblingProgram.
    const char *program;
};
// openModule forwards any name found here to runRoutine, so these entries start the same program
// whether the button's command opens a module or runs a routine.
constexpr std::array ProgramRoutines{
    ProgramRoutine{"Payment Request", "PaymentRequest.exe"},
    ProgramRoutine{"Tools", "PIM.exe"},
    ProgramRoutine{"Projects", "CGovernance.exe"},
    ProgramRoutine{"frmSystemConfig", "CGovernance.exe"},
};

// Window names answered as an OpenWindow action for the session's current patient instead of
// starting another program; openModule checks this list before every other table.
constexpr std::array OwnWindows{
    "FP17B Header", "Claims", "Private", "frmContacts", "frmSearch", "frmMouth", "frmOHA", "frmAccountsDetails",
    "frmPrePaid", "frmSundry", "frmCourseEstimateNew", "frmMedicalHistory", "frmClinicalTreatmentNotesNHS",
    "frmClinicalNotesCustom", "frmChangePassword", "Imaging", "frmUndeleteClaims", "frmAuditTrail",
};

// Case-insensitive, so an argument typed as "FRMSEARCH" still matches the entry "frmSearch".
bool sameName(const char *a, const QString &b)
{
    return b.compare(QLatin1String(a), Qt::CaseInsensitive) == 0;
}

// Returns a pointer into the static table, valid for the whole run, or nullptr when no entry has
// the name.
const ExternalModule *externalModule(const QString &name)
{
    for (const ExternalModule &m : ExternalModules)
        if (sameName(m.name, name))
            return &m;
    return nullptr;
}

// Same linear, case-insensitive scan as externalModule, over ProgramRoutines.
const ProgramRoutine *programRoutine(const QString &name)
{
    for (const ProgramRoutine &r : ProgramRoutines)
        if (sameName(r.name, name))
            return &r;
    return nullptr;
}

// Column order follows MenuItem's field order: page, number, text, command, argument, access
// level.
MenuItem itemOf(const db::Row &row)
{
    return {row.int32(u"SwitchboardID"), row.int32(u"ItemNumber"), row.text(u"ItemText"), row.int32(u"Command"),
            row.text(u"Argument"), row.int32(u"AccessLevel")};
}

// Fills the request with the window name, patient and mode; callers other than openCourse leave
// mode at 0.
MenuAction openWindow(const QString &window, int patient, int mode = 0)
{
    MenuAction action;
    action.kind = MenuAction::Kind::OpenWindow;
    action.request = {window, patient, mode};
    return action;
}

// Every other field keeps its default: page 0 and an empty request.
MenuAction actionOf(MenuAction::Kind kind)
{
    MenuAction action;
    action.kind = kind;
    return action;
}

// An empty caption falls back to the name, e.g. caption "" with name "frmDayFile" gives
// "frmDayFile".
QString captionOr(const QString &caption, const QString &name)
{
    return caption.isEmpty() ? name : caption;
}

// A payroll id as the system reads numbers: the leading digits, else 0.
int payrollIdOf(const QString &text)
{
    // Also used for page numbers and patient numbers: "1234+5" gives 1234; the value is narrowed
    // to int.
    return int(leadingNumber(text));
}

} // namespace

MainMenu::MainMenu(practice::Services &services) : m_services(services)
{
}

// Static, so it needs no services; the match is case-insensitive.
bool MainMenu::isOwnWindow(const QString &name)
{
    for (const char *own : OwnWindows)
        if (sameName(own, name))
            return true;
    return false;
}

QString MainMenu::open()
{
    db::Database &db = m_services.db;
    // The copy is rebuilt and then filled from tblSwitchboardItemsFull, so changes to the full
    // table, such as restoreKestMenus makes, reach press and the readers only at the next open.
    db::recreateSwitchboardItems(db);
    db.exec(u"INSERT INTO tblSwitchboardItems SELECT tblSwitchboardItemsFull.* FROM tblSwitchboardItemsFull");
    practice::WorkstationSettings &ws = m_services.workstation;
    m_services.session.region = ws.region();
    const QString flag = QStringLiteral("SubmissionOnlyFlg");
    // The flag is created with value 1 only when the workstation lacks it, so a value already set
    // to 0 is kept; the read below also defaults to 1.
    if (!ws.hasItem(flag))
        ws.putLocalSetting(flag, QStringLiteral("Used for Course Estimate Submission only Flag"), 1);
    // Any nonzero value counts as set.
    m_services.session.submissionOnly = ws.getLocalNumber(flag, 1) != 0;
    // Looks up item 0 with argument "Default"; with no such row the answer is an empty string.
    return menuItemText(0, QStringLiteral("Default"));
}

// When several pages hold the number and argument, the lowest SwitchboardID wins; no row gives an
// empty string.
QString MainMenu::menuItemText(int number, const QString &argument) const
{
    return m_services.db.scalar(u"SELECT ItemText FROM tblSwitchboardItems WHERE `ItemNumber` = ? AND `Argument` = ? "
                                u"ORDER BY SwitchboardID LIMIT 1",
                                {number, argument})
        .value_or(QString());
}

// Item 0 of a page is its heading; a page without one gives an empty string.
QString MainMenu::heading(int page) const
{
    return m_services.db.scalar(u"SELECT ItemText FROM tblSwitchboardItems WHERE `ItemNumber` = 0 AND `SwitchboardID` = ?",
                                {page})
        .value_or(QString());
}

// Only item numbers above 0, so the heading row is left out; buttons come in ascending item
// number.
std::vector<MenuItem> MainMenu::pageItems(int page) const
{
    std::vector<MenuItem> items;
    for (const db::Row row : m_services.db.query(u"SELECT * FROM tblSwitchboardItems WHERE `ItemNumber` > 0 AND "
                                                 u"`SwitchboardID` = ? ORDER BY `ItemNumber`",
                                                 {page}))
        items.push_back(itemOf(row));
    return items;
}

MenuAction MainMenu::press(int page, int button)
{
    const db::ResultSet rows = m_services.db.query(u"SELECT * FROM tblSwitchboardItems WHERE SwitchboardID = ? AND "
                                                   u"ItemNumber = ?",
                                                   {page, button});
    // A missing row is treated as a damaged menu table: the user is told and the action ends the
    // program.
    if (rows.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("There was an error reading the Switchboard Items table. Please "
                                                  "restart Kest Dental."),
                                   {}, platform::PromptIcon::Information);
        return actionOf(MenuAction::Kind::EndProgram);
    }
    const MenuItem item = itemOf(rows.first());
    // The gate blocks only when the workstation's level is strictly lower, e.g. level 2 against an
    // item needing 3; equal levels pass. A refused press returns a Nothing action and is not
    // logged.
    if (practice::getAccessLevel(m_services.workstation) < item.accessLevel) {
        m_services.prompter.inform(QStringLiteral("Your permission level is not high enough"),
                                   QStringLiteral("permission error"), platform::PromptIcon::Critical);
        return {};
    }
    // Logged before dispatch, so unavailable and unknown commands are recorded too.
    logModuleUse(m_services, m_services.session.userPayrollId, item.text);
    // A command value matching no case below falls to default and reports an unknown option.
    switch (MenuCommand(item.command)) {
    case MenuCommand::GoToPage: {
        MenuAction action = actionOf(MenuAction::Kind::ShowPage);
        // The argument's leading digits name the page, e.g. "3" shows page 3; an argument without
        // digits gives page 0.
        action.page = payrollIdOf(item.argument);
        return action;
    }
    case MenuCommand::OpenWithDefaultPath:
    case MenuCommand::OpenWithDefaultPathToo:
        // For a module in ExternalModules, the workstation item named like the argument is created
        // once with the default path of its program; an existing item is left unchanged. Names not
        // in the table skip this and are opened as they are.
        if (const ExternalModule *m = externalModule(item.argument); m && !m_services.workstation.hasItem(item.argument))
            m_services.workstation.putLocalSetting(item.argument,
                                                   practice::defaultProgramPath(m_services.workstation, QString::fromLatin1(m->program)), 0);
        return openModule(item.argument, item.text);
    case MenuCommand::OpenModule:
        return openModule(item.argument, item.text);
    case MenuCommand::NotAvailable:
        m_services.prompter.inform(QStringLiteral("Command not available."), {}, platform::PromptIcon::Information);
        return {};
    case MenuCommand::LogOut:
        // The log-out work runs first; the action then ends the program.
        logOut(m_services);
        return actionOf(MenuAction::Kind::EndProgram);
    case MenuCommand::RunRoutine:
    case MenuCommand::RunRoutineToo:
        return runRoutine(item.argument, item.text);
    case MenuCommand::OpenDocument:
    case MenuCommand::OpenDocumentToo: {
        const QUrl url(item.argument);
        // A one-character scheme is taken for a drive letter: "C:\docs\fees.pdf" parses with
        // scheme "c" and goes to openFile, while an address with scheme "https" goes to openUrl.
        if (url.scheme().size() > 1)
            m_services.desktop.openUrl(url);
        else
            m_services.desktop.openFile(item.argument);
        return {};
    }
    case MenuCommand::ShowMessage:
        // The argument is the message body and the button text its title.
        m_services.prompter.inform(item.argument, item.text, platform::PromptIcon::Information);
        return {};
    default:
        m_services.prompter.inform(QStringLiteral("Unknown option."), {}, platform::PromptIcon::Information);
        return {};
    }
}

// Checks in a fixed order: own windows, then program routines, then the frmCharts notice, and only
// then starts a sibling program.
MenuAction MainMenu::openModule(const QString &name, const QString &caption)
{
    if (isOwnWindow(name))
        return openWindow(name, m_services.session.currentPatient);
    if (programRoutine(name))
        return runRoutine(name, caption);
    if (name.compare(QLatin1String("frmCharts"), Qt::CaseInsensitive) == 0) {
        m_services.prompter.inform(QStringLiteral("See Recall Analysis"), {}, platform::PromptIcon::Information);
        return {};
    }
    const ExternalModule *m = externalModule(name);
    // Names in no table still reach startSiblingProgram, with an empty parameter and no program
    // path.
    practice::startSiblingProgram(m_services, captionOr(caption, name), name, {},
                                  m ? QString::fromLatin1(m->parameter) : QString());
    return {};
}

MenuAction MainMenu::runRoutine(const QString &name, const QString &caption)
{
    // Built once on first call and shared by later calls.
    static const QString fileMenu = QStringLiteral("FileMenu.");
    static const QStringList fileMenuItems{QStringLiteral("AppointmentBook"), QStringLiteral("StockControl"),
                                           QStringLiteral("SysAppointmentBook"), QStringLiteral("PurchaseAssessment"),
                                           QStringLiteral("PatientRecCard"), QStringLiteral("Perio")};
    // The prefix is matched case-insensitively and the rest must be one of the listed names; the
    // part after the prefix is passed on as the caller wrote it, e.g. "filemenu.perio" starts
    // "perio".
    if (name.startsWith(fileMenu, Qt::CaseInsensitive)
        && fileMenuItems.contains(name.mid(fileMenu.size()), Qt::CaseInsensitive)) {
        practice::startSiblingProgram(m_services, captionOr(caption, name), name.mid(fileMenu.size()), {}, {});
        return {};
    }
    // Unlike the FileMenu case, these pass a full program path from defaultProgramPath.
    if (const ProgramRoutine *r = programRoutine(name)) {
        practice::startSiblingProgram(m_services, captionOr(caption, name), name,
                                      practice::defaultProgramPath(m_services.workstation, QString::fromLatin1(r->program)),
                                      {});
        return {};
    }
    const auto is = [&](const char *routine) { return sameName(routine, name); };
    if (is("Private.OpenPriHdr"))
        return openWindow(QStringLiteral("Private"), m_services.session.currentPatient);
    // Both names end the routine through the same ExitRoutine action.
    if (is("MyClose") || is("FP17B.CloseMainSys"))
        return actionOf(MenuAction::Kind::ExitRoutine);
    if (is("PCCInitial")) {
        m_services.prompter.inform(QStringLiteral("Please use DBTools program to reset Recalls"),
                                   QStringLiteral("Initial Recall"), platform::PromptIcon::Information);
        return {};
    }
    if (is("restoreKestMenus")) {
        restoreKestMenus();
        return {};
    }
    // An unknown routine is only logged, without a prompt, and the press does nothing.
    m_services.log.write(QStringLiteral("main menu"), QStringLiteral("no routine named \"%1\"").arg(name));
    return {};
}

// Restores the full menu table from its backup table; the connection's copy read by press is
// untouched until the next open.
void MainMenu::restoreKestMenus()
{
    // The delete and the copy run in one transaction that is committed only after both statements
    // have run.
    db::Transaction transaction(m_services.db);
    m_services.db.exec(u"DELETE FROM tblSwitchboardItemsFull");
    m_services.db.exec(u"INSERT INTO tblSwitchboardItemsFull SELECT tblSwitchboardItemsFullBK.* "
                       u"FROM tblSwitchboardItemsFullBK");
    transaction.commit();
}

void MainMenu::close()
{
    db::Database &db = m_services.db;
    db::dropTemporary(db, db::TempTable::FeeScales);
    db::dropTemporary(db, db::TempTable::SwitchboardItems);
    db::dropTemporary(db, db::TempTable::CurrentPatientSelected);
}

MenuAction MainMenu::exchange(const QString &command)
{
    // Anything shorter than four characters cannot hold two letters, a separator and an argument,
    // and is ignored.
    if (command.size() < 4)
        return {};
    // The code is upper-cased, so "pt 12" works like "PT 12"; the third character is skipped
    // without being checked.
    const QString code = command.left(2).toUpper();
    // For "PT 1234" the code is "PT" and the argument "1234".
    const QString argument = command.mid(3);
    if (code == QLatin1String("Q1"))
        return actionOf(MenuAction::Kind::ExitRoutine);
    if (code == QLatin1String("D1")) {
        dropTableOnRequest(argument);
        return {};
    }
    // Only the part before the first '+' names the patient, e.g. "F1 77+9" opens patient 77; this
    // returns before the session's current patient is changed.
    if (code == QLatin1String("F1"))
        return openWindow(QStringLiteral("FP17B Header"), payrollIdOf(argument.section(QLatin1Char('+'), 0, 0)));
    const int patient = payrollIdOf(argument);
    // Every code past this point, including unknown ones, sets the current patient, to 0 when the
    // argument has no leading digits.
    m_services.session.currentPatient = patient;
    if (code == QLatin1String("PT") || code == QLatin1String("CC"))
        return openCourse(patient, code == QLatin1String("CC") ? 1 : 0);
    if (code == QLatin1String("MH"))
        return openWindow(QStringLiteral("frmMedicalHistory"), patient);
    if (code == QLatin1String("CN")) {
        // A nonzero ClinicalNotesRTF global setting sends notes to the external program instead of
        // this program's window.
        if (practice::getGlobalNumber(m_services.db, QStringLiteral("ClinicalNotesRTF")) != 0) {
            startClinicalNotes(patient);
            return {};
        }
        return openWindow(QStringLiteral("frmClinicalTreatmentNotesNHS"), patient);
    }
    // Imaging needs a patient; with patient 0 the command only leaves the current patient set to
    // 0.
    if (code == QLatin1String("IM") && patient != 0)
        return openWindow(QStringLiteral("Imaging"), patient);
    return {};
}

// Chooses the course window from the patient's contract: exactly "NHS", compared case-sensitively,
// opens FP17B Header; any other value opens Private.
MenuAction MainMenu::openCourse(int patient, int mode)
{
    const db::ResultSet rows = m_services.db.query(u"SELECT `Contract`, `Payroll ID` FROM `Employee Data` "
                                                   u"WHERE `Payroll ID` = ?",
                                                   {patient});
    // An unknown patient number gives a notice and a Nothing action.
    if (rows.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Patient not found"), {}, platform::PromptIcon::Information);
        return {};
    }
    const bool nhs = rows.first().text(u"Contract") == QLatin1String("NHS");
    MenuAction action = openWindow(nhs ? QStringLiteral("FP17B Header") : QStringLiteral("Private"), patient, mode);
    // Only this path sets patientUpToDate; every other OpenWindow action leaves it at its default.
    action.request.patientUpToDate = true;
    return action;
}

void MainMenu::startClinicalNotes(int patient)
{
    const QString program = practice::defaultProgramPath(m_services.workstation, QStringLiteral("clinicalnotes32.exe"));
    // The command line is the patient number and " 0", e.g. patient 42 gives "42 0"; a failed
    // start is only logged.
    if (!m_services.desktop.startProgram(program, QString::number(patient) + QStringLiteral(" 0"),
                                         platform::WindowState::Normal))
        m_services.log.write(QStringLiteral("data exchange"), QStringLiteral("could not start ") + program);
}

void MainMenu::dropTableOnRequest(const QString &argument)
{
    // Sibling programs drop their own scratch tables this way. Outside input
    // never reaches statement text: only an existing table, named plainly and
    // not one of the practice's own, is dropped, quoted as a name.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_$]+( [A-Za-z0-9_$]+)*$"));
    const QString name = argument.trimmed();
    db::Database &db = m_services.db;
    const QString where = QStringLiteral("data exchange");
    try {
        // The pattern and the 64-character cap are checked before the database is asked, and the
        // drop uses the name the database returns rather than the text received.
        const std::optional<QString> stored = plainName.match(name).hasMatch() && name.size() <= 64
            ? db::storedTableName(db, name)
            : std::nullopt;
        if (!stored) {
            m_services.log.write(where, QStringLiteral("D1 refused: \"%1\" is not a table of this database").arg(argument));
            return;
        }
        // Even an existing table is refused when isPracticeTable names it.
        if (isPracticeTable(*stored)) {
            m_services.log.write(where, QStringLiteral("D1 refused: \"%1\" is a table of the practice database").arg(name));
            return;
        }
        db.exec(QStringLiteral("DROP TABLE ") + db::quoteIdentifier(*stored));
        m_services.log.write(where, QStringLiteral("D1: table \"%1\" dropped on request").arg(name));
    } catch (const db::DbError &e) {
        m_services.log.write(where, QStringLiteral("D1 \"%1\" failed: %2").arg(name, e.message()));
    }
}

} // namespace kest::shell
