#pragma once

#include <QApplication>
#include <functional>

namespace kest::shell {

// The program's application object. Whatever an event handler of any window
// throws is caught as the event is delivered and handed to the reporter (which
// logs and shows it); the program goes on. Without a reporter events are
// delivered as by QApplication.
class GuardedApplication : public QApplication {
public:
    using Reporter = std::function<void(const QString &where)>; // called inside a catch block

    GuardedApplication(int &argc, char **argv);
    void setReporter(Reporter reporter);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Reporter m_reporter;
    bool m_reporting = false;
};

} // namespace kest::shell
