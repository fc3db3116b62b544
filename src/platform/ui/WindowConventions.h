#pragma once

#include <QApplication>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <functional>

namespace kest::platform {

// Where a window whose contents want `size` goes in the available area of its
// screen: no larger than the area (less room for the frame) unless its minimum
// says otherwise, centred on its parent window when it has one (else on the
// area), and moved inside the area. Answers the geometry of the contents.
// A window that must leave its parent readable opens beside it instead: to
// its right, or as far right as the area allows.
enum class Anchor { Centre, Beside };
QRect placedGeometry(QSize size, QSize minimum, const QRect &available, const QRect &parentFrame = {},
                     Anchor anchor = Anchor::Centre);

// Places every window of the program as it first shows, by placedGeometry:
// installed once on the application. The area a window may take is, by
// default, the available geometry of the screen of its parent (or of the
// primary screen); tests give an area of their own.
class WindowPlacement : public QObject {
public:
    using AvailableArea = std::function<QRect(const QWidget &window)>;
    explicit WindowPlacement(AvailableArea area = {}, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(QWidget &window) const;
    AvailableArea m_area;
};

// Asks WindowPlacement to open the window beside its parent, not over it.
void openBesideParent(QWidget *window);

// Esc closes the window as its Close button would, whatever box has the focus
// (a box that uses Esc itself, like an open drop-down list, keeps it). Dialogs
// do this by themselves; windows that are not dialogs call this once.
void closeOnEscape(QWidget *window);

// The open window of that kind that `matches` picks; null when there is none.
// A window that shows one patient's record is opened once per patient:
// asking again brings that window forward.
template <typename Window, typename Matches>
Window *openWindowOf(Matches matches)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible() && matches(*window))
            return window;
    return nullptr;
}

// Brings the window in front of the others, restored if it was minimised.
void bringForward(QWidget *window);

} // namespace kest::platform
