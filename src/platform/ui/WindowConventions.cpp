/*
 * Places windows and adds keyboard conventions. WindowPlacement watches Show events of top-level
 * windows and places each window once, through placedGeometry, which only does arithmetic on
 * rectangles. A dynamic property marks a placed window, so later shows leave it where it is.
 * openBesideParent sets the property that picks the Beside anchor, so it must be called before the
 * window first shows.
 */
#include "platform/ui/WindowConventions.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kest::platform {

namespace {

// Room for the title bar and borders the window manager puts around the contents.
constexpr QMargins FrameAllowance(4, 32, 4, 4);
const char *const PlacedProperty = "kestPlaced";
const char *const BesideProperty = "kestBesideParent";
constexpr int BesideGap = 8;

// Clamps a start so the span fits in the room; when the span is longer than the room, std::max
// keeps the upper bound at the room's start, as std::clamp needs low not above high. Start 900,
// length 300, room 0..1000 gives 700; length 1200 gives 0.
int clampedStart(int start, int length, int roomStart, int roomLength)
{
    return std::clamp(start, roomStart, std::max(roomStart, roomStart + roomLength - length));
}

QRect screenArea(const QWidget &window)
{
    const QWidget *anchor = window.parentWidget() ? window.parentWidget()->window() : &window;
    const QScreen *screen = anchor->screen();
    // An invalid rectangle here makes place() leave the window where it is.
    return screen ? screen->availableGeometry() : QRect();
}

class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The key reaches the window only when no box of it took the key for itself.
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

QRect placedGeometry(QSize size, QSize minimum, const QRect &available, const QRect &parentFrame, Anchor anchor)
{
    const QRect room = available.marginsRemoved(FrameAllowance);
    // The size shrinks to the room first and then grows to the minimum, so the minimum wins. A
    // 2000-wide request with minimum 1200 in a narrower room ends at 1200 wide and is then clamped
    // to the room's left edge.
    size = size.boundedTo(room.size()).expandedTo(minimum);
    QRect placed(QPoint(), size);
    if (!parentFrame.isValid())
        placed.moveCenter(room.center());
    else if (anchor == Anchor::Beside)
        placed.moveTopLeft(parentFrame.topRight() + QPoint(BesideGap + FrameAllowance.left(), FrameAllowance.top()));
    else
        placed.moveCenter(parentFrame.center());
    placed.moveTo(clampedStart(placed.left(), size.width(), room.left(), room.width()),
                  clampedStart(placed.top(), size.height(), room.top(), room.height()));
    return placed;
}

WindowPlacement::WindowPlacement(AvailableArea area, QObject *parent)
    : QObject(parent), m_area(area ? std::move(area) : AvailableArea(screenArea))
{
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    const Qt::WindowType type = window->windowType();
    if (!window->isWindow() || (type != Qt::Window && type != Qt::Dialog && type != Qt::SplashScreen) || window->property(PlacedProperty).toBool())
        return false;
    window->setProperty(PlacedProperty, true);
    place(*window);
    return false;
}

void WindowPlacement::place(QWidget &window) const
{
    const QRect area = m_area(window);
    if (!area.isValid())
        return;
    const QWidget *parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QRect parentFrame = parent && parent->isVisible() ? parent->frameGeometry() : QRect();
    const QSize minimum = window.minimumSizeHint().expandedTo(window.minimumSize());
    const Anchor anchor = window.property(BesideProperty).toBool() ? Anchor::Beside : Anchor::Centre;
    window.setGeometry(placedGeometry(window.size(), minimum, area, parentFrame, anchor));
}

void bringForward(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void openBesideParent(QWidget *window)
{
    window->setProperty(BesideProperty, true);
}

void closeOnEscape(QWidget *window)
{
    window->installEventFilter(new EscapeCloses(window));
}

} // namespace kest::platform
