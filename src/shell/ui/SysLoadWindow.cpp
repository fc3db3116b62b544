/*
 * Builds the borderless stay-on-top splash that shows a centred System Loading message while the
 * program starts.
 */
#include "shell/ui/SysLoadWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kest::shell {

SysLoadWindow::SysLoadWindow(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSysLoad"));
    setWindowTitle(QStringLiteral("Kest"));
    auto *label = new QLabel(QStringLiteral("System Loading ....... Please Wait"), this);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 28, 40, 28);
    layout->addWidget(label);
    // The type selector styles only this window, and WA_StyledBackground lets a plain QWidget
    // paint that background and border.
    setStyleSheet(QStringLiteral("SysLoadWindow { background: #f4f7fa; border: 1px solid #7a8da3; }"));
    setAttribute(Qt::WA_StyledBackground);
}

} // namespace kest::shell
