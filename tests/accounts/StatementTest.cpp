/*
 * Builds account statements and a plain print document, saves them as PDF files in a temporary
 * folder through practice::savePdf, and checks the text read back out of the PDF. Where layout
 * matters, the text is read page by page. The fixture is created once and reset to a single
 * patient, 100, before each test; postings are added within each test. Cleanup checks that every
 * scripted prompter answer was used.
 */
#include "AccountsFixture.h"
#include "support/PdfText.h"
#include "accounts/Statement.h"
#include "practice/ui/PrintOut.h"
#include "support/TestRegistry.h"

#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace kest;
using namespace kest::accounts;

// The print facility and its first document, the statement of account, read
// back from the PDF it writes.
class StatementTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    // Holds every PDF the tests write; removed with the test object.
    QTemporaryDir folder;

    // Aborts the whole run when savePdf reports failure, so callers always get the path of a
    // written file. progressParent is passed through as the parent for any progress dialog.
    QString writePdf(const practice::PrintDocument &document, const char *name, QWidget *progressParent = nullptr)
    {
        const QString path = folder.filePath(QLatin1String(name));
        if (!practice::savePdf(document, path, progressParent))
            qFatal("the PDF was not written");
        return path;
    }
    // Counts non-overlapping matches, used to prove a posting line appears exactly once across all
    // pages.
    static int occurrences(const QString &text, const QString &what) { return int(text.count(what)); }

private slots:
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->services->prompter.verifyAllAnswersUsed(); }
    void init()
    {
        f->reset();
        f->addPatient(100);
    }

    void theStatementCarriesTheLetterHeadThePatientAndEveryPosting()
    {
        // The course's charge of -650 and payment of 600 leave it at -50. A -9.50 sundry posted
        // with course 0 sits outside any course, giving an account total of -59.50, printed as a
        // positive balance due.
        const int course = f->addCourse(100);
        f->post(100, course, "-650", "-650", QStringLiteral("Patient Charges for Private Treatment"));
        f->post(100, course, "600", "600", QStringLiteral("Patient Payment for Private Treatment"));
        f->post(100, 0, "-9.50", "-9.50", QStringLiteral("Sundry Items Sold to patient"));
        // The fixture's today is the statement date; the last argument is the currency symbol used
        // in the captions and the balance line.
        const QString text = test::pdfText(writePdf(accountStatement(f->db(), 100, f->today, QStringLiteral("£")), "s.pdf"));

        for (const char *expected : {"Kestrel Lane Dental Practice", "14 Kestrel Lane", "LS6 3EX", "Tel: 0113 496 0321",
                                     "Statement of Account", "Mrs Siân O'Neil", "2 Mill Lane, York, YO1 7HH",
                                     "Dr Helen Ashworth", "04/12/2026", "Item Description", "Patient (£)",
                                     "Patient Charges for Private Treatment", "-650.00", "600.00",
                                     "Sundry Items Sold to patient", "Account totals", "-59.50",
                                     "Balance due from the patient: £59.50", "Page 1 of 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The course with a balance, and its line of postings dated.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b%1\\s+\\d+\\s+-50.00\\s+-50.00").arg(course))));
        // A posting line shows its date followed by the course number.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("24/11/2026\\s+%1").arg(course))));
    }

    // A long account runs over pages: every posting printed once, the column
    // captions again on each page, the totals at the end, pages numbered.
    void aLongStatementBreaksAcrossPages()
    {
        const int course = f->addCourse(100);
        // 150 charges of -1.01 give -151.50 on the patient side, while the dentist side gets 0.
        constexpr int Count = 150;
        for (int i = 1; i <= Count; ++i)
            f->post(100, course, "-1.01", "0", QStringLiteral("Posting number %1").arg(i, 3, 10, QLatin1Char('0')));
        const QString path = writePdf(accountStatement(f->db(), 100, f->today, QStringLiteral("£")), "long.pdf");
        const int pages = test::pdfPageCount(path);
        // The actual page count is printed if fewer than three pages come out.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

        const QString all = test::pdfText(path);
        for (int i = 1; i <= Count; ++i)
            QCOMPARE(occurrences(all, QStringLiteral("Posting number %1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        // The letterhead is printed once, on the first page only.
        QCOMPARE(occurrences(all, QStringLiteral("Kestrel Lane Dental Practice")), 1);
        for (int page = 1; page <= pages; ++page) {
            // Passing the same first and last page extracts the text of that single page.
            const QString text = test::pdfText(path, page, page);
            QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text.right(200)));
            QVERIFY(text.contains(QStringLiteral("Statement of Account - printed 04/12/2026")));
            // Page one has its captions under the letterhead; each later page must repeat them.
            if (page > 1)
                QVERIFY2(text.contains(QStringLiteral("Item Description")), qPrintable(QString::number(page)));
        }
        const QString last = test::pdfText(path, pages, pages);
        QVERIFY(last.contains(QStringLiteral("Account totals")));
        QVERIFY(last.contains(QStringLiteral("-151.50")));
    }

    // A long print-out shows its progress, page by page, over the window that asked for it.
    void aLongPrintOutShowsItsProgress()
    {
        practice::PrintDocument document;
        document.title = QStringLiteral("Long list");
        practice::PrintTable table;
        table.columns = {{QStringLiteral("Line")}};
        // 400 one-column rows are enough to run past two pages.
        for (int i = 0; i < 400; ++i)
            table.rows.push_back({QStringLiteral("Line %1").arg(i)});
        document.addTable(std::move(table));
        QWidget window;
        window.show();
        int highestStep = -1;
        QTimer watch;
        // A zero-interval timer samples the visible progress dialog's value. It can only fire
        // while events are processed during the save.
        connect(&watch, &QTimer::timeout, &window, [&] {
            if (const auto *progress = window.findChild<QProgressDialog *>(); progress && progress->isVisible())
                highestStep = std::max(highestStep, progress->value());
        });
        watch.start(0);
        const QString path = writePdf(document, "progress.pdf", &window);
        QVERIFY(test::pdfPageCount(path) > 2);
        // The highest value seen is the page count minus one, one step per page counted from zero.
        QCOMPARE(highestStep, test::pdfPageCount(path) - 1);
        // After the save the dialog no longer exists at all, not merely hidden.
        QVERIFY(!window.findChild<QProgressDialog *>());
    }

    void aPdfThatCannotBeWrittenSaysSo()
    {
        // The target folder does not exist, so the write fails and savePdf returns false.
        QVERIFY(!practice::savePdf(accountStatement(f->db(), 100, f->today, QStringLiteral("£")),
                                   folder.filePath(QStringLiteral("no-such-folder/s.pdf"))));
    }
};
KEST_TEST(StatementTest)

#include "StatementTest.moc"
