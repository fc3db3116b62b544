/*
 * Maps window names to opener functions case-insensitively, by lower-casing the name on every add
 * and every lookup. As a result, "frmContacts" and "FRMCONTACTS" reach the same opener.
 */
#include "practice/ui/ModuleRegistry.h"

#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::practice {

void ModuleRegistry::add(const QString &window, Opener opener)
{
    // QHash::insert replaces an opener already under that name, so a later add of the same name
    // wins.
    m_openers.insert(window.toLower(), std::move(opener));
}

bool ModuleRegistry::has(const QString &window) const
{
    return m_openers.contains(window.toLower());
}

void ModuleRegistry::open(Services &services, QWidget *parent, const ModuleRequest &request) const
{
    const auto it = m_openers.constFind(request.window.toLower());
    if (it == m_openers.constEnd()) {
        // An unknown name is not an error: the user is told and nothing opens.
        services.prompter.inform(QStringLiteral("\"%1\" is not available in this version of Kest Dental yet.")
                                     .arg(request.window),
                                 QStringLiteral("Kest Dental"), platform::PromptIcon::Information);
        return;
    }
    it.value()(services, parent, request);
}

} // namespace kest::practice
