#include "RegisterWindows.h"

#include "shell/ui/ChangePasswordWindow.h"
#include "shell/ui/ModuleRegistry.h"

using namespace kest;
using shell::ModuleRequest;
using shell::Services;

void registerWindows(shell::ModuleRegistry &modules)
{
    modules.add(QStringLiteral("frmChangePassword"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        shell::ChangePasswordWindow window(services, parent);
        window.exec();
    });
}
