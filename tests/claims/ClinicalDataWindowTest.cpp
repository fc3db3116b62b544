/*
 * Opens ClinicalDataWindow on a ClinicalDataFixture course and drives its widgets with real mouse
 * and key events. It then checks both what the window shows and what reaches the item tables.
 * Widgets are found by object name through child: tick and count boxes are named by code,
 * per-position boxes by "code/position", and the item list is "Items". Each slot opens its own
 * window through open, which waits until the window is exposed, because the simulated input needs
 * a window on screen. The fixture's prompter records every message the window raises, so slots can
 * check both the text and the title.
 */
#include "ClinicalDataFixture.h"
#include "WindowLookup.h"
#include "claims/ui/ClinicalDataWindow.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;
using kest::test::ClinicalDataFixture;

namespace {

// A click on the box itself: a wide check box takes clicks on its box and caption only.
void tick(QCheckBox *box)
{
    // Clicks half the box height in from the left edge, which lands on the indicator whatever the
    // widget's width. A click at the centre of a wide box could fall on empty space past the
    // caption.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}
using DataSet = QMap<QString, int>;

// Replaces the text as a user would: select all, one Backspace to clear, then the new keys, so the
// window sees the same edits as real typing. An empty text just leaves the box cleared.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
} // namespace

// "frmPTClinicalData": the clinical data set of a course entered by hand.
class ClinicalDataWindowTest : public QObject {
    Q_OBJECT

    static std::unique_ptr<ClinicalDataWindow> open(ClinicalDataFixture &f)
    {
        auto window = std::make_unique<ClinicalDataWindow>(f.env->services, f.course);
        window->show();
        // qFatal stops the run here rather than letting the slot send events to a window that is
        // not on screen.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the clinical data window is not shown");
        return window;
    }

private slots:
    // Data items are read back into their widgets. Ticks check their boxes, the 9322 quantity
    // fills its count box, and 9408/34 checks that tooth's box. The 9504 item's AddTst column
    // supplies its sextant's combo text ("3"). The item table lists all five course items,
    // including the 1421 filling, which is not a data item.
    void showsWhatTheCourseHolds()
    {
        ClinicalDataFixture f;
        f.addDataItem(f.course, "9301", 1);
        f.addDataItem(f.course, "9322", 4);
        f.addDataItem(f.course, "9408", 1, "34");
        f.addDataItem(f.course, "9504", 1, "13");
        f.db().exec(u"UPDATE TreatmentNew SET AddTst = '3' WHERE TreatmentCode = '9504'");
        f.addItem(f.course, "1421", "36P");
        auto window = open(f);
        QVERIFY(child<QCheckBox>(window.get(), "9301")->isChecked());
        QVERIFY(!child<QCheckBox>(window.get(), "9302")->isChecked());
        QCOMPARE(child<QLineEdit>(window.get(), "9322")->text(), QStringLiteral("4"));
        QCOMPARE(child<QLineEdit>(window.get(), "9325")->text(), QString());
        QVERIFY(child<QCheckBox>(window.get(), "9408/34")->isChecked());
        QVERIFY(!child<QCheckBox>(window.get(), "9408/14")->isChecked());
        QCOMPARE(child<QComboBox>(window.get(), "9504/13")->currentText(), QStringLiteral("3"));
        QCOMPARE(child<QComboBox>(window.get(), "9504/11")->currentText(), QString());
        QCOMPARE(child<QTableWidget>(window.get(), "Items")->rowCount(), 5);
        QCOMPARE(child<QCheckBox>(window.get(), "9173")->text(),
                 QStringLiteral("Has Best Practice prevention for better oral health been offered."));
        // The doubled ampersand is how a check box caption shows a literal '&' instead of marking
        // a shortcut key.
        QCOMPARE(child<QCheckBox>(window.get(), "9301")->text(), QStringLiteral("Scale && polish"));
    }

    // Each tick, each Return in a count box and each combo change is written at once, with no
    // save. The sextant's score lands in AddTst while the item's quantity stays 1.
    void entriesWriteAsTheyAreMade()
    {
        ClinicalDataFixture f;
        auto window = open(f);
        tick(child<QCheckBox>(window.get(), "9301"));
        tick(child<QCheckBox>(window.get(), "9505/12"));
        auto *extractions = child<QLineEdit>(window.get(), "9307");
        typeInto(extractions, QStringLiteral("3"));
        QTest::keyClick(extractions, Qt::Key_Return);
        auto *sextant = child<QComboBox>(window.get(), "9504/12");
        sextant->setFocus();
        QTest::keyClick(sextant, Qt::Key_End); // the last score, "*"
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9301", 1}, {"9505/12", 1}, {"9307", 3}, {"9504/12", 1}}));
        QCOMPARE(f.db().scalar(u"SELECT AddTst FROM Treatment WHERE TreatmentCode = '9504'"), QStringLiteral("*"));

        // Delete in a count box removes its item, and so does emptying it.
        extractions->setFocus();
        // Delete empties the extractions box and removes 9307. An emptied antibiotics box followed
        // by Return removes 9318, and a second tick on 9301 unticks it. That leaves only the two
        // position items.
        QTest::keyClick(extractions, Qt::Key_Delete);
        QCOMPARE(extractions->text(), QString());
        auto *antibiotics = child<QLineEdit>(window.get(), "9318");
        typeInto(antibiotics, QStringLiteral("2"));
        QTest::keyClick(antibiotics, Qt::Key_Return);
        QCOMPARE(f.rowsOf(f.course, "9318"), qint64(1));
        typeInto(antibiotics, QString());
        QTest::keyClick(antibiotics, Qt::Key_Return);
        tick(child<QCheckBox>(window.get(), "9301"));
        QCOMPARE(f.dataSet(f.course, "Treatment"), (DataSet{{"9505/12", 1}, {"9504/12", 1}}));
        QVERIFY(f.env->prompter.shown().empty());
    }

    // Typing into a count box without Return leaves a value that is not written yet. Escape is
    // then refused with a "Save First" prompt, save() writes the pending count, and Escape
    // afterwards closes the window.
    void aCountNotWrittenYetHoldsTheWindowUntilSaved()
    {
        ClinicalDataFixture f;
        auto window = open(f);
        auto *antibiotics = child<QLineEdit>(window.get(), "9318");
        typeInto(antibiotics, QStringLiteral("2"));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(window->isVisible());
        QCOMPARE(f.env->prompter.texts(),
                 QStringList{"Please save changes and wait for changes to take effect before exiting"});
        QCOMPARE(f.env->prompter.shown()[0].title, QStringLiteral("Save First"));
        window->save();
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9318", 2}}));
        QCOMPARE(f.env->prompter.texts().last(), QStringLiteral("The clinical data set is saved."));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    // When the write is refused for the missing acceptance date, the tick is undone on screen, so
    // the box never shows a state the tables do not hold.
    void withoutAnAcceptanceDateTheEntryIsUndone()
    {
        ClinicalDataFixture f(QDate(1980, 5, 17), QDate());
        auto window = open(f);
        auto *scale = child<QCheckBox>(window.get(), "9301");
        tick(scale);
        QVERIFY(!scale->isChecked());
        QCOMPARE(f.env->prompter.texts(), QStringList{"Please check Acceptance date"});
        QVERIFY(f.dataSet(f.course).isEmpty());
    }
};

KEST_TEST(ClinicalDataWindowTest)
#include "ClinicalDataWindowTest.moc"
