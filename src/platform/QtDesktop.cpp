#include "platform/Desktop.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace kest::platform {

namespace {

// xdg-open hands a URL or file to the desktop's default handler; the program
// never runs what it opens itself.
bool openWithDefaultHandler(const QString &target)
{
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

} // namespace

bool QtDesktop::startProgram(const QString &program, const QString &parameters, WindowState)
{
    if (program.trimmed().isEmpty() || !QFileInfo(program).isExecutable())
        return false;
    return QProcess::startDetached(program, QProcess::splitCommand(parameters));
}

bool QtDesktop::openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    return openWithDefaultHandler(url.toString());
}

bool QtDesktop::openFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    return openWithDefaultHandler(QFileInfo(path).absoluteFilePath());
}

} // namespace kest::platform
