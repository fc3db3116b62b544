/*
 * Drives the course estimate window through the fixture's database and a scripted prompter. It
 * covers the four lists and their totals, moving items by double click, billing and printing the
 * estimate. It also covers the course screen's print buttons and the payment request button.
 * cleanup checks that every answer a test queues was used, so each queued answer stands for a
 * question the window must ask. Lists are found by object name and read column by column.
 */
#include "EstimatesFixture.h"
#include "accounts/CourseLedger.h"
#include "claims/ui/CourseEstimatesWindow.h"
#include "estimates/ui/CourseScreenPrintouts.h"
#include "estimates/Billing.h"
#include "estimates/CoursePrintouts.h"
#include "estimates/ui/CourseEstimateNewWindow.h"
#include "practice/PrintDocument.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace kest;
using namespace kest::estimates;
using kest::test::EstimatesFixture;
using kest::test::child;

namespace {

// The row must exist in the list. Its centre is clicked once and then double-clicked, on the
// viewport, which is where a tree widget takes its item clicks.
void doubleClick(QTreeWidget *list, int row)
{
    const QPoint where = list->visualItemRect(list->topLevelItem(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
}

} // namespace

// The estimate screen: its four lists and totals, moving items, Bill and Print.
class CourseEstimateNewWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<EstimatesFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    practice::Services &services() { return f->services->services; }
    // Five items: two planned NHS, one planned private, one completed NHS marked for billing with
    // a last argument of 2, and one completed private marked item whose charge, 90, is below its
    // fee.
    void addCourseItems()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80");
        f->addItem(QStringLiteral("PFA"), QStringLiteral("26P"), "95", "95", PrivateItemType);
        f->addItem(QStringLiteral("0201"), QString(), "2", "26.80", NhsItemType, CompletedStatus, MarkedForBilling, 2);
        f->addItem(QStringLiteral("PFA"), QStringLiteral("54X"), "95", "90", PrivateItemType, CompletedStatus,
                   MarkedForBilling);
    }

private slots:
    void init() { f = std::make_unique<EstimatesFixture>(); }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void theEstimateScreenKeepsTheConventions()
    {
        addCourseItems();
        const test::ScreenArea screen(test::SmallScreen);
        // A shown parent, so the window opens over a visible parent.
        QWidget parent;
        parent.show();
        CourseEstimateNewWindow window(services(), f->course, &parent);
        window.show();
        // The window must fit within the small screen area.
        KEST_VERIFY_WINDOW(window, screen.area());
        test::pressEscape(window);
        QVERIFY(!window.isVisible());
        // No prompt appears, since every item has fees.
        QCOMPARE(prompter().texts(), QStringList());
    }

    void theListsShowTheItemsWithTheirTotals()
    {
        addCourseItems();
        CourseEstimateNewWindow window(services(), f->course);
        window.show();
        auto *planned = child<QTreeWidget>(&window, "PlannedNHS");
        // The list orders items by code, so 0101, added second, comes first; its teeth column is
        // empty, while 36P shows as LL6.
        QCOMPARE(test::columnTexts(planned, 0), (QStringList{"0101", "1421"}));
        QCOMPARE(test::columnTexts(planned, 2), (QStringList{"", "LL6"}));
        // The planned totals are plain sums: fees 3 + 1 = 4.00 and charges 73.50 + 26.80 = 100.30.
        QCOMPARE(child<QLabel>(&window, "PlannedNHSTotals")->text(), QStringLiteral("Fees £4.00    Charges £100.30"));
        QCOMPARE(test::columnTexts(child<QTreeWidget>(&window, "PlannedPrivate"), 1), QStringList{"PFA"});
        auto *completed = child<QTreeWidget>(&window, "Completed");
        QCOMPARE(test::columnTexts(completed, 2), (QStringList{"", "URD"}));
        // Column 5 shows Yes for each marked item; the totals below add fees 2 + 95 = 97.00 and
        // charges 26.80 + 90 = 116.80.
        QCOMPARE(test::columnTexts(completed, 5), (QStringList{"Yes", "Yes"}));
        // The marked NHS item is charged once; the private one adds to it.
        QCOMPARE(child<QLabel>(&window, "CompletedTotals")->text(), QStringLiteral("Fees £97.00    Charges £116.80"));
        QCOMPARE(child<QTreeWidget>(&window, "Billed")->topLevelItemCount(), 0);
    }

    void doubleClicksCompleteAnItemThenMarkAndUnmarkIt()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        CourseEstimateNewWindow window(services(), f->course);
        window.show();
        // Waits until the window is exposed, so the rows have real positions for the clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *planned = child<QTreeWidget>(&window, "PlannedNHS");
        auto *completed = child<QTreeWidget>(&window, "Completed");
        // Completing the item moves it from the planned list into Completed, unmarked; the next
        // two double clicks mark it and then unmark it.
        doubleClick(planned, 0);
        QCOMPARE(planned->topLevelItemCount(), 0);
        QCOMPARE(test::columnTexts(completed, 5), QStringList{""});
        doubleClick(completed, 0);
        QCOMPARE(test::columnTexts(completed, 5), QStringList{"Yes"});
        doubleClick(completed, 0);
        QCOMPARE(test::columnTexts(completed, 5), QStringList{""});
    }

    void billAsksThenPostsOnceAndSaysSo()
    {
        addCourseItems();
        CourseEstimateNewWindow window(services(), f->course);
        window.show();
        // The first question is declined, so nothing is posted.
        prompter().answerNo();
        window.bill();
        QVERIFY(f->postings().empty());

        prompter().answerYes();
        window.bill();
        // Index 1 is the second question shown, the one answered Yes; index 0 was the declined
        // one.
        QCOMPARE(prompter().shown()[1].text, QStringLiteral("Are you sure?"));
        QCOMPARE(prompter().shown()[1].title, QStringLiteral("Bill patient for Treatment"));
        // £116.80 is the marked NHS charge of 26.80 plus the private charge of 90.
        QCOMPARE(prompter().texts().last(), QStringLiteral("The patient's account has been charged £116.80."));
        QCOMPARE(f->postings().size(), size_t(2));
        // Both billed items move from Completed to Billed.
        QCOMPARE(child<QTreeWidget>(&window, "Billed")->topLevelItemCount(), 2);
        QCOMPARE(child<QTreeWidget>(&window, "Completed")->topLevelItemCount(), 0);

        // With nothing marked, a third bill only reports that; no answer is queued, so no question
        // may be asked.
        window.bill();
        QVERIFY(prompter().texts().last().startsWith(QStringLiteral("There are no completed items marked for billing.")));
        QCOMPARE(f->postings().size(), size_t(2));
    }

    void anItemWithoutFeesIsPointedOut()
    {
        // A null fee and charge raise the prompt while the window is being built, before it is
        // shown.
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), nullptr, nullptr);
        CourseEstimateNewWindow window(services(), f->course);
        QCOMPARE(prompter().shown().size(), size_t(1));
        QCOMPARE(prompter().shown().front().text,
                 QStringLiteral("Please note one of your treatment items is missing fees or charges. Re-enter that "
                                "treatment item to fix problem"));
        QCOMPARE(prompter().shown().front().title, QStringLiteral("Fees/Charges missing"));
    }

    void printEstimatesThePlannedItemsOnly()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus);
        CourseEstimateNewWindow window(services(), f->course);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // This Yes answers the charges question that estimate printing asks.
        prompter().answerYes();
        const std::optional<practice::PrintDocument> document = window.estimateToPrint();
        QVERIFY(document);
        QCOMPARE(document->title, QStringLiteral("NHS Treatment Estimate"));
        // Only the planned item is written to the print table, not the completed one.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblCourseEstimatesPrint WHERE DummyIndex = ?", {f->course}), qint64(1));

        // Completing the only planned item leaves nothing to estimate.
        doubleClick(child<QTreeWidget>(&window, "PlannedNHS"), 0);
        QVERIFY(!window.estimateToPrint());
        QCOMPARE(prompter().texts().last(), NothingToPrint);
    }

    void theCourseScreenPrintsForItsCourseKindAndOpensTheEstimateScreen()
    {
        addCourseItems();
        accounts::CourseLedger ledger(f->db());
        claims::CourseEstimatesWindow screen(services(), ledger, f->course);
        // The course screen takes its printouts from courseScreenPrintouts; one Yes is queued
        // below for each of the two builds.
        const claims::CoursePrintouts printouts = courseScreenPrintouts(services(), f->course, &screen);
        QCOMPARE(printouts.estimate.caption, QStringLiteral("Printing Course Estimate"));
        QCOMPARE(printouts.invoice.caption, QStringLiteral("Printing Course Invoice"));
        prompter().answerYes().answerYes();
        // An NHS course estimate includes the private items too, hence the mixed title.
        QCOMPARE(printouts.estimate.build(claims::CourseKind::Nhs, {})->title,
                 QStringLiteral("NHS and Private Treatment Estimate"));
        QCOMPARE(printouts.invoice.build(claims::CourseKind::Private, {})->title, QStringLiteral("DENTAL INVOICE"));

        // offerPrintouts adds the two print buttons that the child lookups then find.
        screen.offerPrintouts(printouts);
        child<QToolButton>(&screen, "PrintEstimate");
        child<QToolButton>(&screen, "PrintInvoice");
        QString opened;
        // The zero timer fires inside the modal loop that the click opens. It records which dialog
        // opened and rejects it, so click returns.
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            opened = modal ? modal->objectName() : QString();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        screen.show();
        child<QPushButton>(&screen, "EstimateScreen")->click();
        QCOMPARE(opened, QStringLiteral("frmCourseEstimateNew"));
    }

    void paymentRequestStartsThePracticesProgram()
    {
        CourseEstimateNewWindow window(services(), f->course);
        child<QPushButton>(&window, "PaymentRequest")->click();
        // The fake desktop records the program it was asked to start instead of running it.
        QCOMPARE(f->services->desktop.started.size(), size_t(1));
        QVERIFY(f->services->desktop.started.front().program.endsWith(QStringLiteral("PaymentRequest")));
    }
};

KEST_TEST(CourseEstimateNewWindowTest)
#include "CourseEstimateNewWindowTest.moc"
