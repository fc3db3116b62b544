#pragma once

#include <QWidget>

namespace kest::shell {

// "frmSysLoad": shown while the program starts.
class SysLoadWindow : public QWidget {
    Q_OBJECT
public:
    explicit SysLoadWindow(QWidget *parent = nullptr);
};

} // namespace kest::shell
