/*
 * Tests coursePrintout against the fixture's database. It covers NHS and mixed estimates, invoices
 * with payments or a care plan discount, and the practice's own document. Each printout is saved
 * as a PDF, and its extracted text is searched for expected phrases, so layout is checked only
 * through word order. Answers queued on the prompter decide whether item charges are printed, and
 * cleanup checks that each one was used.
 */
#include "EstimatesFixture.h"
#include "estimates/CoursePrintouts.h"
#include "practice/PracticeSettings.h"
#include "practice/WorkstationSettings.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::estimates;
using kest::test::EstimatesFixture;

// Estimates and invoices as the patient gets them: the text of the PDF the
// print facility writes. KEST_TEST_PDF_FOLDER keeps the files there to look at.
class CoursePrintoutsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<EstimatesFixture> f;
    // Holds the PDFs when KEST_TEST_PDF_FOLDER is unset; the folder is removed along with the test
    // object.
    QTemporaryDir temporary;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    // The defaults print the course's items as an NHS course with no care plan amount.
    std::optional<practice::PrintDocument> printout(Printout kind, ItemSource source = ItemSource::Course,
                                                    bool privateCourse = false, Money carePlan = {})
    {
        return coursePrintout(f->services->services, {f->course, kind, source, privateCourse, carePlan});
    }
    // The PDF's words, each run of spaces made one.
    QString pdf(const std::optional<practice::PrintDocument> &document, const QString &name)
    {
        // qFatal ends the whole run, not just this slot.
        if (!document)
            qFatal("nothing to print");
        const QString kept = qEnvironmentVariable("KEST_TEST_PDF_FOLDER");
        const QString path = QDir(kept.isEmpty() ? temporary.path() : kept).filePath(name + QStringLiteral(".pdf"));
        if (!practice::savePdf(*document, path))
            qFatal("the PDF was not written");
        // Matching on the extracted text lets a phrase span lines of the PDF.
        return test::pdfText(path).simplified();
    }
    // Three planned NHS items, the last with a trailing 2 that prints as Radiographs (2). The
    // estimate's total is 73.50, the largest charge, not the sum 127.10.
    void addNhsItems()
    {
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80");
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("0201"), QString(), "2", "26.80", NhsItemType, PlannedStatus, 0, 2);
    }

private slots:
    void init() { f = std::make_unique<EstimatesFixture>(); }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void anNhsEstimateNamesThePatientTheItemsAndTheTotal()
    {
        addNhsItems();
        // Yes to the charges question prints each item's charge.
        prompter().answerYes();
        const QString text = pdf(printout(Printout::Estimate), QStringLiteral("nhs-estimate"));
        QCOMPARE(prompter().shown().front().text, ChargesQuestion);
        for (const char *expected :
             {"NHS Treatment Estimate", "Kestrel Lane Dental Practice", "Mr Tomás O'Neil 2 Mill Lane York YO1 7HH",
              "4 December 2026", "Practitioner Dr Helen Ashworth", "Dear Mr O'Neil",
              "Outlined below, please find the estimated cost of your NHS treatment proposed on 02/11/26. Should it",
              "1 Examination 26.80", "2 Radiographs (2) 26.80", "3 Amalgam filling LL6 73.50",
              "Total estimated cost 73.50", "NHS treatment is charged by band"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // A course without private items prints no private part.
        QVERIFY(!text.contains(QStringLiteral("Private")));
    }

    void aMixedEstimateShowsEachPartWithItsSubTotal()
    {
        addNhsItems();
        f->addItem(QStringLiteral("PFA"), QStringLiteral("26P"), "95", "95", PrivateItemType);
        prompter().answerYes();
        // Each part carries its own sub total, and the summary adds them: 73.50 + 95.00 = 168.50.
        const QString text = pdf(printout(Printout::Estimate), QStringLiteral("mixed-estimate"));
        for (const char *expected :
             {"NHS and Private Treatment Estimate", "your NHS & Part Private treatment proposed on 02/11/26",
              "NHS No Treatment Teeth Charge (£) 1 Examination", "3 Amalgam filling LL6 73.50 Sub Total 73.50",
              "Private Treatment No Treatment Teeth Charge (£) 4 White filling UL6 95.00 Sub Total 95.00",
              "Summary Description Amount (£) NHS 73.50 Private Treatment 95.00 Total estimated cost 168.50"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void answeringNoPrintsTotalsOnly()
    {
        addNhsItems();
        // No prints the item names without charges, so 26.80 never appears.
        prompter().answerNo();
        const QString text = pdf(printout(Printout::Estimate), QStringLiteral("totals-only"));
        QVERIFY(text.contains(QStringLiteral("2 Radiographs (2) 3 Amalgam filling LL6 Total estimated cost 73.50")));
        QVERIFY(!text.contains(QStringLiteral("26.80")));
    }

    void anInvoiceTakesTheNextNumberAndShowsWhatIsOutstanding()
    {
        addNhsItems();
        // A payment of 20 on this course, which the invoice shows as received.
        accounts::Posting paid;
        paid.accountHolder = EstimatesFixture::Patient;
        paid.course = f->course;
        paid.item = QStringLiteral("Payment");
        paid.patient = *Money::parse(u"20");
        accounts::addPosting(f->db(), paid);
        practice::setGlobalText(f->db(), QStringLiteral("CourseInvoicePaymentStatment"),
                                QStringLiteral("Please pay at reception."));
        // The counter holds 41, so this invoice takes 42 and stores it back.
        f->db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 41 WHERE Item = 'CourseTreatmentInvoiceNo'");
        prompter().answerYes();
        const QString text = pdf(printout(Printout::Invoice), QStringLiteral("nhs-invoice"));
        // Outstanding 53.50 is the 73.50 due less the 20.00 received.
        for (const char *expected :
             {"DENTAL INVOICE", "Invoice No 42", "Account No 100", "Mr Tomás O'Neil", "3 Amalgam filling LL6 73.50",
              "Total 73.50 NHS treatment is charged by band",
              "Summary Description Amount (£) Invoice Amount 73.50 Amount Due 73.50",
              "Amount Due 73.50 Amount Received 20.00 Outstanding 53.50 DR",
              "Please pay at reception."})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QCOMPARE(practice::getGlobalNumber(f->db(), QStringLiteral("CourseTreatmentInvoiceNo")), qint64(42));
    }

    void aCarePlanInvoiceTakesItsDiscountAndThePlanAmount()
    {
        // The plan is an organisation. Its id goes into PlanDiscount's NumberValue with the rate
        // 5.00 as text, and the patient's contract names the plan.
        f->db().exec(u"INSERT INTO tblOrganisation (`Organisation`) VALUES ('Practice Care Plan')");
        const qint64 plan = f->count(u"SELECT MAX(`Organisation ID`) FROM tblOrganisation");
        f->db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) "
                     u"VALUES ('PlanDiscount', '5.00', ?, 0)",
                     {plan});
        f->db().exec(u"UPDATE `Employee Data` SET `Contract` = 'Practice Care Plan' WHERE `Payroll ID` = ?",
                     {EstimatesFixture::Patient});
        f->addItem(QStringLiteral("PFA"), QStringLiteral("26X"), "200", "200", PrivateItemType, CompletedStatus);
        // Cancel: the amount received is the amount due.
        prompter().answerCancel();
        // The private invoice of 200 takes off 5%, which is 10, and the care plan amount of 50,
        // leaving 140 due.
        const QString text = pdf(printout(Printout::Invoice, ItemSource::Course, true, *Money::parse(u"50")),
                                 QStringLiteral("care-plan-invoice"));
        for (const char *expected :
             {"DENTAL INVOICE", "Fee (£) 1 White filling UL6 200.00 Total 200.00", "Invoice Amount 200.00",
              "Less 5.00% Care Plan discount on Invoice Amount: 10.00", "Care plan amount 50.00",
              "Amount Due 140.00 Amount Received 140.00 Outstanding 0.00"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    }

    void thePracticesOwnDocumentOpensInsteadWhenItsFlagIsSet()
    {
        addNhsItems();
        practice::WorkstationSettings &workstation = f->services->workstation;
        // With the flag set, the estimate opens the named document and builds no printout.
        workstation.putLocalSetting(QStringLiteral("CourseEstimateReportFlg"), {}, 1);
        workstation.putLocalSetting(QStringLiteral("CourseEstimateReport"), QStringLiteral("/practice/estimate.odt"), 0);
        prompter().answerYes();
        QVERIFY(!printout(Printout::Estimate));
        QCOMPARE(f->services->desktop.opened, QStringList{"/practice/estimate.odt"});
        // The document reads the rows just made.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblCourseEstimatesPrint WHERE DummyIndex = ?", {f->course}), qint64(3));
    }

    void theEstimateScreenHasNothingToPrintWithoutPlannedItems()
    {
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus);
        QVERIFY(!printout(Printout::Estimate, ItemSource::PlannedItems));
        QCOMPARE(prompter().texts(), QStringList{NothingToPrint});
    }
};

KEST_TEST(CoursePrintoutsTest)
#include "CoursePrintoutsTest.moc"
