#pragma once

#include "practice/ModuleRequest.h"
#include <QString>
#include <vector>

namespace kest::practice { struct Services; }

namespace kest::shell {


// One button of the main menu (a row of the menu table); number 0 is a page's heading.
struct MenuItem {
    int page = 0;
    int number = 0;
    QString text;
    int command = 0;
    QString argument;
    int accessLevel = 0;
};

// What the menu window does after a button or a data-exchange command.
struct MenuAction {
    enum class Kind { Nothing, ShowPage, OpenWindow, EndProgram, ExitRoutine };
    Kind kind = Kind::Nothing;
    int page = 0;
    practice::ModuleRequest request;
};

inline constexpr int FirstMenuPage = 2;

// The main menu's rules: the menu table, the access gate, the module and
// routine tables and the data-exchange commands. Programs of the practice
// suite are started here; windows of this program are answered as OpenWindow.
class MainMenu {
public:
    explicit MainMenu(practice::Services &services);

    // Copies the menu into this connection's copy and reads the workstation's
    // values the menu keeps; answers the heading of the first page.
    QString open();
    QString heading(int page) const;
    QString menuItemText(int number, const QString &argument) const;
    std::vector<MenuItem> pageItems(int page) const;

    MenuAction press(int page, int button);
    // The caption is the button's text, which names a program that cannot start.
    MenuAction openModule(const QString &name, const QString &caption = {});
    MenuAction runRoutine(const QString &name, const QString &caption = {});
    // A command string from a sibling program: two letters, a space, the argument.
    MenuAction exchange(const QString &command);

    void restoreKestMenus();
    // When the window closes: the connection's temporary tables go.
    void close();

    // Names of the windows this program has (or will have) itself.
    static bool isOwnWindow(const QString &name);

private:
    MenuAction openCourse(int patient, int mode);
    void dropTableOnRequest(const QString &argument);
    void startClinicalNotes(int patient);

    practice::Services &m_services;
};

} // namespace kest::shell
