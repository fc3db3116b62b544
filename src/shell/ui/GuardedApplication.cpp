#include "shell/ui/GuardedApplication.h"

#include <QScopedValueRollback>

namespace kest::shell {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

void GuardedApplication::setReporter(Reporter reporter)
{
    m_reporter = std::move(reporter);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    if (!m_reporter)
        return QApplication::notify(receiver, event);
    // The handler may have deleted the receiver: its type is taken first.
    const QMetaObject *receiverType = receiver->metaObject();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A report that itself fails (its message box, say) is not reported again.
        if (!m_reporting) {
            const QScopedValueRollback reporting(m_reporting, true);
            try {
                m_reporter(QString::fromLatin1(receiverType->className()));
            } catch (...) {
            }
        }
        return false;
    }
}

} // namespace kest::shell
