/*
 * Drives the patient pick list, an edit box with a list view over the patient list model, by keys
 * and mouse. Checks the rows shown, the chosen id and the patientChosen signal. The fixture holds
 * four patients, two of them named O'Neil, and is set up once.
 */
#include "people/ui/PatientPickList.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace kest;
using people::PatientListModel;
using people::PatientPickList;

class PatientPickListTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }

    // Owns the pick list and keeps pointers to its edit box and list view, found as its children.
    struct Opened {
        std::unique_ptr<PatientPickList> pick;
        QLineEdit *edit;
        QListView *list;
    };
    Opened open(PatientListModel::Order order)
    {
        auto pick = std::make_unique<PatientPickList>(f().db(), order);
        pick->resize(400, pick->sizeHint().height());
        pick->show();
        QLineEdit *edit = pick->findChild<QLineEdit *>();
        QListView *list = pick->findChild<QListView *>();
        return {std::move(pick), edit, list};
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        using P = test::PeopleFixture::Person;
        f().add(P{101, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2),
                  QStringLiteral("3 Queen's Road")});
        f().add(P{102, QStringLiteral("Patient"), QStringLiteral("O'Brien"), QStringLiteral("Niamh")});
        f().add(P{103, QStringLiteral("Patient"), QStringLiteral("Oakes"), QStringLiteral("Ruby")});
        f().add(P{104, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Aoife")});
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }

    void typingNarrowsAndEnterChooses()
    {
        Opened o = open(PatientListModel::Order::ByName);
        QSignalSpy chosen(o.pick.get(), &PatientPickList::patientChosen);
        // "o'neil s" leaves only Seán O'Neil; Enter in the list then emits his id once, hides the
        // list and puts the row's full text in the box.
        QTest::keyClicks(o.edit, QStringLiteral("o'neil s"));
        QVERIFY(o.list->isVisible());
        QCOMPARE(o.list->model()->rowCount(), 1);
        QTest::keyClick(o.list, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 101);
        QCOMPARE(o.pick->payrollId(), 101);
        QVERIFY(!o.list->isVisible());
        // With no title, extra spaces stand between the forename and the date.
        QCOMPARE(o.edit->text(), QStringLiteral("O'Neil Seán    02/01/1970  3 Queen's Road"));
    }

    void arrowsMoveAndTypingGoesOnInTheBox()
    {
        Opened o = open(PatientListModel::Order::ByName);
        QSignalSpy chosen(o.pick.get(), &PatientPickList::patientChosen);
        QTest::keyClicks(o.edit, QStringLiteral("O"));
        // Keys typed while the list has focus go on into the edit box, so its text becomes "O'n".
        QTest::keyClicks(o.list, QStringLiteral("'n"));
        QCOMPARE(o.edit->text(), QStringLiteral("O'n"));
        QCOMPARE(o.list->model()->rowCount(), 2);
        // The rows run Aoife then Seán, and the first is current after typing, so one Down reaches
        // Seán.
        QTest::keyClick(o.list, Qt::Key_Down);
        QTest::keyClick(o.list, Qt::Key_Enter);
        QCOMPARE(chosen.at(0).at(0).toInt(), 101); // Aoife then Seán
    }

    void escapePutsBackTheChosenPatient()
    {
        Opened o = open(PatientListModel::Order::ByName);
        QSignalSpy chosen(o.pick.get(), &PatientPickList::patientChosen);
        o.pick->setPayrollId(103);
        QCOMPARE(o.edit->text(), QStringLiteral("Oakes Ruby"));
        // "Oakes Ruby" with x added matches no one.
        QTest::keyClicks(o.edit, QStringLiteral("x"));
        QCOMPARE(o.list->model()->rowCount(), 0);
        // Escape hides the list and restores the text and id chosen before, without emitting
        // anything.
        QTest::keyClick(o.list, Qt::Key_Escape);
        QVERIFY(!o.list->isVisible());
        QCOMPARE(o.edit->text(), QStringLiteral("Oakes Ruby"));
        QCOMPARE(o.pick->payrollId(), 103);
        QCOMPARE(chosen.count(), 0);
    }

    void dropButtonShowsEveryoneWithTheChosenOneCurrent()
    {
        Opened o = open(PatientListModel::Order::ByName);
        o.pick->setPayrollId(104);
        // The drop button lists every patient, not filtered by the box's text, with the chosen
        // patient current.
        QTest::mouseClick(o.pick->findChild<QToolButton *>(), Qt::LeftButton);
        QVERIFY(o.list->isVisible());
        QCOMPARE(o.list->model()->rowCount(), 4);
        QCOMPARE(o.list->currentIndex().data(PatientListModel::PayrollIdRole).toInt(), 104);
    }

    void numberOrderShowsTheNumberFirst()
    {
        Opened o = open(PatientListModel::Order::ByNumber);
        QSignalSpy chosen(o.pick.get(), &PatientPickList::patientChosen);
        QTest::keyClicks(o.edit, QStringLiteral("103"));
        // In number order, typing a number makes that patient current; Tab then chooses it, as
        // Enter does.
        QCOMPARE(o.list->currentIndex().data().toString(), QStringLiteral("103  Oakes Ruby"));
        QTest::keyClick(o.list, Qt::Key_Tab);
        QCOMPARE(chosen.at(0).at(0).toInt(), 103);
    }
};

KEST_TEST(PatientPickListTest)
#include "PatientPickListTest.moc"
