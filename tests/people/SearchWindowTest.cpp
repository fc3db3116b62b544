/*
 * Drives the patient and contact search window over people seeded once for the whole run: three
 * patients with distinct surnames and more Ashworths than fit on one results page. Each case gets
 * a fresh window and an emptied prompter, and the seeded data is never changed. The cases cover
 * the caption, empty input, each search option, paging of long results with the found count, and
 * opening a contacts window by clicking a row.
 */
#include "people/PatientSearch.h"
#include "people/ui/ContactsWindow.h"
#include "people/ui/SearchWindow.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"
#include "support/WindowLookup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace kest;

class SearchWindowTest : public QObject {
    Q_OBJECT
    static constexpr int ManyAshworths = people::PeopleFound::PageSize + 30;
    std::unique_ptr<test::PeopleFixture> m_fixture;
    std::unique_ptr<people::SearchWindow> m_window;
    test::PeopleFixture &f() { return *m_fixture; }

    template <typename T> T *child(const char *name) { return test::child<T>(m_window.get(), QString::fromLatin1(name)); }
    QTableView *results() { return child<QTableView>("Results"); }

    // Chooses the option's radio button, replaces the search text and presses Return, which starts
    // the search.
    void search(const char *option, const QString &text)
    {
        child<QRadioButton>(option)->click();
        child<QLineEdit>("SearchText")->setText(text);
        QTest::keyClick(child<QLineEdit>("SearchText"), Qt::Key_Return);
    }

private slots:
    // Seeded here rather than in init because no case changes the data; init only empties the
    // prompter and opens a new window.
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        using P = test::PeopleFixture::Person;
        f().add(P{101, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2),
                  QStringLiteral("3 Queen's Road"), QStringLiteral("Leeds")});
        f().add(P{102, QStringLiteral("Patient"), QStringLiteral("O'Brien"), QStringLiteral("Niamh"), {},
                  QStringLiteral("1 Mill Lane"), QStringLiteral("York")});
        f().add(P{103, QStringLiteral("Patient"), QStringLiteral("Oakes"), QStringLiteral("Ruby")});
        for (int i = 0; i < ManyAshworths; ++i)
            f().add(P{1000 + i, QStringLiteral("Patient"), QStringLiteral("Ashworth"), QStringLiteral("Helen")});
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init()
    {
        f().services.prompter.clear();
        m_window = std::make_unique<people::SearchWindow>(f().services.services);
        m_window->show();
    }
    void cleanup()
    {
        f().services.prompter.verifyAllAnswersUsed();
        m_window.reset();
    }

    void showsItsCaptionAndHint()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("frmSearch"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Find Patient/Contact"));
        QVERIFY(child<QRadioButton>("Surname")->isChecked());
        QStringList labels;
        for (const QLabel *label : m_window->findChildren<QLabel *>())
            labels << label->text();
        QVERIFY(labels.contains(QStringLiteral("Click on the item to see more details...")));
    }

    void emptyTextIsSaid()
    {
        // Text of only spaces counts as nothing entered: one prompt titled with the program name,
        // and no rows.
        search("Surname", QStringLiteral("  "));
        QCOMPARE(f().services.prompter.texts(), QStringList{"You have not entered anything"});
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Kest Dental"));
        QCOMPARE(results()->model()->rowCount(), 0);
    }

    void eachOptionFindsItsPeople_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("payrollId");
        QTest::addColumn<QString>("address");
        // The lower-case "o'n" with its apostrophe still matches O'Neil. The street search matches
        // York through the town, and the account search matches by payroll number, for a person
        // with no address.
        QTest::newRow("surname with a quote") << "Surname" << "o'n" << 101 << "3 Queen's Road";
        QTest::newRow("street") << "Street" << "york" << 102 << "1 Mill Lane, York";
        QTest::newRow("account") << "Account" << "103" << 103 << "";
    }
    void eachOptionFindsItsPeople()
    {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(int, payrollId);
        QFETCH(QString, address);
        search(option.toLatin1().constData(), text);
        QCOMPARE(results()->model()->rowCount(), 1);
        // Column 0 holds the payroll id and column 5 the address text.
        QCOMPARE(results()->model()->index(0, 0).data().toInt(), payrollId);
        QCOMPARE(results()->model()->index(0, 5).data().toString(), address);
        QVERIFY(f().services.prompter.shown().empty());
        QCOMPARE(child<QLabel>("FoundCount")->text(), QStringLiteral("1 found"));
    }

    void manyFoundComeAPageAtATimeUnderTheirCount()
    {
        search("Surname", QStringLiteral("ashworth"));
        QCOMPARE(child<QLabel>("FoundCount")->text(), QStringLiteral("%1 found").arg(ManyAshworths));
        // The count label gives the full total at once, but the model starts with one page.
        // Scrolling to the bottom fetches the rest, and QTRY_COMPARE waits until all rows are
        // present.
        QCOMPARE(results()->model()->rowCount(), people::PeopleFound::PageSize);
        results()->scrollToBottom();
        QTRY_COMPARE(results()->model()->rowCount(), ManyAshworths);
        QCOMPARE(results()->model()->index(ManyAshworths - 1, 3).data().toString(), QStringLiteral("Ashworth"));

        // A new search replaces both the rows and the count instead of adding to the long list.
        search("Surname", QStringLiteral("oakes"));
        QCOMPARE(child<QLabel>("FoundCount")->text(), QStringLiteral("1 found"));
        QCOMPARE(results()->model()->rowCount(), 1);
    }

    void clickingAResultOpensThatPatientsCommunicationDetails()
    {
        // An apostrophe alone matches O'Brien and O'Neil, and the second row belongs to O'Neil,
        // 101.
        search("Surname", QStringLiteral("'"));
        QCOMPARE(results()->model()->rowCount(), 2);
        const QModelIndex second = results()->model()->index(1, 3);
        QTest::mouseClick(results()->viewport(), Qt::LeftButton, {}, results()->visualRect(second).center());
        QList<people::ContactsWindow *> opened;
        // The contacts window opens as a top level, so it is found among all top-level widgets and
        // must be the only one.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *contacts = qobject_cast<people::ContactsWindow *>(window))
                opened << contacts;
        }
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0]->patientId(), 101);
        QVERIFY(opened[0]->isVisible());
        // Closed so it does not linger into later cases.
        opened[0]->close();
    }
};

KEST_TEST(SearchWindowTest)
#include "SearchWindowTest.moc"
