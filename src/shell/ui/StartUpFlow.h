#pragma once

#include "db/DiagnosticLog.h"
#include "platform/SessionPrompter.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace kest::db { class Database; }
namespace kest::platform {
class Clock;
class Desktop;
class HttpClient;
class Prompter;
class SystemInfo;
}

namespace kest::practice { class ModuleRegistry; struct Services; }

namespace kest::shell {

class AgreementWindow;
class ExchangeServer;
class InstanceLock;
class LoginWindow;
class StartUp;
class SwitchboardWindow;
class SysLoadWindow;

// The outside world as the program sees it.
struct Platform {
    platform::Prompter &prompter;
    platform::Clock &clock;
    platform::Desktop &desktop;
    platform::HttpClient &http;
    platform::SystemInfo &system;
};

// A run of the workstation program: the start-up sequence, the agreement, the
// login, the main menu and the ways out (the exit routine, closing the menu,
// the session ending). The windows are modeless; the program ends when the
// flow says so.
class StartUpFlow : public QObject {
    Q_OBJECT
public:
    // Opens the practice database the workstation's settings link it to; it
    // never creates one (only kest-admin init does).
    using Connector = std::function<std::unique_ptr<db::Database>(const practice::WorkstationSettings &settings,
                                                                  const QString &dataFolder)>;

    StartUpFlow(QString dataFolder, const practice::ModuleRegistry &modules, Platform platform, Connector connect = {});
    ~StartUpFlow() override;

    // Runs the start-up sequence. False when the program is to end at once
    // (a second instance, a stop, a declined update question, the session ending).
    bool start();

    // The computer shuts down or the user logs out: from now on no question
    // waits for an answer, and every event loop ends. Safe at any moment, even
    // with a question open.
    void endSession(const QString &why);
    // Once the event loops have returned: after the session ended, this
    // workstation and its user leave the shared log (the exit routine, keeping
    // unread popup messages), and the windows left open are logged as closed
    // without saving, as their Cancel would.
    void finishEndedSession();
    // Inside a catch block: what an event handler threw, logged and told.
    void reportCaught(const QString &where);

    LoginWindow *loginWindow() const;
    SwitchboardWindow *mainMenu() const;

signals:
    void loginShown();
    // The program is to end: the caller leaves its event loop.
    void finished();

private:
    bool openPractice();
    bool stopForRelink(const QString &why);
    bool openDatabase();
    bool isPracticeDatabase();
    bool schemaIsCurrent();
    bool runStartUpChecks();
    void showLoginStep();
    void acceptAgreement();
    void openMainMenu();
    void runExitRoutine();
    void finish();

    QString m_dataFolder;
    const practice::ModuleRegistry &m_modules;
    Platform m_platform;
    Connector m_connect;
    std::unique_ptr<InstanceLock> m_instance;
    practice::WorkstationSettings m_workstation;
    db::DiagnosticLog m_log;
    platform::SessionPrompter m_prompter;
    bool m_sessionEnding = false;
    practice::Session m_session;
    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<practice::Services> m_services;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<ExchangeServer> m_exchange;
    QPointer<SysLoadWindow> m_sysLoad;
    QPointer<AgreementWindow> m_agreement;
    QPointer<LoginWindow> m_login;
    QPointer<SwitchboardWindow> m_menu;
};

} // namespace kest::shell
