/*
 * Opens each people window for one patient, checks each against a small screen area with
 * KEST_VERIFY_WINDOW, then closes them with Escape in reverse order. It then requires that no
 * message was shown along the way.
 */
#include "PeopleFixture.h"
#include "people/ui/ContactsWindow.h"
#include "people/ui/HospitalEditWindow.h"
#include "people/ui/PreviousAddressWindow.h"
#include "people/ui/PreviousDentistWindow.h"
#include "people/ui/SearchWindow.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"

#include <QDialog>
#include <QTest>

using namespace kest;

// Every people window fits the screen, limits its boxes, keeps Enter from
// deleting and closes on Esc.
class PeopleWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        m_fixture->clear();
        // Patient 101 is the person the contacts window and its three dialogs are opened for.
        m_fixture->add({101, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán")});
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void theyKeepTheConventions()
    {
        practice::Services &services = m_fixture->services.services;
        const test::ScreenArea screen(test::SmallScreen);
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<people::SearchWindow>(services));
        windows.push_back(std::make_unique<people::ContactsWindow>(services, 101));
        // The contacts window is passed to the three dialogs below as their parent.
        QWidget *contacts = windows.back().get();
        windows.push_back(std::make_unique<people::PreviousAddressWindow>(services, 101, contacts));
        windows.push_back(std::make_unique<people::PreviousDentistWindow>(services, 101, contacts));
        windows.push_back(std::make_unique<people::HospitalEditWindow>(services, 101, contacts));
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
        }
        // The dialogs first: the communication window owns them.
        while (!windows.empty()) {
            test::pressEscape(*windows.back());
            // On failure the message names the window that stayed visible.
            QVERIFY2(!windows.back()->isVisible(), qPrintable(windows.back()->objectName()));
            // The window is destroyed only after it has been checked as closed.
            windows.pop_back();
        }
        QVERIFY(m_fixture->services.prompter.shown().empty());
    }
};

KEST_TEST(PeopleWindowsTest)
#include "PeopleWindowsTest.moc"
