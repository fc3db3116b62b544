/*
 * Drives a run from the data folder to the main menu. start shows the loading window, then
 * openPractice checks the folder, the single-instance lock, the settings file, the connection, the
 * practice table and the schema, and builds Services and StartUp. runStartUpChecks then runs the
 * StartUp checks in order and shows either the agreement or the login window. After that, signals
 * carry control: an accepted agreement leads to login, a login to the main menu and exchange
 * server, and a cancel, decline or menu end to finish(), which emits finished(). endSession and
 * finishEndedSession cover an ending session.
 */
#include "shell/ui/StartUpFlow.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/DataFolder.h"
#include "shell/ExchangeChannel.h"
#include "shell/InstanceLock.h"
#include "shell/Login.h"
#include "practice/PracticeConnection.h"
#include "practice/Services.h"
#include "practice/SiblingPrograms.h"
#include "shell/SchemaMigrations.h"
#include "shell/StartUp.h"
#include "shell/ui/AgreementWindow.h"
#include "practice/ui/DatabaseErrors.h"
#include "shell/ui/LoginWindow.h"
#include "shell/ui/SwitchboardWindow.h"
#include "shell/ui/SysLoadWindow.h"

#include <QApplication>
#include <QDir>

namespace kest::shell {

// An empty connector is replaced by one that calls practice::openPracticeDatabase.
StartUpFlow::StartUpFlow(QString dataFolder, const practice::ModuleRegistry &modules, Platform platform, Connector connect)
    : m_dataFolder(std::move(dataFolder)), m_modules(modules), m_platform(platform),
      m_connect(connect ? std::move(connect)
                        : [](const practice::WorkstationSettings &settings, const QString &folder) {
                              return practice::openPracticeDatabase(settings, folder);
                          }),
      m_workstation(practice::workstationSettingsPath(m_dataFolder), [this] { return m_platform.clock.now(); }),
      m_log(practice::diagnosticLogPath(m_dataFolder)), m_prompter(m_platform.prompter, m_log)
{
}

StartUpFlow::~StartUpFlow()
{
    // The windows use the connection: they go first.
    delete m_menu;
    // Deleting a null pointer does nothing, so windows that were never built cost nothing here.
    delete m_login;
    delete m_agreement;
    delete m_sysLoad;
    m_exchange.reset();
    m_startUp.reset();
    // Services holds references to the database, so it is reset before m_db.
    m_services.reset();
    m_db.reset();
}

LoginWindow *StartUpFlow::loginWindow() const
{
    return m_login;
}

SwitchboardWindow *StartUpFlow::mainMenu() const
{
    return m_menu;
}

bool StartUpFlow::start()
{
    m_session.feesVersion = QStringLiteral("5.5");
    m_sysLoad = new SysLoadWindow;
    m_sysLoad->show();
    platform::bringForward(m_sysLoad);
    // Lets the loading window paint before the blocking database work begins.
    QCoreApplication::processEvents();
    const bool goOn = openPractice() && runStartUpChecks();
    if (m_sysLoad)
        m_sysLoad->close();
    // A session end during start-up makes start answer false even when every check passed.
    return goOn && !m_sessionEnding;
}

// Steps 3 to 5 and the link check, before anything is written: a workstation
// whose settings are lost or broken, or that reaches no practice database, is
// never moved onto another database; it stops and asks to be relinked.
bool StartUpFlow::openPractice()
{
    if (!QDir(m_dataFolder).exists())
        return stopForRelink(QStringLiteral("the data folder %1 does not exist").arg(m_dataFolder));
    m_instance = std::make_unique<InstanceLock>(m_dataFolder);
    if (!m_instance->acquired())
        return false; // Kest Dental already runs on this workstation: this one ends without a word.
    switch (m_workstation.fileState()) {
    case practice::WorkstationSettings::FileState::Missing:
        return stopForRelink(QStringLiteral("no workstation settings file %1").arg(m_workstation.path()));
    case practice::WorkstationSettings::FileState::Unreadable: {
        // The unreadable file is set aside, and the name it now has goes into the logged reason.
        const QString kept = m_workstation.keepBrokenFile();
        return stopForRelink(QStringLiteral("the workstation settings file %1 cannot be read; it was kept as %2")
                                 .arg(m_workstation.path(), kept));
    }
    case practice::WorkstationSettings::FileState::Readable:
        break;
    }
    // openDatabase tells the user of its own failures.
    if (!openDatabase())
        return false;
    if (!isPracticeDatabase())
        return stopForRelink(QStringLiteral("the database %1 is not a practice database").arg(m_db->databaseName()));
    if (!schemaIsCurrent())
        return false;
    // Services is built only once the connection and schema checks pass, so every later step can
    // rely on m_services and m_startUp.
    m_services = std::make_unique<practice::Services>(practice::Services{*m_db, m_workstation, m_prompter, m_platform.clock,
                                                     m_platform.desktop, m_platform.http, m_platform.system, m_log,
                                                     m_session});
    // From here on, connection trouble is logged and shown as a warning through this notice.
    m_db->setConnectionNotice([this](const QString &message) {
        m_log.write(QStringLiteral("connection"), message);
        m_prompter.inform(message, QStringLiteral("Kest Dental"), platform::PromptIcon::Warning);
    });
    m_startUp = std::make_unique<StartUp>(*m_services, m_dataFolder);
    return true;
}

// Always answers false, so callers can return it directly after logging and offering the relink.
bool StartUpFlow::stopForRelink(const QString &why)
{
    m_log.write(QStringLiteral("start-up"), QStringLiteral("stopped: ") + why);
    practice::relinkToServer(m_workstation, m_platform.desktop, m_prompter);
    return false;
}

bool StartUpFlow::openDatabase()
{
    try {
        m_db = m_connect(m_workstation, m_dataFolder);
        return true;
    } catch (const db::DbError &e) {
        // A folder in use is only reported, with no relink. Any other DbError or std::exception
        // leads to a relink.
        if (e.code() == db::DataFolderInUse) {
            m_log.write(QStringLiteral("connect"), e.message());
            m_prompter.inform(e.message(), QStringLiteral("Kest Dental"), platform::PromptIcon::Information);
            return false;
        }
        return stopForRelink(e.message());
    } catch (const std::exception &e) {
        return stopForRelink(QString::fromUtf8(e.what()));
    }
}

bool StartUpFlow::isPracticeDatabase()
{
    try {
        // The probe looks for tblGlobalSysConfig. A database error is logged and counts as not a
        // practice database, which leads to a relink.
        return db::tableExistsQuietly(*m_db, QStringLiteral("tblGlobalSysConfig"));
    } catch (const db::DbError &e) {
        m_log.write(QStringLiteral("connect"), e.message());
        return false;
    }
}

// A database brought forward by a newer program, or one that kest-admin init
// has yet to bring forward, is not used: the user is told which.
bool StartUpFlow::schemaIsCurrent()
{
    try {
        requireCurrentSchema(*m_db);
        return true;
    } catch (const db::DbError &e) {
        // Only SchemaNotCurrent stops with a message and no relink. Any other schema error asks
        // for a relink.
        if (e.code() != db::SchemaNotCurrent)
            return stopForRelink(e.message());
        m_log.write(QStringLiteral("start-up"), QStringLiteral("stopped: ") + e.message());
        m_prompter.inform(e.message(), QStringLiteral("Kest Dental"), platform::PromptIcon::Information);
        return false;
    }
}

bool StartUpFlow::runStartUpChecks()
{
    bool goOn = false;
    practice::tryAction(*m_services, QStringLiteral("start-up"), [&] {
        // The && chain stops at the first check that answers false, so later steps never run after
        // a failed earlier one.
        goOn = m_startUp->checkDatabaseVersion() && m_startUp->stampVersion() && m_startUp->checkFeesPresent()
            && m_startUp->runOnlineChecks() && m_startUp->checkLink();
        if (!goOn)
            return;
        // The agreement window is not modal. The login step comes later, from acceptAgreement.
        if (m_startUp->needsAgreement()) {
            m_agreement = new AgreementWindow(m_startUp->agreementText());
            QObject::connect(m_agreement, &AgreementWindow::accepted, this, &StartUpFlow::acceptAgreement);
            QObject::connect(m_agreement, &AgreementWindow::declined, this, &StartUpFlow::finish);
            m_agreement->show();
            platform::bringForward(m_agreement);
        } else {
            showLoginStep();
        }
        // Runs straight after the first window is shown, while it still waits for the user.
        m_startUp->prepareConnection();
    });
    // Also false when tryAction caught a database error before goOn was set.
    return goOn;
}

void StartUpFlow::showLoginStep()
{
    // The screen warning and the settings file come before the login window appears.
    m_startUp->screenWarning();
    m_startUp->ensureWorkstationFile();
    m_login = new LoginWindow(*m_services);
    QObject::connect(m_login, &LoginWindow::loggedIn, this, &StartUpFlow::openMainMenu);
    QObject::connect(m_login, &LoginWindow::cancelled, this, &StartUpFlow::runExitRoutine);
    m_login->show();
    platform::bringForward(m_login);
    emit loginShown();
}

void StartUpFlow::acceptAgreement()
{
    // Recording the acceptance and showing the login window share one tryAction. The agreement
    // window is then closed either way; its flag is already set, so no declined() follows.
    practice::tryAction(*m_services, QStringLiteral("agreement"), [&] {
        m_startUp->acceptAgreement();
        showLoginStep();
    });
    m_agreement->close();
}

void StartUpFlow::openMainMenu()
{
    practice::tryAction(*m_services, QStringLiteral("main menu"), [&] {
        // The login window is only hidden; the destructor deletes it.
        m_menu = new SwitchboardWindow(*m_services, m_modules);
        QObject::connect(m_menu, &SwitchboardWindow::exitRoutineRequested, this, &StartUpFlow::runExitRoutine);
        QObject::connect(m_menu, &SwitchboardWindow::endRequested, this, &StartUpFlow::finish);
        m_menu->show();
        platform::bringForward(m_menu);
        m_login->hide();
        // A server that cannot listen is only logged, and the menu works without data exchange.
        m_exchange = std::make_unique<ExchangeServer>(exchangeServerName(m_dataFolder));
        if (m_exchange->listen())
            QObject::connect(m_exchange.get(), &ExchangeServer::commandReceived, m_menu, &SwitchboardWindow::handleExchange);
        else
            m_log.write(QStringLiteral("data exchange"), m_exchange->errorString());
        // A login that cannot be completed ends the run.
        if (!completeLogin(*m_services))
            finish();
    });
}

void StartUpFlow::runExitRoutine()
{
    // This exit routine may ask about unread messages before the run finishes.
    shell::runExitRoutine(*m_services);
    finish();
}

void StartUpFlow::endSession(const QString &why)
{
    // The flag makes repeated calls do nothing, and finishEndedSession acts only once it is set.
    if (m_sessionEnding)
        return;
    m_sessionEnding = true;
    m_log.write(QStringLiteral("session end"), why + QStringLiteral(": ending without waiting for any answer"));
    // The prompter is told first, so no question waits for an answer while the event loop exits
    // with code 0.
    m_prompter.endSession();
    if (m_exchange)
        m_exchange->stop();
    QCoreApplication::exit(0);
}

void StartUpFlow::finishEndedSession()
{
    if (!m_sessionEnding)
        return;
    // Each visible top-level window other than the loading window is logged as closed without
    // saving.
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != m_sysLoad)
            m_log.write(QStringLiteral("session end"), QStringLiteral("closed without saving: %1 \"%2\"")
                                                           .arg(window->objectName(), window->windowTitle()));
    // m_services is null when the session ended before openPractice finished. Otherwise the exit
    // routine runs without asking about messages.
    if (m_services)
        shell::runExitRoutine(*m_services, false);
}

void StartUpFlow::reportCaught(const QString &where)
{
    // Takes the same argument as GuardedApplication's Reporter and passes it on with this flow's
    // log and prompter.
    practice::reportCaught(m_log, m_prompter, where);
}

void StartUpFlow::finish()
{
    // The exchange server stops before finished() is emitted.
    if (m_exchange)
        m_exchange->stop();
    emit finished();
}

} // namespace kest::shell
