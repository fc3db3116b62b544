/*
 * Drives the previous-address window for patient 120 through its buttons and boxes, and checks
 * what it shows, what the prompter reports and what reaches the database. The fixture is built
 * once, cleared before each case and then seeded with patient 120 alone. After each case the
 * scripted prompter must have used every queued answer. Opening a second window proves that saved
 * or deleted data is read back from storage, not kept in the widgets.
 */
#include "people/ui/PreviousAddressWindow.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"
#include "support/WindowLookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kest;
using kest::test::child;

class PreviousAddressWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }

    // Always opens for patient 120, the only person init seeds, and shows the window so child
    // lookups and clicks act on a visible widget.
    std::unique_ptr<people::PreviousAddressWindow> open()
    {
        auto window = std::make_unique<people::PreviousAddressWindow>(f().services.services, 120);
        window->show();
        return window;
    }
    static QString box(QWidget *window, const char *name)
    {
        return child<QLineEdit>(window, QString::fromLatin1(name))->text();
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    // Fails the case if any answer queued on the scripted prompter was never consumed.
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }
    void init()
    {
        f().clear();
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán")});
    }

    void newThenSaveKeepsTheAddressForNextTime()
    {
        auto window = open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Previous Address"));
        QCOMPARE(box(window.get(), "AddressId"), QString());
        child<QPushButton>(window.get(), "New")->click();
        // New hands out the next free key, which is 100 in the freshly cleared data.
        QCOMPARE(box(window.get(), "AddressId"), QStringLiteral("100"));
        QTest::keyClicks(child<QLineEdit>(window.get(), "Address1"), QStringLiteral("7 St John's Close"));
        QTest::keyClicks(child<QLineEdit>(window.get(), "Town"), QStringLiteral("York"));
        child<QPushButton>(window.get(), "Save")->click();
        QCOMPARE(f().services.prompter.shown().size(), size_t(1));
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Saved successfully"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Save record"));

        // A new window with no edits must find the address saved by the first, under the same key.
        auto again = open();
        QCOMPARE(box(again.get(), "Address1"), QStringLiteral("7 St John's Close"));
        QCOMPARE(box(again.get(), "Town"), QStringLiteral("York"));
        QCOMPARE(box(again.get(), "AddressId"), QStringLiteral("100"));
        // The key box only displays the key; it is not meant for editing.
        QVERIFY(child<QLineEdit>(again.get(), "AddressId")->isReadOnly());
    }

    void deleteClosesAndTheWindowThenShowsEmptyBoxes()
    {
        auto window = open();
        QTest::keyClicks(child<QLineEdit>(window.get(), "Address1"), QStringLiteral("1 Mill Lane"));
        child<QPushButton>(window.get(), "Save")->click();
        const QString id = box(window.get(), "AddressId");
        QVERIFY(!id.isEmpty());
        // Delete closes the window and reports Accepted rather than leaving it open on empty
        // boxes.
        child<QPushButton>(window.get(), "Delete")->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Accepted));
        QCOMPARE(f().textOf(id.toInt(), QStringLiteral("Address1")), QString());
        QCOMPARE(f().textOf(120, QStringLiteral("Verify New Pin")), id);

        auto again = open();
        // Reopening after the delete finds nothing to load, so every box, the key included, is
        // empty.
        for (const char *name : {"Address1", "Address2", "Address3", "Town", "County", "PostCode", "AddressId"})
            QCOMPARE(box(again.get(), name), QString());
    }
};

KEST_TEST(PreviousAddressWindowTest)
#include "PreviousAddressWindowTest.moc"
