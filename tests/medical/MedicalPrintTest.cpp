/*
 * Builds the medical history print-out for a record, saves it as a PDF in a temporary folder and
 * checks the text read back from it, along with the rows the printing writes to the database.
 * printed() is the only path to the PDF, and it ends the whole run with qFatal if savePdf fails,
 * because no later text check could mean anything without the file. The second test switches
 * between the supplied printed texts and the practice's own copy, and it finishes with the
 * supplied copy in use.
 */
#include "MedicalFixture.h"
#include "medical/GeneralPractitioners.h"
#include "medical/MedicalPrint.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::medical;

// The questionnaire's print-out, read back from the PDF it writes.
class MedicalPrintTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MedicalFixture> f;
    // A single temporary folder serves the whole class; each print overwrites history.pdf inside
    // it.
    QTemporaryDir folder;

    // Returns the PDF's text so that tests can match both words and layout, including with regular
    // expressions.
    QString printed(int recordId)
    {
        const QString path = folder.filePath(QStringLiteral("history.pdf"));
        if (!practice::savePdf(medicalHistoryPrintOut(f->svc(), recordId), path))
            qFatal("the PDF was not written");
        return test::pdfText(path);
    }

private slots:
    void initTestCase() { f = std::make_unique<test::MedicalFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void thePrintOutHasThePatientTheAnswersAndThePlaceToSign()
    {
        // An id of 0 makes savePractitioner add a new practitioner and return its id; the empty
        // fourth address part is expected to be left out of the printed line.
        const int doctor = *savePractitioner(f->svc(), {0, QStringLiteral("Hyde Park Surgery"),
                                                        QStringLiteral("Dr Anne O'Brien"), QStringLiteral("3 Woodhouse Street"),
                                                        QStringLiteral("Leeds"), QString(), QStringLiteral("0113 496 0410")});
        linkPractitioner(f->db(), test::MedicalFixture::Patient, doctor);
        const int id = f->addAnsweredRecord(f->addTemplate(QStringLiteral("Question")), {QStringLiteral("Allergies")});
        // Adds details to the answer at index 4, which prints as Question 5.
        setAnswerDetails(f->db(), id, 4, QStringLiteral("Penicillin: rash"), QString());
        // A custom question row with Result '2' for this record is expected to print under its
        // description.
        f->db().exec(u"INSERT INTO tblMedicalHistorySub (MedicalHistoryIndex, CustomIndex, Description, Result) "
                     u"VALUES (?, 0, 'Radiotherapy to the neck?', '2')",
                     {id});
        const QString text = printed(id);
        // Expects the practice name, the patient's details, the practitioner fields joined by
        // commas with the empty part skipped, the date taken and the signing text.
        for (const char *expected :
             {"Kestrel Lane Dental Practice", "Medical History", "Mrs Siân O'Neil", "17/05/1961", "2 Mill Lane, York, YO1 7HH",
              "01904 496 111", "Hyde Park Surgery, Dr Anne O'Brien, 3 Woodhouse Street, Leeds, 0113 496 0410",
              "Date Taken: 01/06/2025", "Question", "Yes", "No", "Details", "Radiotherapy to the neck?",
              "I confirm that the answers above are correct", "Signed:", "Page 1 of"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Question 5 answered yes with its details; question 6 no.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Question 5\\s+X\\s+Penicillin: rash"))));
        // The \n after X shows that no details follow question 6.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Question 6\\s+X\\n"))));

        // Printing writes one tblMedicalHistoryPrint row per question plus one more.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblMedicalHistoryPrint"), qint64(QuestionCount + 1));
        // The header rows keep medName and medDrInfo null.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblMedicalHistoryHeader WHERE medName IS NOT NULL OR medDrInfo IS NOT NULL"),
                 qint64(0));
        // The print date goes both to lastPrinted and to the patient's `Reports To` column.
        QCOMPARE(lastPrinted(f->db(), test::MedicalFixture::Patient), QDate(2026, 12, 4));
        QCOMPARE(f->text(u"SELECT `Reports To` FROM `Employee Data` WHERE `Payroll ID` = ?", {test::MedicalFixture::Patient}),
                 QStringLiteral("2026-12-04"));
    }

    void thePracticeMaySwitchAndKeepItsOwnPrintedTexts()
    {
        // Starts from the supplied printed texts, which must not be empty.
        const std::vector<PrintedText> supplied = printedTexts(f->db());
        QVERIFY(!supplied.empty());
        setPrintedText(f->db(), supplied.back().id, QStringLiteral("Signed by the patient or the parent's guardian."));
        // Saving copies the current texts as the practice's own and prompts with a success
        // message.
        savePrintedTextsAsPracticeOwn(f->svc());
        QCOMPARE(f->prompter().texts(), QStringList{"New Templated created successfully"});
        // Switching back to the supplied copy restores the original last text, and switching to
        // the practice's own copy brings the edit back.
        usePrintedTexts(f->db(), PrintedTextCopy::Supplied);
        QCOMPARE(printedTexts(f->db()).back().text, supplied.back().text);
        usePrintedTexts(f->db(), PrintedTextCopy::PracticeOwn);
        QCOMPARE(printedTexts(f->db()).back().text, QStringLiteral("Signed by the patient or the parent's guardian."));
        // The practice's own copy sits in tblmedtempprt under DummyIndex 1, with one row per
        // supplied text.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblmedtempprt WHERE DummyIndex = 1"), qint64(supplied.size()));
        // A record made with template 0 still prints the practice's text that is in use.
        const QString text = printed(f->addAnsweredRecord(0));
        QVERIFY(text.contains(QStringLiteral("Signed by the patient or the parent's guardian.")));
        // Leaves the supplied copy in use when the test ends.
        usePrintedTexts(f->db(), PrintedTextCopy::Supplied);
    }
};

KEST_TEST(MedicalPrintTest)
#include "MedicalPrintTest.moc"
