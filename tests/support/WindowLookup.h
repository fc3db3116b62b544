#pragma once

#include <QObject>
#include <QString>
#include <source_location>

namespace kest::test {

// Fails the running test, naming what was looked for, and stops its class.
[[noreturn]] void failMissingChild(const QObject *window, const char *type, const QString &name,
                                   std::source_location where);

// A child of a window (a box, a button, a label) found by its object name.
template <typename T>
T *child(const QObject *window, const QString &name, std::source_location where = std::source_location::current())
{
    if (T *found = window->findChild<T *>(name))
        return found;
    failMissingChild(window, T::staticMetaObject.className(), name, where);
}

} // namespace kest::test
