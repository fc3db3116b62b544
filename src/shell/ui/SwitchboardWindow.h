#pragma once

#include "shell/MainMenu.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace kest::practice { class ModuleRegistry; struct Services; }

namespace kest::shell {


// "KESTfrmSwitchboard": the main menu. Its pages and buttons are rows of the
// menu table; it also answers the data-exchange commands of sibling programs.
class SwitchboardWindow : public QWidget {
    Q_OBJECT
public:
    SwitchboardWindow(practice::Services &services, const practice::ModuleRegistry &modules, QWidget *parent = nullptr);

    int page() const { return m_page; }
    void showPage(int page);
    void pressButton(int button);
    void handleExchange(const QString &command);

signals:
    // The menu's exit (or its window closed): the exit routine, then the end of the program.
    void exitRoutineRequested();
    // The end of the program without the exit routine.
    void endRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void act(const MenuAction &action);

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    MainMenu m_menu;
    int m_page = FirstMenuPage;
    QLabel *m_heading;
    std::array<QPushButton *, 10> m_buttons{};
    std::array<QLabel *, 10> m_labels{};
};

} // namespace kest::shell
