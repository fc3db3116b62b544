#pragma once

#include <QWidget>

namespace kest::test {

// A box of a window found by its name; the test stops when there is none.
template <typename T>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s in the window", name);
    return found;
}

} // namespace kest::test
