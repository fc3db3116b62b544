/*
 * Drives the sent-claims, reconcile and messages windows, and the PDF print-outs, against a
 * fixture. In init, a response file for claims 1 to 3 is stored before each test. Widgets are
 * found by object name through child, and buttons get real mouse clicks. List rows are ticked by
 * setting their check state, which is what the Dispute, Undispute and Delete buttons then act on.
 * Prompts go to the scripted prompter; cleanup checks that all queued answers were used and then
 * drops the fixture. The print test saves each document as a PDF and searches its extracted text.
 */
#include "practice/ui/PrintOut.h"
#include "transmission/Messages.h"
#include "transmission/Reconcile.h"
#include "transmission/ResponseFile.h"
#include "support/PdfText.h"
#include "transmission/ui/ClaimsMessagesWindow.h"
#include "transmission/ui/ClaimsReconcileWindow.h"
#include "transmission/ui/ClaimsSentWindow.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"
#include "ResponsesFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace kest;
using namespace kest::transmission;
using kest::test::child;
using test::ResponsesFixture;

namespace {

// Ticks column 0 of a top-level row. The row must exist, because topLevelItem returns null past
// the end.
void tick(QTreeWidget *list, int row)
{
    list->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

// Looks up the button by object name and clicks it, so the window's own click handling runs.
void click(QWidget *window, const char *button)
{
    QTest::mouseClick(child<QPushButton>(window, QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

class ReceiveWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ResponsesFixture> f;
    static constexpr int Dentist = ResponsesFixture::Dentist;

    practice::Services &services() { return f->services->services; }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }

    // Claims 1 and 2 paid as claimed, 3 with a smaller charge, with messages.
    void receiveSchedule()
    {
        for (int claim = 1; claim <= 3; ++claim)
            f->addClaim({.number = claim, .surname = QStringLiteral("Patient%1").arg(claim), .patient = 1000 + claim});
        storeResponseFile(f->db(), QStringLiteral("A0DPB100.rcv"),
                          ResponsesFixture::interchange({
                              QStringLiteral("RMU+A1+Item < refused'"),
                              QStringLiteral("RSP+AB123456+000003+A1+2701'"),
                              QStringLiteral("UNH+2+SCH+AB123456'SDL+AB123456+0312'"),
                              ResponsesFixture::isp("000001", 4480, 2570, "PAID IN FULL"),
                              ResponsesFixture::isp("000002", 3000, 2570, "PAID IN FULL"),
                              ResponsesFixture::isp("000003", 4480, 2000, "CHARGE DIFFERS"),
                              QStringLiteral("UNT+5+2'"),
                          }),
                          QDateTime(QDate(2026, 12, 4), QTime(9, 0)));
    }

private slots:
    void init()
    {
        f = std::make_unique<ResponsesFixture>();
        receiveSchedule();
    }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    // Each window must pass the layout checks on a small screen, close on Escape, and show no
    // prompt.
    void theWindowsKeepTheConventions()
    {
        const test::ScreenArea screen(test::SmallScreen);
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<ClaimsSentWindow>(services(), Dentist));
        windows.push_back(std::make_unique<ClaimsReconcileWindow>(services(), Dentist));
        windows.push_back(std::make_unique<ClaimsMessagesWindow>(services(), Dentist));
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
        QCOMPARE(prompter().texts(), QStringList());
    }

    // Only claims 20 and 21 are listed, because 1 to 3 already have schedule lines. The fee total
    // 75.00 is 45.00 plus 30.00, and the charge total 51.40 is twice 25.70.
    void sentClaimsWithTheirResponsesMarkedPaidOrDeleted()
    {
        f->addClaim({.number = 20, .surname = QStringLiteral("Waiting")});
        f->addClaim({.number = 21, .fee = Money::fromPence(3000), .surname = QStringLiteral("Queried")});
        f->addBuild(20);
        f->addBuild(21, QDate(2026, 11, 9), 2);
        storeResponseFile(f->db(), QStringLiteral("A0DPB101.rcv"),
                          ResponsesFixture::interchange({QStringLiteral("RSP+AB123456+000021+A1+0101'"),
                                                         QStringLiteral("RSP+AB123456+000021+A1+2701'")}, "261205"),
                          QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
        ClaimsSentWindow window(services(), Dentist);
        auto *list = child<QTreeWidget>(&window, "ListView1");
        QCOMPARE(test::columnTexts(list, 0), (QStringList{"000020", "000021"}));
        QCOMPARE(test::columnTexts(list, 2), (QStringList{"02/11/2026", "09/11/2026"}));
        QCOMPARE(test::columnTexts(list, 7), (QStringList{"1", "2"}));
        QCOMPARE(child<QLabel>(&window, "FeeTotal")->text(), "75.00");
        QCOMPARE(child<QLabel>(&window, "ChargeTotal")->text(), "51.40");

        // Toggle narrows the list to claims that have responses, leaving only 21. Mark Paid sets
        // it to status 3 and drops it from the list.
        click(&window, "Toggle");
        QCOMPARE(test::columnTexts(list, 0), QStringList{"000021"});
        QCOMPARE(child<QPushButton>(&window, "Toggle")->text(), "Show &All");
        list->setCurrentItem(list->topLevelItem(0));
        auto *responses = child<QListWidget>(&window, "Responses");
        QCOMPARE(responses->count(), 2);
        QCOMPARE(responses->item(0)->text(), "Item 2701 refused");
        click(&window, "MarkPaid");
        QCOMPARE(f->statusOf(21), 3);
        QCOMPARE(list->topLevelItemCount(), 0);

        // Toggling back shows only claim 20, so ticking row 0 and confirming deletes it.
        click(&window, "Toggle");
        tick(list, 0);
        prompter().answerYes();
        click(&window, "Delete");
        QCOMPARE(prompter().texts(), QStringList{"Are you sure?"});
        QCOMPARE(prompter().shown().front().title, "Delete Item(s)");
        QCOMPARE(list->topLevelItemCount(), 0);
        QCOMPARE(child<QLabel>(&window, "FeeTotal")->text(), "0.00");
    }

    // Reconciled amounts are the scheduled fee plus charge: 44.80 + 25.70 = 70.50, and 30.00 +
    // 25.70 = 55.70. The totals use the claimed fees, 2 × 45.00 = 90.00. The disputed row shows
    // the scheduled charge, 20.00.
    void reconcileListsTotalsAndScheduleLines()
    {
        ClaimsReconcileWindow window(services(), Dentist);
        auto *reconciled = child<QTreeWidget>(&window, "ListView1");
        auto *disputed = child<QTreeWidget>(&window, "ListView2");
        QCOMPARE(test::columnTexts(reconciled, 0), (QStringList{"000001", "000002"}));
        QCOMPARE(test::columnTexts(reconciled, 6), (QStringList{"70.50", "55.70"}));
        QCOMPARE(test::columnTexts(disputed, 0), QStringList{"000003"});
        QCOMPARE(test::columnTexts(disputed, 4), QStringList{"20.00"});
        QCOMPARE(child<QLabel>(&window, "ReconciledFees")->text(), "90.00");
        QCOMPARE(child<QLabel>(&window, "ReconciledCharges")->text(), "51.40");
        QCOMPARE(child<QLabel>(&window, "DisputedFees")->text(), "45.00");
        QCOMPARE(child<QLabel>(&window, "DisputedCharges")->text(), "25.70");
        disputed->setCurrentItem(disputed->topLevelItem(0));
        auto *lines = child<QListWidget>(&window, "ScheduleLines");
        QCOMPARE(lines->count(), 1);
        QCOMPARE(lines->item(0)->text(), "CHARGE DIFFERS");
    }

    // Row 1 of the reconciled list is claim 2, and row 1 of the disputed list after the move is
    // claim 3, so the two claims swap lists. Accepting records two transactions and sets claim 3
    // to status 7.
    void disputeUndisputeAndAccept()
    {
        ClaimsReconcileWindow window(services(), Dentist);
        auto *reconciled = child<QTreeWidget>(&window, "ListView1");
        auto *disputed = child<QTreeWidget>(&window, "ListView2");
        tick(reconciled, 1);
        click(&window, "Dispute");
        QCOMPARE(test::columnTexts(disputed, 0), (QStringList{"000002", "000003"}));
        tick(disputed, 1);
        click(&window, "Undispute");
        QCOMPARE(test::columnTexts(reconciled, 0), (QStringList{"000001", "000003"}));
        QCOMPARE(test::columnTexts(disputed, 0), QStringList{"000002"});

        prompter().answerYes();
        click(&window, "Accept");
        QCOMPARE(prompter().texts(), QStringList{"Claim Acceptance Successful "});
        QCOMPARE(reconciled->topLevelItemCount(), 0);
        QCOMPARE(f->count(u"`Transaction`"), qint64(2));
        QCOMPARE(f->statusOf(3), 7);
    }

    // The first No leaves both rows in place. The Yes empties both lists and voids all three
    // claims.
    void deleteAllAsksAndEmptiesBothLists()
    {
        ClaimsReconcileWindow window(services(), Dentist);
        prompter().answerNo().answerYes();
        click(&window, "DeleteAll");
        QCOMPARE(child<QTreeWidget>(&window, "ListView1")->topLevelItemCount(), 2);
        click(&window, "DeleteAll");
        QCOMPARE(prompter().texts(), QStringList(2, "Are you sure you wish to delete all items?"));
        QCOMPARE(child<QTreeWidget>(&window, "ListView1")->topLevelItemCount(), 0);
        QCOMPARE(child<QTreeWidget>(&window, "ListView2")->topLevelItemCount(), 0);
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header` WHERE `void` = 1"), qint64(3));
    }

    void printOutsCarryTheirLinesAndTotals()
    {
        const QDate today(2026, 12, 4);
        // qFatal ends the run, because a missing PDF would leave no text to search.
        const auto write = [this](const practice::PrintDocument &document, const QString &name) {
            const QString path = f->services->folder.filePath(name);
            if (!practice::savePdf(document, path))
                qFatal("the PDF was not written");
            return test::pdfText(path).simplified();
        };
        // Only claims 1 and 2 are listed, and the grand total is 126.20, which is 70.50 + 55.70.
        const QString reconciled = write(paidClaimsDocument(f->db(), QStringLiteral("Claims Reconciled"),
                                                            paidClaims(f->db(), Dentist, 3), today),
                                         QStringLiteral("reconciled.pdf"));
        for (const char *expected : {"Claims Reconciled", "000001 Patient1 Sian 45.00 25.70 25.70 01/12/2026 70.50",
                                     "000002 Patient2 Sian 45.00 25.70 25.70 01/12/2026 55.70",
                                     "Total 2 claim(s) 90.00 51.40 51.40 126.20", "Page 1 of 1"})
            QVERIFY2(reconciled.contains(QLatin1String(expected)), qPrintable(reconciled));
        QVERIFY(!reconciled.contains(QLatin1String("000003")));

        f->addClaim({.number = 20, .surname = QStringLiteral("Waiting")});
        f->addBuild(20);
        // With all claims requested, only claim 20 appears, because claims 1 to 3 are on the
        // schedule.
        const QString sent = write(sentClaimsDocument(f->db(), sentClaims(f->db(), Dentist, SentFilter::All), today),
                                   QStringLiteral("sent.pdf"));
        for (const char *expected : {"Claims Sent", "000020 Waiting Sian 02/11/2026 03/11/2026 FP17 45.00 25.70",
                                     "Total 1 claim(s) 45.00 25.70"})
            QVERIFY2(sent.contains(QLatin1String(expected)), qPrintable(sent));

        const auto lines = messageLines(f->db(), dentistContract(f->db(), Dentist));
        const QString messages = write(messagesDocument(f->db(), lines, QDateTime(today, QTime(14, 5))),
                                       QStringLiteral("messages.pdf"));
        for (const char *expected : {"Claim Messages", "4 December 2026 14:05", "000003 AB123456 Mrs Patient3 Sian CHARGE DIFFERS",
                                     "Item 2701 refused"})
            QVERIFY2(messages.contains(QLatin1String(expected)), qPrintable(messages));
    }

    // Lines are listed newest first, and the first one, claim 3's payment line, starts selected.
    // setCurrentText does not emit activated, so the signal is emitted by hand. Entering a claim
    // number clears the type choice to -1. Archiving removes the only shown line, and Show All
    // then lists the other four. Reconcile on claim 3 after Yes sets its status to 3.
    void messagesShowStepFilterAndArchive()
    {
        ClaimsMessagesWindow window(services(), Dentist);
        auto *list = child<QTreeWidget>(&window, "Messages");
        QCOMPARE(test::columnTexts(list, 5), (QStringList{"CHARGE DIFFERS", "PAID IN FULL", "PAID IN FULL",
                                               "Payments will be made on 03/12", "Item 2701 refused"}));
        QCOMPARE(test::columnTexts(list, 1).first(), "Service Payment");
        QCOMPARE(child<QPlainTextEdit>(&window, "Message")->toPlainText(), "CHARGE DIFFERS");
        QCOMPARE(child<QLabel>(&window, "Patient")->text(), "Mrs Sian Patient3");
        click(&window, "Next");
        QCOMPARE(list->currentItem(), list->topLevelItem(1));

        auto *type = child<QComboBox>(&window, "MsgType");
        type->setCurrentText("Response");
        emit type->activated(type->currentIndex());
        QCOMPARE(test::columnTexts(list, 5), QStringList{"Item 2701 refused"});
        QCOMPARE(child<QLabel>(&window, "Heading")->text(), "Response of 01/12/2026, claim 000003");

        auto *claim = child<QLineEdit>(&window, "ClaimNo");
        QTest::keyClicks(claim, "000001");
        QTest::keyClick(claim, Qt::Key_Return);
        QCOMPARE(type->currentIndex(), -1);
        QCOMPARE(test::columnTexts(list, 5), QStringList{"PAID IN FULL"});

        click(&window, "Archive");
        QCOMPARE(list->topLevelItemCount(), 0);
        click(&window, "ShowAll");
        QCOMPARE(list->topLevelItemCount(), 4);

        list->setCurrentItem(list->topLevelItem(0));
        prompter().answerYes();
        click(&window, "Reconcile");
        QCOMPARE(prompter().texts(), QStringList{"Claim will re-appear in Reconcile. Do you wish to continue?"});
        QCOMPARE(f->statusOf(3), 3);
    }
};

KEST_TEST(ReceiveWindowsTest)
#include "ReceiveWindowsTest.moc"
