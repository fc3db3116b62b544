#pragma once

#include "platform/ui/WindowConventions.h"

#include <QRect>
#include <QStringList>

class QWidget;

class QTreeWidget;

namespace kest::test {

// The screens windows must fit: the smallest the practice uses, and the one
// the first-hour trial ran on.
inline const QRect SmallScreen(0, 0, 1366, 768);
inline const QRect TrialScreen(0, 0, 1366, 900);

// While it lives, windows are placed as the program places them, on the given
// available screen area rather than the test platform's own screen.
class ScreenArea {
public:
    explicit ScreenArea(const QRect &area);
    ~ScreenArea();
    const QRect &area() const { return m_area; }

private:
    QRect m_area;
    platform::WindowPlacement m_placement;
};

// What a shown window does against the conventions every window keeps, as
// sentences (empty when none): it lies inside the area; the button Enter
// presses deletes or removes nothing; every box that takes text is limited
// (to its column); no label shows a literal '&'.
QStringList windowFaults(const QWidget &window, const QRect &area);
// Fails the test, saying each fault, when the window has any.
#define KEST_VERIFY_WINDOW(window, area)                                                 \
    do {                                                                                 \
        const QStringList windowFaults_ = ::kest::test::windowFaults((window), (area)); \
        QVERIFY2(windowFaults_.isEmpty(), qPrintable(windowFaults_.join(u'\n')));       \
    } while (false)

// Presses Esc in the window, at the box that has the focus, as the user does.
void pressEscape(QWidget &window);

// The texts of one column of a list, top to bottom.
QStringList columnTexts(const QTreeWidget *list, int column = 0);

} // namespace kest::test
