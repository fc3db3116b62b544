/*
 * Reports a child widget that was looked for and not found. The window is named by its object name
 * or, when that is empty, by its class name. A QtTest failure is recorded at the caller's source
 * location.
 */
#include "support/WindowLookup.h"

#include <QTest>
#include <stdexcept>

namespace kest::test {

void failMissingChild(const QObject *window, const char *type, const QString &name, std::source_location where)
{
    const QString message = QStringLiteral("%1 has no %2 named \"%3\"")
                                .arg(window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                                    : window->objectName(),
                                     QString::fromLatin1(type), name);
    QTest::qFail(qPrintable(message), where.file_name(), int(where.line()));
    // qFail only records the failure, so the throw is what stops the test before it can use a
    // missing child.
    throw std::logic_error(message.toStdString());
}

} // namespace kest::test
