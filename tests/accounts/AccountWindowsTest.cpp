/*
 * Drives the patient account window and the windows opened from it against a fixture database,
 * checking what they show and what they post. init resets the fixture before each test to patient
 * 100 with two courses: course carries a private charge of -120 patient and -100 dentist, and a
 * second course is settled by a -30 charge and a +30 payment. Prompts go to a scripted prompter
 * whose texts each test compares, and cleanup fails a test that left a scripted answer unused.
 */
#include "AccountsFixture.h"
#include "accounts/Sundries.h"
#include "accounts/ui/AccountsDetailsWindow.h"
#include "accounts/ui/ManualAdjustmentWindow.h"
#include "accounts/ui/PrePaidWindow.h"
#include "accounts/ui/PrivateDetailsWindow.h"
#include "accounts/ui/SundryWindow.h"
#include "practice/PrintDocument.h"
#include "practice/WorkstationSettings.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/AccessLevel.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace kest;
using namespace kest::accounts;
using kest::test::child;

// The account window with its manual adjustment, the pre-pay and sundry windows.
class AccountWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    practice::ModuleRegistry modules;
    int course = 0;
    int charge = 0;

    practice::Services &services() { return f->services->services; }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    // The level is stored as the value of the local UserName setting for the user reception.
    void setAccessLevel(int level)
    {
        f->services->workstation.putLocalSetting(QStringLiteral("UserName"), QStringLiteral("reception"), level);
    }
    // Header texts of every column, left to right.
    static QStringList captions(QTreeWidget *list)
    {
        QStringList texts;
        for (int c = 0; c < list->columnCount(); ++c)
            texts << list->headerItem()->text(c);
        return texts;
    }

private slots:
    // The fixture is built once for the whole class and reset before each test in init.
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->reset();
        f->addPatient(100);
        course = f->addCourse(100);
        const int settled = f->addCourse(100);
        charge = f->post(100, course, "-120", "-100", QStringLiteral("Patient Charges for Private Treatment"));
        f->post(100, settled, "-30", "-30");
        f->post(100, settled, "30", "30", QStringLiteral("Patient Payment"));
    }
    void cleanup() { prompter().verifyAllAnswersUsed(); }

    // Each fits the screen, keeps Enter from deleting, limits its boxes and
    // closes on Esc without a question.
    void theAccountWindowsKeepTheConventions()
    {
        // Every window is shown within the small screen area, must fit it and must hide on Escape;
        // an empty prompter list proves no question was asked on closing.
        const test::ScreenArea screen(test::SmallScreen);
        auto account = std::make_unique<AccountsDetailsWindow>(services(), modules, 100);
        account->show();
        std::vector<std::unique_ptr<QWidget>> windows;
        // The other four are made with the account window as parent, and the account window goes
        // last into the list so it gets the same checks.
        windows.push_back(std::make_unique<PrePaidWindow>(services(), 100, account.get()));
        windows.push_back(std::make_unique<SundryWindow>(services(), 100, account.get()));
        windows.push_back(std::make_unique<PrivateDetailsWindow>(services(), modules, 100, account.get()));
        windows.push_back(
            std::make_unique<ManualAdjustmentWindow>(services(), postingsOf(f->db(), 100).front(), account.get()));
        windows.push_back(std::move(account));
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
        QCOMPARE(prompter().texts(), QStringList());
    }

    void theAccountShowsItsCoursesPostingsAndTotals()
    {
        AccountsDetailsWindow window(services(), modules, 100);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Patient's Accounts Details"));
        auto *courses = child<QTreeWidget>(&window, "DataGrid1");
        QCOMPARE(captions(courses), (QStringList{"AcctNo", "Course Ref", "Trans Ref", "Patient (Mrs Siân O'Neil)",
                                                 "Dentist (Dr Helen Ashworth)"}));
        // Only the unsettled course is listed in DataGrid1, while DataGrid2 below still holds all
        // three postings, including those of the settled course.
        QCOMPARE(test::columnTexts(courses, 1), QStringList{QString::number(course)}); // the settled course is not listed
        QCOMPARE(test::columnTexts(courses, 3), QStringList{"-120.00"});
        auto *postings = child<QTreeWidget>(&window, "DataGrid2");
        QCOMPARE(captions(postings).last(), QStringLiteral("Transaction Date "));
        QCOMPARE(postings->topLevelItemCount(), 3);
        // Patient and dentist totals are the unsettled charge alone, since the settled course nets
        // -30 + 30 = 0.
        QCOMPARE(child<QLabel>(&window, "PatTotalsPatient")->text(), QStringLiteral("-120.00"));
        QCOMPARE(child<QLabel>(&window, "PatTotalsDentist")->text(), QStringLiteral("-100.00"));
        courses->setCurrentItem(courses->topLevelItem(0));
        QCOMPARE(child<QLabel>(&window, "SubTotalsPatient")->text(), QStringLiteral("-120.00"));
    }

    void levelSixIsRefusedAManualAdjustment()
    {
        // One level below PracticeManagement: adjustPosting must refuse with the access message
        // and leave the three transactions as they were.
        setAccessLevel(practice::access::PracticeManagement - 1);
        AccountsDetailsWindow window(services(), modules, 100);
        window.show();
        window.adjustPosting(0);
        QCOMPARE(prompter().texts(), QStringList{"Access Denied. Permission level not high enough - please contact "
                                                 "your System Administrator"});
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(3));
    }

    void levelSevenAdjustsAPostingWithANewOne()
    {
        setAccessLevel(practice::access::PracticeManagement);
        AccountsDetailsWindow window(services(), modules, 100);
        window.show();
        bool shown = false;
        // adjustPosting blocks in the modal dialog, so the zero timer runs inside that dialog's
        // event loop to fill and accept it; shown is checked after the call because a failing
        // QVERIFY in the lambda only returns from the lambda.
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->objectName() == QLatin1String("frmManAdj"));
            shown = true;
            QCOMPARE(child<QLineEdit>(dialog, "Item")->text(), QStringLiteral("Patient Charges for Private Treatment"));
            child<QLineEdit>(dialog, "PatientAmount")->setText(QStringLiteral("20"));
            auto *method = child<QComboBox>(dialog, "Method");
            method->setCurrentIndex(method->findText(QStringLiteral("Cash")));
            QTest::mouseClick(child<QPushButton>(dialog, "Accept"), Qt::LeftButton);
        });
        window.adjustPosting(0);
        QVERIFY(shown);
        QCOMPARE(prompter().texts(), QStringList{"The manual adjustment has been posted."});
        QCOMPARE(f->text(u"SELECT CONCAT_WS('|', Item, Cinout, DCinout, CostPool, `Payment Method`) FROM `Transaction` "
                         u"ORDER BY id DESC LIMIT 1"),
                 QStringLiteral("* Patient Charges for Private Treatment - Manual Adjustments |20.0000|0.0000|1031|Cash"));
        // The +20 adjustment moves the patient total from -120 to -100 and adds a fourth posting
        // row.
        QCOMPARE(child<QLabel>(&window, "PatTotalsPatient")->text(), QStringLiteral("-100.00"));
        QCOMPARE(child<QTreeWidget>(&window, "DataGrid2")->topLevelItemCount(), 4);
    }

    void printStartsThePracticesOwnProgramWhenTheFlagIsSet()
    {
        // With the flag set, statementToPrint starts the configured program once and returns no
        // document; with it cleared it returns the statement and starts nothing more.
        f->services->workstation.putLocalSetting(QStringLiteral("AccountsDetails"), QStringLiteral("/opt/reports/acct"), 0);
        f->services->workstation.putLocalSetting(QStringLiteral("AccountsDetailsFlg"), QString(), 1);
        AccountsDetailsWindow window(services(), modules, 100);
        QVERIFY(!window.statementToPrint());
        QCOMPARE(f->services->desktop.started.size(), size_t(1));
        QCOMPARE(f->services->desktop.started.front().program, QStringLiteral("/opt/reports/acct"));

        f->services->workstation.putLocalSetting(QStringLiteral("AccountsDetailsFlg"), QString(), 0);
        const std::optional<practice::PrintDocument> statement = window.statementToPrint();
        QVERIFY(statement);
        QCOMPARE(statement->title, QStringLiteral("Statement of Account"));
        QCOMPARE(f->services->desktop.started.size(), size_t(1));
    }

    void aPrePaymentTypedInTheWindowIsPosted()
    {
        PrePaidWindow window(services(), 100);
        window.show();
        auto *courses = child<QTreeWidget>(&window, "Courses");
        // The pre-pay window lists both courses, the settled one too, and row 1 is the unsettled
        // course.
        QCOMPARE(courses->topLevelItemCount(), 2);
        courses->setCurrentItem(courses->topLevelItem(1));
        QCOMPARE(courses->currentItem()->text(0), QString::number(course));
        QTest::keyClicks(child<QLineEdit>(&window, "Paid"), QStringLiteral("75.00"));
        // Typing the amount fills the dentist share with the same figure.
        QCOMPARE(child<QLineEdit>(&window, "DentistShare")->text(), QStringLiteral("75.00"));
        QTest::mouseClick(child<QPushButton>(&window, "Process"), Qt::LeftButton);
        // Process without a method is refused with a prompt; after Cheque is chosen the 75.00
        // payment leaves -120 + 75 = -45 on the course and empties Paid.
        QCOMPARE(prompter().texts(), QStringList{"Please select a Method"});
        auto *method = child<QComboBox>(&window, "Method");
        method->setCurrentIndex(method->findText(QStringLiteral("Cheque")));
        QTest::mouseClick(child<QPushButton>(&window, "Process"), Qt::LeftButton);
        QCOMPARE(prompter().texts().last(), QStringLiteral("Processed Successfully"));
        QCOMPARE(courseBalance(f->db(), 100, course).patient, Money::fromPounds(-45));
        QVERIFY(child<QLineEdit>(&window, "Paid")->text().isEmpty());

        // Text that is not pounds and pence is refused with a message quoting it.
        QTest::keyClicks(child<QLineEdit>(&window, "Paid"), QStringLiteral("12,5x"));
        QTest::mouseClick(child<QPushButton>(&window, "Process"), Qt::LeftButton);
        QCOMPARE(prompter().texts().last(),
                 QStringLiteral("Amount paid: \"12,5x\" is not an amount of money. Please type pounds and pence, for "
                                "example 12.50 or -12.50."));
    }

    // A sale made in the sundry window is on the account window at once.
    void aSundrySaleIsVisibleOnTheAccount()
    {
        f->db().exec(u"INSERT INTO Products (`Product Name`, `English Name`, `Unit Price`, `group id`) VALUES "
                     u"('TB', 'Toothbrush', 3.50, 100100), ('MW', 'Mouthwash', 6.49, 100100)");
        // The sale is posted to the course set as current in the session.
        f->services->session.currentCourse = course;
        SundryWindow sundries(services(), 100);
        sundries.show();
        auto *product = child<QComboBox>(&sundries, "Product");
        product->setCurrentIndex(1); // Toothbrush, after Mouthwash by name
        child<QSpinBox>(&sundries, "Quantity")->setValue(3);
        QTest::mouseClick(child<QPushButton>(&sundries, "AddLine"), Qt::LeftButton);
        QCOMPARE(test::columnTexts(child<QTreeWidget>(&sundries, "Lines"), 2), QStringList{"Toothbrush"});
        // Three toothbrushes at 3.50 each make 10.50 charged.
        QCOMPARE(child<QLabel>(&sundries, "Charged")->text(), QStringLiteral("10.50"));

        AccountsDetailsWindow account(services(), modules, 100);
        auto *postings = child<QTreeWidget>(&account, "DataGrid2");
        QVERIFY(test::columnTexts(postings, 3).contains(QStringLiteral("Sundry Items Sold to patient ")));
        // -120.00 from the charge plus -10.50 from the sale.
        QCOMPARE(child<QLabel>(&account, "PatTotalsPatient")->text(), QStringLiteral("-130.50"));
        // The sale is a record of its own on the course: a line of its own in the course sums.
        QStringList sums = test::columnTexts(child<QTreeWidget>(&account, "DataGrid1"), 3);
        // Sorted because the row order is not fixed; as strings -10.50 comes before -120.00 since
        // 0 sorts before 2.
        sums.sort();
        QCOMPARE(sums, (QStringList{"-10.50", "-120.00"}));
        QCOMPARE(test::columnTexts(child<QTreeWidget>(&account, "DataGrid1"), 1),
                 (QStringList{QString::number(course), QString::number(course)}));

        // DeleteAll asks for confirmation, answered yes here; showPatient re-reads the account,
        // whose total returns to -120.00.
        prompter().answerYes();
        QTest::mouseClick(child<QPushButton>(&sundries, "DeleteAll"), Qt::LeftButton);
        account.showPatient(100);
        QCOMPARE(child<QLabel>(&account, "PatTotalsPatient")->text(), QStringLiteral("-120.00"));
    }
};
KEST_TEST(AccountWindowsTest)

#include "AccountWindowsTest.moc"
