#pragma once

#include "db/DiagnosticLog.h"
#include "shell/Session.h"
#include "shell/WorkstationSettings.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace kest::db { class Database; }
namespace kest::platform {
class Clock;
class Desktop;
class HttpClient;
class Prompter;
class SystemInfo;
}

namespace kest::shell {

class AgreementWindow;
class ExchangeServer;
class InstanceLock;
class LoginWindow;
class ModuleRegistry;
class StartUp;
class SwitchboardWindow;
class SysLoadWindow;
struct Services;

// The outside world as the program sees it.
struct Platform {
    platform::Prompter &prompter;
    platform::Clock &clock;
    platform::Desktop &desktop;
    platform::HttpClient &http;
    platform::SystemInfo &system;
};

// A run of the workstation program: the start-up sequence, the agreement, the
// login, the main menu and the two ways out (the exit routine, or closing the
// menu). The windows are modeless; the program ends when the flow says so.
class StartUpFlow : public QObject {
    Q_OBJECT
public:
    StartUpFlow(QString dataFolder, const ModuleRegistry &modules, Platform platform);
    ~StartUpFlow() override;

    // Runs the start-up sequence. False when the program is to end at once
    // (a second instance, a stop, a declined update question).
    bool start();

    LoginWindow *loginWindow() const;
    SwitchboardWindow *mainMenu() const;

signals:
    void loginShown();
    // The program is to end: the caller leaves its event loop.
    void finished();

private:
    bool openDatabase();
    void showLoginStep();
    void acceptAgreement();
    void openMainMenu();
    void runExitRoutine();
    void finish();

    QString m_dataFolder;
    const ModuleRegistry &m_modules;
    Platform m_platform;
    std::unique_ptr<InstanceLock> m_instance;
    WorkstationSettings m_workstation;
    db::DiagnosticLog m_log;
    Session m_session;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<ExchangeServer> m_exchange;
    QPointer<SysLoadWindow> m_sysLoad;
    QPointer<AgreementWindow> m_agreement;
    QPointer<LoginWindow> m_login;
    QPointer<SwitchboardWindow> m_menu;
};

} // namespace kest::shell
