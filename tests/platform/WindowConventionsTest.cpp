/*
 * Checks the window placement rules: the pure geometry calculation in placedGeometry, checked
 * against a small fixed screen, then real windows for centring, Escape to close, finding an open
 * window and bringing a minimized one forward.
 */
#include "platform/ui/WindowConventions.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kest;

class WindowConventionsTest : public QObject {
    Q_OBJECT
private slots:
    void placedGeometry_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("parent");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QRect>("expected");
        // The area is 1366 x 768 less the frame: x 4..1361, y 32..763.
        QTest::newRow("centred on the area") << QSize(400, 300) << QSize() << QRect() << false
                                             << QRect(483, 248, 400, 300);
        // The parent's centre is (400, 300), so half of 400 x 300 back from it gives (200, 150).
        QTest::newRow("centred on its parent") << QSize(400, 300) << QSize() << QRect(100, 100, 600, 400) << false
                                               << QRect(200, 150, 400, 300);
        // Centred on a parent at (1200, 200) the left would be 1000, but the right limit is 1361 -
        // 400 + 1 = 962; the top of 50 is already inside.
        QTest::newRow("kept inside at the right") << QSize(400, 300) << QSize() << QRect(1100, 100, 200, 200) << false
                                                  << QRect(962, 50, 400, 300);
        // Centring on (50, 50) gives (-150, -100), which is moved to the area's top-left corner
        // (4, 32).
        QTest::newRow("kept below the title bar") << QSize(400, 300) << QSize() << QRect(0, 0, 100, 100) << false
                                                  << QRect(4, 32, 400, 300);
        // The height of 990 is cut to the area's 732; the width fits, and centring gives x = 4 +
        // (1358 - 1270) / 2 = 48.
        QTest::newRow("too big: the whole area") << QSize(1270, 990) << QSize(900, 600) << QRect() << false
                                                 << QRect(48, 32, 1270, 732);
        // A minimum height of 800 wins over the area's 732, so the window keeps 800 and stays at
        // the top.
        QTest::newRow("never below its minimum") << QSize(1270, 990) << QSize(1270, 800) << QRect() << false
                                                 << QRect(48, 32, 1270, 800);
        // Beside: its frame 8 pixels right of the parent's, tops level.
        QTest::newRow("beside its parent") << QSize(400, 300) << QSize() << QRect(0, 0, 600, 500) << true
                                           << QRect(611, 32, 400, 300);
        // Beside, the frame would begin at parent right 1299 + 8 and run off the area, so the
        // window is pushed to the right limit, 962; y = 132 keeps the frame top level with the
        // parent's top of 100.
        QTest::newRow("beside, no room: at the right edge") << QSize(400, 300) << QSize() << QRect(100, 100, 1200, 600)
                                                            << true << QRect(962, 132, 400, 300);
    }
    void placedGeometry()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QRect, parent);
        QFETCH(bool, beside);
        QFETCH(QRect, expected);
        const auto anchor = beside ? platform::Anchor::Beside : platform::Anchor::Centre;
        // The screen is passed in, so the calculation does not depend on the screen that runs the
        // test.
        QCOMPARE(platform::placedGeometry(size, minimum, test::SmallScreen, parent, anchor), expected);
    }

    void aWindowOpensCentredOnItsParentInsideTheScreen()
    {
        const test::ScreenArea screen(test::SmallScreen);
        QWidget parent;
        parent.resize(500, 400);
        parent.show();
        auto *window = new QWidget(&parent, Qt::Window);
        // Although wider than the screen, the window must still end up with its frame inside the
        // area and be centred vertically on its parent.
        window->resize(2000, 300); // wider than any screen
        window->show();
        QVERIFY(screen.area().contains(window->frameGeometry()));
        QCOMPARE(window->geometry().center().y(), parent.frameGeometry().center().y());
        KEST_VERIFY_WINDOW(*window, screen.area());
    }

    void escapeClosesAWindowFromAnyBox()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        layout->addWidget(box);
        // Applied to the window, yet Escape pressed while the child box has focus still closes it.
        platform::closeOnEscape(&window);
        window.show();
        box->setFocus();
        test::pressEscape(window);
        QVERIFY(!window.isVisible());
    }

    void anOpenWindowIsFoundAndBroughtForward()
    {
        QWidget first, second;
        first.setObjectName(QStringLiteral("first"));
        second.setObjectName(QStringLiteral("second"));
        first.show();
        second.show();
        const auto named = [](const char *name) {
            return [name](const QWidget &w) { return w.objectName() == QLatin1String(name); };
        };
        // Only a shown window that matches is found; once it is hidden the same search returns
        // nullptr.
        QCOMPARE(platform::openWindowOf<QWidget>(named("second")), &second);
        second.hide();
        QCOMPARE(platform::openWindowOf<QWidget>(named("second")), nullptr);
        first.showMinimized();
        // Bringing forward a minimized window also clears its minimized state.
        platform::bringForward(&first);
        QVERIFY(!(first.windowState() & Qt::WindowMinimized));
    }
};
KEST_TEST(WindowConventionsTest)

#include "WindowConventionsTest.moc"
