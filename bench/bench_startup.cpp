// From starting the workstation program to its login window shown, on the
// embedded demo practice. Each run is a fresh process (the embedded server
// starts once per process), timed from the start of the process to the
// moment the login window is shown. Prints the median of the runs.
#include "db/Database.h"
#include "practice/DataFolder.h"
#include "shell/PracticeInstaller.h"
#include "practice/WorkstationSettings.h"
#include "shell/ui/DesktopPlatform.h"
#include "practice/ui/ModuleRegistry.h"
#include "shell/ui/StartUpFlow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kest;

namespace {

// Sets up the demo practice once, as a workstation that has accepted the
// agreement and the screen warning.
int prepare(int argc, char **argv, const QString &folder)
{
    QCoreApplication app(argc, argv);
    practice::WorkstationSettings settings(practice::workstationSettingsPath(folder));
    shell::openWorkstationPractice(settings, folder).reset();
    settings.putLocalSetting(QStringLiteral("TermsAgreed"), QString(), 1);
    settings.putLocalSetting(QStringLiteral("VGAWarning"), QString(), 1);
    db::shutdownEmbeddedServer();
    return 0;
}

// One start of the program; prints "shown" when the login window is up.
int startOnce(int argc, char **argv, const QString &folder)
{
    QApplication app(argc, argv);
    shell::DesktopPlatform desktopPlatform;
    practice::ModuleRegistry modules;
    int result = 1;
    {
        shell::StartUpFlow flow(folder, modules, desktopPlatform.platform());
        QObject::connect(&flow, &shell::StartUpFlow::loginShown, &app, [] {
            std::printf("shown\n");
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QApplication::quit);
        });
        if (flow.start())
            result = QApplication::exec();
    }
    db::shutdownEmbeddedServer();
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--prepare")
        return prepare(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--start")
        return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    if (QProcess::execute(self, {QStringLiteral("--prepare"), folder.path()}) != 0)
        return 1;
    constexpr int Runs = 15;
    std::vector<double> times;
    for (int i = 0; i < Runs + 1; ++i) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QStringLiteral("--start"), folder.path()});
        while (!child.canReadLine() && child.waitForReadyRead(10000)) {
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        const bool shown = child.readLine().startsWith("shown");
        child.waitForFinished(10000);
        if (!shown) {
            std::fprintf(stderr, "the login window was not shown:\n%s\n", child.readAllStandardError().constData());
            return 1;
        }
        if (i > 0) // the first start warms the file cache
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("start to login window shown (embedded demo practice, %d runs): median %.1f ms, min %.1f ms, max %.1f ms\n",
                Runs, times[times.size() / 2], times.front(), times.back());
    return 0;
}
