/*
 * Builds the main menu window: a fixed banner on the left and, on the right, a heading and ten
 * numbered button and caption rows that MainMenu fills one page at a time. Buttons, number keys
 * and clicks on captions all end in pressButton. pressButton, like data-exchange commands, sends
 * MainMenu's answer through act inside practice::tryAction. act then shows another page, opens a
 * module window through the registry, or raises one of the two ending signals. m_page holds the
 * page shown, which the next press is measured against.
 */
#include "shell/ui/SwitchboardWindow.h"

#include "shell/ProgramVersion.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kest::shell {

namespace {

// Makes a label whose font is the parent default scaled by scale, e.g. 2.6 for the banner title,
// and optionally bold.
QLabel *label(const QString &text, QWidget *parent, double scale = 1.0, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    QFont font = l->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

// Builds the fixed 210-pixel side panel with the program name and version, the stretch pushing the
// version to the bottom.
QWidget *banner(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("Banner"));
    // A plain QWidget paints a stylesheet background only with WA_StyledBackground set; the ID
    // selector limits the colours to this panel and its labels.
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#Banner { background: #1f4e79; } #Banner QLabel { color: white; }"));
    panel->setFixedWidth(210);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 26, 20, 20);
    layout->addWidget(label(QStringLiteral("Kest"), panel, 2.6, true));
    layout->addWidget(label(QStringLiteral("Dental Business System"), panel, 1.1));
    layout->addStretch(1);
    QLabel *version = label(QStringLiteral("Version ") + programVersion(), panel, 0.95);
    version->setObjectName(QStringLiteral("Version"));
    layout->addWidget(version);
    return panel;
}

} // namespace

SwitchboardWindow::SwitchboardWindow(practice::Services &services, const practice::ModuleRegistry &modules, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_modules(modules), m_menu(services),
      m_heading(label({}, this, 1.5, true))
{
    setObjectName(QStringLiteral("KESTfrmSwitchboard"));
    setWindowTitle(QStringLiteral("Kest"));
    m_heading->setObjectName(QStringLiteral("Heading"));

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(12);
    options->setVerticalSpacing(6);
    // Ten rows, numbered 1 to 10; number % 10 shows and binds option 10 as key 0, so keys 1 to 9
    // then 0 run down the rows.
    for (int i = 0; i < 10; ++i) {
        const int number = i + 1;
        auto *button =
            practice::namedButton(QString::number(number % 10), QStringLiteral("Option%1").arg(number), this);
        button->setFixedSize(34, 30);
        button->setToolTip(QStringLiteral("Key %1").arg(number % 10));
        auto *caption = label({}, this, 1.1);
        caption->setObjectName(QStringLiteral("OptionLabel%1").arg(number));
        caption->setBuddy(button);
        caption->setCursor(Qt::PointingHandCursor);
        caption->installEventFilter(this);
        options->addWidget(button, i, 0);
        options->addWidget(caption, i, 1);
        connect(button, &QPushButton::clicked, this, [this, number] { pressButton(number); });
        // A number key acts only while its button is shown, so keys for rows absent from the page
        // do nothing.
        auto *key = new QShortcut(QKeySequence(Qt::Key_0 + number % 10), this);
        connect(key, &QShortcut::activated, this, [this, number] {
            if (m_buttons[number - 1]->isVisible())
                pressButton(number);
        });
        m_buttons[i] = button;
        m_labels[i] = caption;
    }
    options->setColumnStretch(1, 1);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(26, 22, 26, 18);
    content->setSpacing(8);
    content->addWidget(m_heading);
    content->addWidget(label(QStringLiteral("What would you like to do?"), this, 1.05));
    content->addSpacing(8);
    content->addLayout(options);
    content->addStretch(1);
    QLabel *hint = label(QStringLiteral("Click a button to proceed..."), this, 0.95);
    hint->setStyleSheet(QStringLiteral("color: #555;"));
    content->addWidget(hint);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner(this));
    layout->addLayout(content, 1);
    resize(720, 540);

    // The heading starts with the text MainMenu::open returns; showPage replaces it only when the
    // page has a heading of its own.
    m_heading->setText(m_menu.open());
    showPage(FirstMenuPage);
}

void SwitchboardWindow::showPage(int page)
{
    m_page = page;
    // Every row is hidden first, so rows from the previous page never stay visible.
    for (int i = 0; i < 10; ++i) {
        m_buttons[i]->hide();
        m_labels[i]->hide();
    }
    const QString title = m_menu.heading(page);
    if (!title.isEmpty())
        m_heading->setText(title);
    const std::vector<MenuItem> items = m_menu.pageItems(page);
    // An empty page shows its message in the first caption with the button hidden, so clicking
    // that caption does nothing.
    if (items.empty()) {
        m_labels[0]->setText(QStringLiteral("There are no items for this switchboard page"));
        m_labels[0]->show();
        return;
    }
    for (const MenuItem &item : items) {
        // Items numbered outside 1 to 10 have no row and are skipped.
        if (item.number < 1 || item.number > 10)
            continue;
        m_labels[item.number - 1]->setText(item.text);
        m_labels[item.number - 1]->show();
        m_buttons[item.number - 1]->show();
    }
}

void SwitchboardWindow::pressButton(int button)
{
    // The press is measured against m_page, the page last shown, and any failure is handled by
    // tryAction under the name main menu.
    practice::tryAction(m_services, QStringLiteral("main menu"), [&] { act(m_menu.press(m_page, button)); });
}

void SwitchboardWindow::handleExchange(const QString &command)
{
    practice::tryAction(m_services, QStringLiteral("data exchange"), [&] { act(m_menu.exchange(command)); });
}

// Carries out what MainMenu answered; opening a window passes this widget as parent, and the two
// ending kinds only emit signals for the flow to act on.
void SwitchboardWindow::act(const MenuAction &action)
{
    switch (action.kind) {
    case MenuAction::Kind::Nothing:
        return;
    case MenuAction::Kind::ShowPage:
        showPage(action.page);
        return;
    case MenuAction::Kind::OpenWindow:
        m_modules.open(m_services, this, action.request);
        return;
    case MenuAction::Kind::EndProgram:
        emit endRequested();
        return;
    case MenuAction::Kind::ExitRoutine:
        emit exitRoutineRequested();
        return;
    }
}

void SwitchboardWindow::closeEvent(QCloseEvent *event)
{
    // MainMenu::close runs inside tryAction, so a failure there is handled and the window still
    // closes.
    practice::tryAction(m_services, QStringLiteral("main menu"), [&] { m_menu.close(); });
    event->accept();
    // Closing the window is leaving by Exit: the user leaves the shared log,
    // else the user's next login anywhere would be refused.
    emit exitRoutineRequested();
}

bool SwitchboardWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on a caption presses the matching button when that button is shown,
    // and the event is consumed; everything else goes to the base filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        for (int i = 0; i < 10; ++i)
            if (watched == m_labels[i] && m_buttons[i]->isVisible()) {
                pressButton(i + 1);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

} // namespace kest::shell
