// The workstation program.
#include "RegisterWindows.h"

#include "db/Database.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/SystemInfo.h"
#include "platform/ui/MessageBoxPrompter.h"
#include "shell/DataFolder.h"
#include "shell/ui/ModuleRegistry.h"
#include "shell/ui/StartUpFlow.h"

#include <QApplication>
#include <QStyleFactory>

using namespace kest;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kest Dental"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    platform::MessageBoxPrompter prompter;
    platform::SystemClock clock;
    platform::QtDesktop desktop;
    platform::QtHttpClient http;
    platform::HostSystemInfo system;
    shell::ModuleRegistry modules;
    registerWindows(modules);

    int result = 0;
    {
        shell::StartUpFlow flow(shell::dataFolder(), modules, {prompter, clock, desktop, http, system});
        QObject::connect(&flow, &shell::StartUpFlow::finished, &app, &QApplication::quit, Qt::QueuedConnection);
        if (flow.start())
            result = QApplication::exec();
    }
    db::shutdownEmbeddedServer();
    return result;
}
