#include "shell/ui/StartUpFlow.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "shell/DataFolder.h"
#include "shell/ExchangeChannel.h"
#include "shell/InstanceLock.h"
#include "shell/Login.h"
#include "shell/PracticeInstaller.h"
#include "shell/Services.h"
#include "shell/SiblingPrograms.h"
#include "shell/StartUp.h"
#include "shell/ui/AgreementWindow.h"
#include "shell/ui/DatabaseErrors.h"
#include "shell/ui/LoginWindow.h"
#include "shell/ui/SwitchboardWindow.h"
#include "shell/ui/SysLoadWindow.h"

#include <QApplication>
#include <QScreen>

namespace kest::shell {

namespace {

void centre(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->raise();
    window->activateWindow();
}

} // namespace

StartUpFlow::StartUpFlow(QString dataFolder, const ModuleRegistry &modules, Platform platform)
    : m_dataFolder(std::move(dataFolder)), m_modules(modules), m_platform(platform),
      m_workstation(workstationSettingsPath(m_dataFolder), [this] { return m_platform.clock.now(); }),
      m_log(diagnosticLogPath(m_dataFolder))
{
}

StartUpFlow::~StartUpFlow()
{
    // The windows use the connection: they go first.
    delete m_menu;
    delete m_login;
    delete m_agreement;
    delete m_sysLoad;
    m_exchange.reset();
    m_startUp.reset();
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
    centre(m_sysLoad);
    QCoreApplication::processEvents();

    m_instance = std::make_unique<InstanceLock>(m_dataFolder);
    if (!m_instance->acquired() || !openDatabase())
        return false;
    m_services = std::make_unique<Services>(Services{*m_db, m_workstation, m_platform.prompter, m_platform.clock,
                                                     m_platform.desktop, m_platform.http, m_platform.system, m_log,
                                                     m_session});
    m_db->setConnectionNotice([this](const QString &message) {
        m_log.write(QStringLiteral("connection"), message);
        m_platform.prompter.inform(message, QStringLiteral("Kest Dental"), platform::PromptIcon::Warning);
    });
    m_startUp = std::make_unique<StartUp>(*m_services, m_dataFolder);
    offerToRebuildWorkstationSettings(*m_db, m_platform.prompter, m_workstation);
    bool goOn = false;
    guarded(*m_services, QStringLiteral("start-up"), [&] {
        goOn = m_startUp->checkDatabaseVersion() && m_startUp->stampVersion() && m_startUp->checkFeesPresent()
            && m_startUp->runOnlineChecks() && m_startUp->checkLink();
        if (!goOn)
            return;
        if (m_startUp->needsAgreement()) {
            m_agreement = new AgreementWindow(m_startUp->agreementText());
            QObject::connect(m_agreement, &AgreementWindow::accepted, this, &StartUpFlow::acceptAgreement);
            QObject::connect(m_agreement, &AgreementWindow::declined, this, &StartUpFlow::finish);
            m_agreement->show();
            centre(m_agreement);
        } else {
            showLoginStep();
        }
        m_startUp->prepareConnection();
    });
    m_sysLoad->close();
    return goOn;
}

bool StartUpFlow::openDatabase()
{
    try {
        m_db = openWorkstationPractice(m_workstation, m_dataFolder);
        return true;
    } catch (const db::DbError &e) {
        m_log.write(QStringLiteral("connect"), e.message());
        if (e.code() == db::DataFolderInUse || e.code() == db::SchemaNotCurrent) {
            m_platform.prompter.inform(e.message(), QStringLiteral("Kest Dental"), platform::PromptIcon::Information);
            return false;
        }
    } catch (const std::exception &e) {
        m_log.write(QStringLiteral("connect"), QString::fromUtf8(e.what()));
    }
    relinkToServer(m_workstation, m_platform.desktop, m_platform.prompter);
    return false;
}

void StartUpFlow::showLoginStep()
{
    m_startUp->screenWarning();
    m_startUp->ensureWorkstationFile();
    m_login = new LoginWindow(*m_services);
    QObject::connect(m_login, &LoginWindow::loggedIn, this, &StartUpFlow::openMainMenu);
    QObject::connect(m_login, &LoginWindow::cancelled, this, &StartUpFlow::runExitRoutine);
    m_login->show();
    centre(m_login);
    emit loginShown();
}

void StartUpFlow::acceptAgreement()
{
    guarded(*m_services, QStringLiteral("agreement"), [&] {
        m_startUp->acceptAgreement();
        showLoginStep();
    });
    m_agreement->close();
}

void StartUpFlow::openMainMenu()
{
    guarded(*m_services, QStringLiteral("main menu"), [&] {
        m_menu = new SwitchboardWindow(*m_services, m_modules);
        QObject::connect(m_menu, &SwitchboardWindow::exitRoutineRequested, this, &StartUpFlow::runExitRoutine);
        QObject::connect(m_menu, &SwitchboardWindow::endRequested, this, &StartUpFlow::finish);
        m_menu->show();
        centre(m_menu);
        m_login->hide();
        m_exchange = std::make_unique<ExchangeServer>(exchangeServerName(m_dataFolder));
        if (m_exchange->listen())
            QObject::connect(m_exchange.get(), &ExchangeServer::commandReceived, m_menu, &SwitchboardWindow::handleExchange);
        else
            m_log.write(QStringLiteral("data exchange"), m_exchange->errorString());
        if (!completeLogin(*m_services))
            finish();
    });
}

void StartUpFlow::runExitRoutine()
{
    shell::runExitRoutine(*m_services);
    finish();
}

void StartUpFlow::finish()
{
    if (m_exchange)
        m_exchange->stop();
    emit finished();
}

} // namespace kest::shell
