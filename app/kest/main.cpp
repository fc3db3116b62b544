// The workstation program.
#include "RegisterWindows.h"

#include "db/Database.h"
#include "db/DiagnosticLog.h"
#include "platform/ui/WindowConventions.h"
#include "practice/DataFolder.h"
#include "shell/ui/DesktopPlatform.h"
#include "shell/ui/GuardedApplication.h"
#include "practice/ui/ModuleRegistry.h"
#include "shell/ui/StartUpFlow.h"

#include <QSocketNotifier>
#include <QStyleFactory>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kest;

namespace {

// Written by the signal handler at [0] and read by the notifier at [1]. It is a global because a
// signal handler cannot capture state.
int signalPipe[2];

// However the program ends after the session did, it is gone by then.
constexpr auto SessionEndLimit = std::chrono::seconds(5);

// The log is taken by copy so the detached thread does not depend on the caller. After
// SessionEndLimit it writes and calls _Exit, which skips destructors and atexit handlers. If the
// program ends sooner, the thread ends with the process.
void stopAfterTheLimit(db::DiagnosticLog log)
{
    std::thread([log] {
        std::this_thread::sleep_for(SessionEndLimit);
        log.write(QStringLiteral("session end"), QStringLiteral("still running after the limit: stopped"));
        std::_Exit(EXIT_FAILURE);
    }).detach();
}

// A session that ends (log out, shut down) ends the program in order and
// without a question, so that the practice database closes cleanly rather than
// being cut off.
void endSessionOnTerminationSignals(shell::StartUpFlow &flow, const db::DiagnosticLog &log)
{
    // If the socket pair cannot be made, no handlers are installed and these signals keep their
    // default action.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, &flow, log] {
        // Turned off after the first signal, so later signals still write a byte but nothing reads
        // it, and endSession runs once.
        notifier->setEnabled(false);
        char signalNumber = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &signalNumber, 1);
        // The time limit starts before endSession, so a session end that hangs still stops the
        // program after SessionEndLimit.
        stopAfterTheLimit(log);
        // sigabbrev_np gives the name without its prefix, so SIGTERM gives "TERM" and the reason
        // passed on is "SIGTERM".
        flow.endSession(QStringLiteral("SIG") + QString::fromLatin1(sigabbrev_np(signalNumber)));
    });
    struct sigaction action {};
    // The handler only writes one byte; all the real work happens in the event loop when the
    // notifier fires.
    action.sa_handler = [](int number) {
        const char signalNumber = char(number);
        [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &signalNumber, 1);
    };
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, system calls that a signal interrupts are restarted instead of failing.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    shell::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kest Dental"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    platform::WindowPlacement placement;
    app.installEventFilter(&placement);

    const QString folder = practice::dataFolder();
    const db::DiagnosticLog log(practice::diagnosticLogPath(folder));
    shell::DesktopPlatform desktopPlatform(log);
    practice::ModuleRegistry modules;
    registerWindows(modules);

    int result = 0;
    {
        // The flow lives in this inner scope so that it is destroyed before the embedded server is
        // shut down.
        shell::StartUpFlow flow(folder, modules, desktopPlatform.platform());
        app.setReporter([&flow](const QString &where) { flow.reportCaught(where); });
        endSessionOnTerminationSignals(flow, log);
        // Because the connection is queued, a finished signal sent during start is acted on once
        // exec is running, and is not lost before the loop exists.
        QObject::connect(&flow, &shell::StartUpFlow::finished, &app, &QApplication::quit, Qt::QueuedConnection);
        if (flow.start())
            result = QApplication::exec();
        // Runs whether or not start succeeded.
        flow.finishEndedSession();
        // Cleared before the flow goes out of scope, because the reporter holds a reference to it.
        app.setReporter({});
    }
    db::shutdownEmbeddedServer();
    return result;
}
