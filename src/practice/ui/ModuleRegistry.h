#pragma once

#include "practice/ModuleRequest.h"

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace kest::practice {

struct Services;

// The windows of this program by their system names ("FP17B Header",
// "frmContacts", ...): the main menu and the data-exchange commands open them
// through here, so that the shell does not depend on the subsystems that build
// them. The program registers every window it has in one place.
class ModuleRegistry {
public:
    using Opener = std::function<void(Services &services, QWidget *parent, const ModuleRequest &request)>;

    void add(const QString &window, Opener opener);
    bool has(const QString &window) const;
    // Opens the window; a name without a window yet tells the user so.
    void open(Services &services, QWidget *parent, const ModuleRequest &request) const;

private:
    QHash<QString, Opener> m_openers; // by lower-cased name
};

} // namespace kest::practice
