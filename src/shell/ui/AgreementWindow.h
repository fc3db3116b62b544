#pragma once

#include <QWidget>

namespace kest::shell {

// "Front_Page": the licence agreement, shown until this workstation accepts it.
class AgreementWindow : public QWidget {
    Q_OBJECT
public:
    explicit AgreementWindow(const QString &agreement, QWidget *parent = nullptr);

signals:
    void accepted();
    void declined();
};

} // namespace kest::shell
