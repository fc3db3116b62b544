// The workstation program.
#include "RegisterWindows.h"

#include "db/Database.h"
#include "shell/DataFolder.h"
#include "shell/ui/DesktopPlatform.h"
#include "shell/ui/ModuleRegistry.h"
#include "shell/ui/StartUpFlow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace kest;

namespace {

int signalPipe[2];

// A session that ends (log out, shut down) ends the program in order, so that
// the embedded database closes cleanly rather than being cut off.
void quitOnTerminationSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        char signalNumber = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &signalNumber, 1);
        QApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = [](int number) {
        const char signalNumber = char(number);
        [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &signalNumber, 1);
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kest Dental"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    quitOnTerminationSignals();

    shell::DesktopPlatform desktopPlatform;
    shell::ModuleRegistry modules;
    registerWindows(modules);

    int result = 0;
    {
        shell::StartUpFlow flow(shell::dataFolder(), modules, desktopPlatform.platform());
        QObject::connect(&flow, &shell::StartUpFlow::finished, &app, &QApplication::quit, Qt::QueuedConnection);
        if (flow.start())
            result = QApplication::exec();
    }
    db::shutdownEmbeddedServer();
    return result;
}
