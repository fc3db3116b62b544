#include "RegisterWindows.h"

#include "claims/ui/ClaimFormWindow.h"
#include "claims/ui/DeletedClaimsWindow.h"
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
    modules.add(QStringLiteral("FP17B Header"),
                [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
                    claims::ClaimFormWindow::open(services, modules, request.patient, parent);
                });
    modules.add(QStringLiteral("frmUndeleteClaims"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        claims::DeletedClaimsWindow window(services, parent);
        window.exec();
    });
}
