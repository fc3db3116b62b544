/*
 * Runs estimate printing and billing against the demo database. Each case finds a suitable course
 * by SQL, then either prints it through coursePrintout, saves the result as a PDF and searches the
 * extracted text for expected phrases, or reads the course's estimate lists before and after
 * billCourse. The database and services are built once in initTestCase and shared by all cases, so
 * the billing case changes the data that any later case sees. The prompter is given a yes before
 * each print, and cleanup checks that every queued answer was taken.
 */
#include "accounts/Ledger.h"
#include "estimates/Billing.h"
#include "estimates/CoursePrintouts.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::estimates;

// A newcomer to the demo practice can print an estimate and an invoice, and
// bill from the estimate screen, at once.
class DemoEstimatesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;
    std::unique_ptr<test::TestServices> env;
    // Default folder for the PDFs; it is removed with the test object, so the files only survive
    // when KEST_TEST_PDF_FOLDER names another folder.
    QTemporaryDir temporary;

    db::Database &db() { return demo->db(); }
    // Converts the query's scalar to int; the callers check course > 0 before using it.
    int firstCourse(QStringView sql) { return int(db().scalarInteger(sql)); }
    // Writes the document as name.pdf and answers its text with whitespace runs collapsed, so
    // phrases that are split across lines or cells still match through contains(). An empty
    // document or a failed save aborts the whole run through qFatal.
    QString pdf(const std::optional<practice::PrintDocument> &document, const QString &name)
    {
        if (!document)
            qFatal("nothing to print");
        const QString kept = qEnvironmentVariable("KEST_TEST_PDF_FOLDER");
        const QString path = QDir(kept.isEmpty() ? temporary.path() : kept).filePath(name + QStringLiteral(".pdf"));
        if (!practice::savePdf(*document, path))
            qFatal("the PDF was not written");
        return test::pdfText(path).simplified();
    }
    std::optional<practice::PrintDocument> print(int course, Printout kind, bool privateCourse)
    {
        // The queued yes answers the print's prompt; cleanup fails if it goes unused.
        env->prompter.answerYes();
        PrintChoice choice;
        choice.course = course;
        choice.printout = kind;
        choice.privateCourse = privateCourse;
        return coursePrintout(env->services, choice);
    }

private slots:
    void initTestCase()
    {
        demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo);
        env = std::make_unique<test::TestServices>(db());
    }
    void cleanupTestCase()
    {
        env.reset();
        demo.reset();
    }
    void cleanup() { env->prompter.verifyAllAnswersUsed(); }

    void anOpenNhsCourseWithAPrivatePartPrintsAMixedEstimate()
    {
        // Finds the first course holding a PFA item on tooth 47P; the layout check confirms the
        // course mixes NHS and private items before the print is examined.
        const int course = firstCourse(u"SELECT MIN(DummyIndex) FROM TreatmentNew WHERE TreatmentCode = 'PFA' "
                                       u"AND Tooth = '47P'");
        QVERIFY(course > 0);
        QCOMPARE(layoutOf(db(), course, false), Layout::NhsAndPrivate);
        const QString text = pdf(print(course, Printout::Estimate, false), QStringLiteral("demo-mixed-estimate"));
        for (const char *expected : {"NHS and Private Treatment Estimate", "Root canal", "UL6", "Private Treatment",
                                     "Amalgam filling LR7 95.00", "Total estimated cost"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The course's clinical data set is no treatment.
        QVERIFY(!text.contains(QStringLiteral("Recall interval")));
    }

    void aFinishedPrivateCoursePrintsAnInvoiceWithWhatWasPaid()
    {
        // Picks the lowest course whose claim header used form 'PRI', that has a completion date,
        // and that has at least one transaction referring to it with a positive Cinout, so the
        // invoice has a payment to show.
        const int course = firstCourse(
            u"SELECT MIN(t.id) FROM `Treatment Header` t INNER JOIN `FP17B Header` f ON f.id = t.`FP17B HeaderIndex` "
            u"WHERE f.FormUsed = 'PRI' AND t.`PCompletion Date` IS NOT NULL AND EXISTS (SELECT 1 FROM `Transaction` p "
            u"WHERE p.Ref = t.id AND p.Cinout > 0)");
        QVERIFY(course > 0);
        const QString text = pdf(print(course, Printout::Invoice, true), QStringLiteral("demo-invoice"));
        for (const char *expected : {"DENTAL INVOICE", "Invoice No", "Examination", "Invoice Amount", "Amount Received",
                                     "Outstanding", "Thank you for choosing our practice."})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // A zero received line would mean the payment found by the query did not reach the
        // invoice.
        QVERIFY(!text.contains(QStringLiteral("Amount Received 0.00")));
    }

    void anOpenNhsCourseHasItemsMarkedToBill()
    {
        // Selects a course by its Status and Processed values on TreatmentNew; its lists must then
        // hold planned NHS items and exactly one marked item among several completed ones.
        const int course = firstCourse(u"SELECT MIN(DummyIndex) FROM TreatmentNew WHERE Status = 2 AND Processed = 1");
        QVERIFY(course > 0);
        const EstimateLists lists = estimateLists(db(), course);
        QVERIFY(!lists.plannedNhs.empty());
        const auto marked = std::count_if(lists.completed.begin(), lists.completed.end(),
                                          [](const EstimateItem &item) { return item.isMarked(); });
        QCOMPARE(marked, std::ptrdiff_t(1));
        QVERIFY(lists.completed.size() > 1);
        // Bills with no extra items. Afterwards the course has exactly one billed entry, the same
        // count as the marked items, and a positive NHS patient charge.
        const CourseTotals billed = billCourse(db(), course, {}, QDate(2026, 12, 4));
        QVERIFY(billed.nhs.patientCharge > Money());
        QCOMPARE(estimateLists(db(), course).billed.size(), size_t(1));
    }
};

KEST_TEST(DemoEstimatesTest)
#include "DemoEstimatesTest.moc"
