#pragma once

#include <QWidget>

namespace kest::shell {

// "Front_Page": the licence agreement, shown until this workstation accepts it.
// Closing it, or Esc, is "I Don't Accept".
class AgreementWindow : public QWidget {
    Q_OBJECT
public:
    explicit AgreementWindow(const QString &agreement, QWidget *parent = nullptr);

signals:
    void accepted();
    void declined();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_answered = false;
};

} // namespace kest::shell
