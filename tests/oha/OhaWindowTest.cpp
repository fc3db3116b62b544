/*
 * Drives the assessment window over the fixture's practice as a user would, and checks both what
 * it shows and what it writes to the database. initTestCase builds one fixture and adds captions
 * for the option lists the window fills. Before each test, init resets the fixture and makes the
 * adult the current patient; after it, cleanup checks that every scripted answer was used. Prompts
 * are answered by queuing answers on the prompter before the action that raises them, and their
 * texts are read back afterwards. Small helpers open windows, pick combo entries and list items by
 * stored code, click diagram sections and read surface rows back as text.
 */
#include "OhaFixture.h"
#include "RegisterWindows.h"
#include "oha/AssessmentReport.h"
#include "oha/RagRating.h"
#include "oha/ui/OhaWindow.h"
#include "oha/ui/ToothSurfaceDiagram.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::oha;
using kest::test::child;

// The assessment window: what it opens on, its saves and their refusals, the
// tooth surfaces written for the tooth clicked, the rating, the deletes, Esc,
// and the printed report.
class OhaWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::OhaFixture> f;

    // The services inside the fixture's test services, which reset() replaces.
    practice::Services &services() { return f->services->services; }
    test::ScriptedPrompter &prompter() { return f->prompter(); }

    // Returns the window already shown; the caller owns it.
    std::unique_ptr<OhaWindow> open(int course)
    {
        auto window = std::make_unique<OhaWindow>(services(), course);
        window->show();
        return window;
    }

    // Each option becomes a tblGlobalSysConfig row keyed by the list name, with the caption as
    // TextValue and the code as NumberValue.
    void addOptions(const char *list, std::initializer_list<std::pair<int, const char *>> options)
    {
        for (const auto &[code, caption] : options)
            f->db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES (?, ?, ?)",
                         {QString::fromLatin1(list), QString::fromLatin1(caption), code});
    }

    // Only visible top-level assessment windows, so closed ones drop out of the count.
    static std::vector<OhaWindow *> shownWindows()
    {
        std::vector<OhaWindow *> shown;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<OhaWindow *>(widget); window && window->isVisible())
                shown.push_back(window);
        return shown;
    }

    // Selects by item data, the stored code, rather than by position. A missing code fails the
    // test with the box's name; as with any QTest check in a helper, the failure returns only from
    // this helper.
    static void choose(QComboBox *box, int code)
    {
        const int index = box->findData(code);
        QVERIFY2(index >= 0, qPrintable(box->objectName()));
        box->setCurrentIndex(index);
    }

    // Ticks the item whose UserRole data equals the code. When no item has it, QFAIL reports the
    // list's name and the code.
    static void tick(QListWidget *list, int code)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == code) {
                list->item(i)->setCheckState(Qt::Checked);
                return;
            }
        QFAIL(qPrintable(QStringLiteral("%1 has no code %2").arg(list->objectName()).arg(code)));
    }

    // Clicks the centre of the section's rectangle as the diagram reports it, so the diagram's own
    // mouse handling picks the section.
    static void clickSection(OhaWindow &window, const char *tooth, int section)
    {
        auto *diagram = child<ToothSurfaceDiagram>(&window, "ToothSurfaceDiagram");
        QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->sectionRect(QLatin1String(tooth), section).center());
    }

    // The tooth's rows for that section in ToothSurfOHA, oldest first, each as "code caripres",
    // joined with ';'. A finding reads "F550 3+", a treatment without findings reads "0101 " with
    // a trailing space, and no rows give an empty string.
    QString surfaceRow(const char *tooth, int section)
    {
        const db::ResultSet rows = f->db().query(
            u"SELECT TreatmentCode, caripres FROM ToothSurfOHA WHERE Tooth = ? AND SurfNu = ? ORDER BY id",
            {QString::fromLatin1(tooth), section});
        QStringList found;
        for (const db::Row row : rows)
            found << row.text(u"TreatmentCode") + QLatin1Char(' ') + row.text(u"caripres");
        return found.join(u';');
    }

    // A stored assessment of the adult, every factor given: caries 3 with
    // patient factor 2 (red), BPE 2 (amber), the others green.
    Assessment ratedAssessment()
    {
        // The finding "3+" on section 1 of tooth 36 with patfactor 2 matches the fixture's red
        // caries row "3811+3813". Sextant scores 2, 0, 1, 0, 0, 0 with periopatfactor 1 match the
        // amber perio row, and the remaining factors of 1 match the green rows.
        Assessment a = f->storedAssessment(f->adultCourse, {"3+"});
        f->setAnswers(a, {{"patfactor", 2}, {"periopatfactor", 1}, {"softisass", 1}, {"stpatfactor", 1},
                          {"toosurlos", 1}, {"tslpatfactor", 1}});
        f->setSextants(a, {"2", "0", "1", "0", "0", "0"});
        return a;
    }

private slots:
    void initTestCase()
    {
        // One fixture for the class; its constructor adds patients, courses and fees once.
        f = std::make_unique<test::OhaFixture>();
        // Captions the window's boxes and lists show; the codes are the values stored in tblPerio,
        // such as 3 in ohatyp.
        addOptions("ohatyp", {{1, "Oral health assessment"}, {3, "Urgent assessment"}});
        addOptions("patfactor", {{1, "No risk factors"}, {2, "Poor diet"}});
        addOptions("preiopatfactor", {{1, "Non smoker"}, {2, "Smoker"}});
        addOptions("caripres", {{1, "Caries into enamel"}, {3, "Caries into dentine"}});
        addOptions("stattoosurf", {{2, "Fractured"}});
        addOptions("curprodes", {{1, "Pain"}, {2, "Loose filling"}});
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->reset();
        // Every test runs with the adult as the session's current patient.
        services().session.currentPatient = test::OhaFixture::Adult;
    }
    void cleanup() { prompter().verifyAllAnswersUsed(); }

    void theWindowKeepsTheConventions()
    {
        f->storedAssessment(f->adultCourse, {"1+"});
        // The window must fit a small screen, pass the shared window checks, and close on Esc
        // without a prompt because nothing was changed.
        const test::ScreenArea screen(test::SmallScreen);
        auto window = open(f->adultCourse);
        KEST_VERIFY_WINDOW(*window, screen.area());
        QVERIFY(window->minimumSizeHint().height() <= screen.area().height());
        QVERIFY(window->minimumSizeHint().width() <= screen.area().width());
        test::pressEscape(*window);
        QVERIFY(!window->isVisible());
        QCOMPARE(prompter().texts(), QStringList());
    }

    void theMenusOpenItOnTheCurrentCourseOnce()
    {
        practice::ModuleRegistry modules;
        registerWindows(modules);
        services().session.currentCourse = f->adultCourse;
        const practice::ModuleRequest request{QStringLiteral("frmOHA"), test::OhaFixture::Adult};
        modules.open(services(), nullptr, request);
        // A second request for the same patient brings the existing window forward, so one window
        // is shown, on the session's current course.
        modules.open(services(), nullptr, request); // brought forward, not opened twice
        QCOMPARE(shownWindows().size(), size_t(1));
        QCOMPARE(shownWindows().front()->course(), f->adultCourse);

        // Another patient's course is not this patient's: the child's own course opens.
        modules.open(services(), nullptr, {QStringLiteral("frmOHA"), test::OhaFixture::Child});
        QCOMPARE(shownWindows().size(), size_t(2));
        // Patient 555 has no course, so no window opens and exactly one prompt is shown.
        modules.open(services(), nullptr, {QStringLiteral("frmOHA"), 555}); // no course
        QCOMPARE(prompter().texts().size(), qsizetype(1));
        QVERIFY(prompter().texts().front().startsWith(QStringLiteral("Either you have not selected a Patient")));
        for (OhaWindow *window : shownWindows())
            window->close();
        // Polls until every window has gone from the visible top-levels.
        QTRY_VERIFY(shownWindows().empty());
    }

    void itOpensOnTheCoursesLatestAssessment()
    {
        Assessment first = f->storedAssessment(f->adultCourse);
        // The first assessment is older. The row inserted next is the course's latest, so the
        // window must show its values: type 3, perio patient factor 2 shown as "Smoker", the
        // stored caries rating, recall interval 6, and sextant 3 scored 4 with its colour box
        // ticked.
        f->setAnswers(first, {{"ohatyp", 1}});
        f->db().exec(u"INSERT INTO tblPerio (ChartIndex, TntHdrIdx, Patid, Type, ohatyp, patfactor, periopatfactor, "
                     u"ragcar, recint, Sector3, SColor3, theDateCreated) "
                     u"VALUES (?, ?, ?, 'BPE', 3, 2, 2, 1, 6, '4', 255, '2026-11-27 09:00:00')",
                     {f->adultCourse, f->adultCourse, test::OhaFixture::Adult});
        auto window = open(f->adultCourse);
        QCOMPARE(child<QComboBox>(window.get(), "ohatyp")->currentData().toInt(), 3);
        QCOMPARE(child<QComboBox>(window.get(), "periopatfactor")->currentText(), QStringLiteral("Smoker"));
        // The risk tab shows the same patient factors.
        QCOMPARE(child<QComboBox>(window.get(), "periopatfactorRisk")->currentText(), QStringLiteral("Smoker"));
        QCOMPARE(child<QLabel>(window.get(), "ragcar")->text(), QStringLiteral("Red"));
        QCOMPARE(child<QLabel>(window.get(), "OverallRating")->text(), QStringLiteral("Red"));
        QCOMPARE(child<QLabel>(window.get(), "recint")->text(), QStringLiteral("6"));
        QCOMPARE(child<QComboBox>(window.get(), "Sector3")->currentText(), QStringLiteral("4"));
        QVERIFY(child<QCheckBox>(window.get(), "SColor3")->isChecked());
        QCOMPARE(child<QLabel>(window.get(), "Heading")->text(), QStringLiteral("Okafor: assessment of 27/11/2026"));
        QVERIFY(!window->hasUnsavedChanges());
        // The earlier row is the patient's BPE history.
        QCOMPARE(child<QTableWidget>(window.get(), "BpeHistory")->rowCount(), 1);

        auto fresh = open(f->childCourse);
        // The child's course has no assessment, so the window starts a new one with no type chosen
        // (data 0).
        QCOMPARE(child<QLabel>(fresh.get(), "Heading")->text(), QStringLiteral("Okafor: new assessment"));
        QCOMPARE(child<QComboBox>(fresh.get(), "ohatyp")->currentData().toInt(), 0);
    }

    void theAssessmentTabIsRefusedUntilItsChecksPass()
    {
        auto window = open(f->adultCourse);
        auto *save = child<QPushButton>(window.get(), "SaveAssessment");
        // Position 0 counts as no care provider chosen.
        child<QComboBox>(window.get(), "CareProvider")->setCurrentIndex(0);
        choose(child<QComboBox>(window.get(), "ohatyp"), 1);
        QVERIFY(window->hasUnsavedChanges());
        save->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Please select a Care provider"));

        choose(child<QComboBox>(window.get(), "CareProvider"), test::OhaFixture::Dentist);
        // The second save first asks about the missing declaration; this queued Yes lets it go on
        // to the patient factor check, which refuses and stores nothing.
        prompter().answerYes(); // no declaration: go on
        save->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Please select a Patient factor. Record not saved"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio"), qint64(0));

        // Setting the factor on the risk tab satisfies the assessment tab's check. The curprodes
        // tick of code 1 is stored as "1+".
        choose(child<QComboBox>(window.get(), "patfactorRisk"), 2); // either tab's box will do
        child<QCheckBox>(window.get(), "declaration")->setChecked(true);
        tick(child<QListWidget>(window.get(), "curprodes"), 1);
        save->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Saved successfully"));
        QVERIFY(!window->hasUnsavedChanges());
        const Assessment stored = *loadAssessment(f->db(), window->assessment().id);
        QCOMPARE(stored.number(QStringLiteral("ohatyp")), 1);
        QCOMPARE(stored.number(QStringLiteral("patfactor")), 2);
        QVERIFY(stored.flag(QStringLiteral("declaration")));
        QCOMPARE(stored.text(QStringLiteral("curprodes")), QStringLiteral("1+"));
        // Once saved, the heading names the assessment's date instead of "new assessment".
        QVERIFY(child<QLabel>(window.get(), "Heading")->text().endsWith(QStringLiteral("assessment of 04/12/2026")));
    }

    void theRiskTabNeedsAReasonForACariesOverride()
    {
        ratedAssessment();
        auto window = open(f->adultCourse);
        child<QCheckBox>(window.get(), "ragcarovri")->setChecked(true);
        // Amber's record code is the 2 that the later query expects in ragcarohr.
        choose(child<QComboBox>(window.get(), "ragcarohr"), recordCodeOf(Rag::Amber));
        child<QPushButton>(window.get(), "SaveRisk")->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("You must provide a RAG caries override reason"));
        // Without a reason the override is refused, and no row gets ragcarovri = -1.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio WHERE ragcarovri = -1"), qint64(0));

        QTest::keyClicks(child<QLineEdit>(window.get(), "ragcarovrirea"), QStringLiteral("Moving abroad"));
        child<QPushButton>(window.get(), "SaveRisk")->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Saved successfully"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio WHERE ragcarovri = -1 AND ragcarohr = 2 "
                          u"AND ragcarovrirea = 'Moving abroad'"),
                 qint64(1));
    }

    void aSectionIsRecordedOnTheToothClicked()
    {
        auto window = open(f->adultCourse);
        // Switches to the second tab before clicking the diagram.
        window->findChild<QTabWidget *>(QStringLiteral("Tabs"))->setCurrentIndex(1);
        // LL6 is stored as tooth 36 and LR6 as 46, as the rows read back show.
        clickSection(*window, "LL6", 1);
        QCOMPARE(child<QLabel>(window.get(), "SectionTitle")->text(), QStringLiteral("LL6 Lingual (section 1)"));
        tick(child<QListWidget>(window.get(), "caripres"), 3);
        child<QPushButton>(window.get(), "SaveSection")->click();
        // Two saves leave a single row, "F550 3+", because saving replaces the section's row.
        child<QPushButton>(window.get(), "SaveSection")->click(); // saving again replaces the row
        QCOMPARE(surfaceRow("36", 1), QStringLiteral("F550 3+"));
        QCOMPARE(child<QLabel>(window.get(), "SectionTitle")->text(), QStringLiteral("LL6 Lingual (section 1): saved"));
        QVERIFY(window->assessment().id != 0); // the new assessment was stored for its rows

        // LR6 is another tooth; leaving its section keeps what was ticked.
        clickSection(*window, "LR6", 1);
        // Item 1 is the second caripres option, code 3; it starts unticked on the new tooth.
        QCOMPARE(child<QListWidget>(window.get(), "caripres")->item(1)->checkState(), Qt::Unchecked);
        tick(child<QListWidget>(window.get(), "caripres"), 1);
        // Leaving the section saves it: LR6 section 1 becomes "F550 1+", and LL6's row is
        // unchanged.
        clickSection(*window, "LR6", 5);
        QCOMPARE(surfaceRow("46", 1), QStringLiteral("F550 1+"));
        QCOMPARE(surfaceRow("36", 1), QStringLiteral("F550 3+"));

        auto *diagram = child<ToothSurfaceDiagram>(window.get(), "ToothSurfaceDiagram");
        QCOMPARE(diagram->mark(QStringLiteral("LL6"), 1).text, QStringLiteral("3"));
        QCOMPARE(diagram->mark(QStringLiteral("LR6"), 1).text, QStringLiteral("1"));
        // The tooltip turns each ticked code into "Caries: " and its caption.
        QCOMPARE(diagram->mark(QStringLiteral("LR6"), 1).toolTip, QStringLiteral("Caries: Caries into enamel"));

        // Coming back shows the section's finding.
        clickSection(*window, "LL6", 1);
        QCOMPARE(child<QListWidget>(window.get(), "caripres")->item(1)->checkState(), Qt::Checked);

        // A proposed treatment on a section.
        clickSection(*window, "LR6", 5);
        // Adding a typed code stores a row with that code and no findings, and lists it once under
        // Treatments.
        QTest::keyClicks(child<QLineEdit>(window.get(), "TreatmentCode"), QStringLiteral("0101"));
        child<QPushButton>(window.get(), "AddTreatment")->click();
        QCOMPARE(surfaceRow("46", 5), QStringLiteral("0101 "));
        QCOMPARE(child<QListWidget>(window.get(), "Treatments")->count(), 1);
        // Yes is queued for the removal's confirmation. Removing deletes the row, empties the list
        // and leaves nothing unsaved.
        prompter().answerYes();
        child<QListWidget>(window.get(), "Treatments")->setCurrentRow(0);
        child<QPushButton>(window.get(), "RemoveTreatment")->click();
        QCOMPARE(surfaceRow("46", 5), QString());
        QCOMPARE(child<QListWidget>(window.get(), "Treatments")->count(), 0);
        QVERIFY(!window->hasUnsavedChanges());
    }

    void calculatingShowsEachRating()
    {
        ratedAssessment();
        auto window = open(f->adultCourse);
        // Ratings appear only after Calculate, even though every factor is already stored.
        QCOMPARE(child<QLabel>(window.get(), "ragcar")->text(), QString());
        child<QPushButton>(window.get(), "Calculate")->click();
        QCOMPARE(child<QLabel>(window.get(), "ragcar")->text(), QStringLiteral("Red"));
        QCOMPARE(child<QLabel>(window.get(), "ragper")->text(), QStringLiteral("Amber"));
        QCOMPARE(child<QLabel>(window.get(), "ragts")->text(), QStringLiteral("Green"));
        QCOMPARE(child<QLabel>(window.get(), "ragst")->text(), QStringLiteral("Green"));
        QCOMPARE(child<QLabel>(window.get(), "OverallRating")->text(), QStringLiteral("Red"));
        // Red and green are shown through each label's style sheet colour.
        QVERIFY(child<QLabel>(window.get(), "ragcar")->styleSheet().contains(QStringLiteral("#c5221f")));
        QVERIFY(child<QLabel>(window.get(), "ragts")->styleSheet().contains(QStringLiteral("#188038")));
        // 6 and 3 are the red caries row's oreview and icm. The list holds four distinct codes:
        // 3811 and 3813 from caries, 3821 from perio, and 3801, which the two green rows share.
        QCOMPARE(child<QLabel>(window.get(), "recint")->text(), QStringLiteral("6"));
        QCOMPARE(child<QLabel>(window.get(), "icmint")->text(), QStringLiteral("3"));
        QCOMPARE(child<QListWidget>(window.get(), "CareCodeList")->count(), 4);
        QCOMPARE(prompter().texts(), QStringList());

        // The table's care codes of a rating may be changed from here.
        prompter().answerText(QStringLiteral("3811+3842"));
        child<QPushButton>(window.get(), "CareCodesragcar")->click();
        QCOMPARE(f->db().scalar(u"SELECT dentaction FROM tbl_ragmat WHERE ragdomain = 'caries' AND cf = 3"),
                 QStringLiteral("3811+3842"));
    }

    void bothDeletesAskFirst()
    {
        f->storedAssessment(f->adultCourse, {"1+"});
        auto window = open(f->adultCourse);
        // No to DeleteRecord keeps the assessment row.
        prompter().answerNo();
        child<QPushButton>(window.get(), "DeleteRecord")->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Are you sure you wish to delete the complete record?"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio"), qint64(1));

        prompter().answerYes();
        // Yes to DeleteThisRecord removes the assessment and its surface rows. The window falls
        // back to a new assessment with id 0.
        child<QPushButton>(window.get(), "DeleteThisRecord")->click();
        QCOMPARE(prompter().texts().back(), QStringLiteral("Record delete successfully"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio"), qint64(0));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM ToothSurfOHA"), qint64(0));
        QCOMPARE(window->assessment().id, 0);
        QVERIFY(child<QLabel>(window.get(), "Heading")->text().endsWith(QStringLiteral("new assessment")));
        QVERIFY(!child<QPushButton>(window.get(), "DeleteRecord")->isDefault());
    }

    void escapeAsksBeforeUnsavedChangesAreLeft()
    {
        auto window = open(f->adultCourse);
        // Changing a BPE sextant counts as an unsaved change.
        child<QComboBox>(window.get(), "Sector1")->setCurrentText(QStringLiteral("2"));
        // Cancel to the save question keeps the window open and writes nothing.
        prompter().answerCancel();
        test::pressEscape(*window);
        QVERIFY(window->isVisible());
        QCOMPARE(prompter().texts(), QStringList{"Do you want to save the changes to the assessment?"});

        prompter().answerYes(); // the BPE saves without further questions
        test::pressEscape(*window);
        QVERIFY(!window->isVisible());
        // The saved row holds Sector1 = "2".
        QCOMPARE(f->db().scalar(u"SELECT Sector1 FROM tblPerio"), QStringLiteral("2"));

        auto again = open(f->adultCourse);
        choose(child<QComboBox>(again.get(), "ohatyp"), 3);
        // No closes without saving, so no stored row has an assessment type.
        prompter().answerNo();
        test::pressEscape(*again);
        QVERIFY(!again->isVisible());
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio WHERE ohatyp IS NOT NULL"), qint64(0));
    }

    void theReportListsRatingsAdviceIntervalsAndCareCodes()
    {
        const Assessment a = ratedAssessment();
        // Rates first, then overrides perio with code 3 and the recall interval with 9. The report
        // must then show "Green (overridden)" and 9 months rather than the rated 6.
        calculateRating(services(), a.id);
        f->db().exec(u"UPDATE tblPerio SET ragperovri = -1, ragperohr = 3, recintovri = -1, recintovriint = 9 "
                     u"WHERE id = ?",
                     {a.id});
        // Changes the caries row's advice so its text can be found beside the Red rating.
        f->db().exec(u"UPDATE tbl_ragmat SET pataction = 'Brush twice daily with a fluoride toothpaste' "
                     u"WHERE ragdomain = 'caries' AND cf = 3");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        // Writes the report to a PDF in a temporary folder and reads it back as text with
        // whitespace collapsed, so expected phrases match across line breaks.
        QVERIFY(practice::savePdf(assessmentReport(f->db(), a.id, QDate(2026, 12, 4)), path));
        const QString text = test::pdfText(path).simplified();
        for (const char *expected :
             {"A Report on the dental health of: Okafor", "Assessed on 04/12/2026", "Dr Helen Ashworth",
              "Tooth decay (caries) Red Brush twice daily with a fluoride toothpaste",
              "Gums (periodontal) Green (overridden) Advice",
              "Overall rating Red", "Recall interval 9 months", "IC review 3 months", "3811 Care 3811 December 2026",
              "3821 Care 3821 December 2026"})
            QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + "\n" + text));
        QVERIFY(!text.contains(QLatin1String("6 months"))); // the recall interval as overridden
        // Care codes are listed, so the no-codes text must not appear, and the whole report fits
        // on one page.
        QVERIFY(!text.contains(QLatin1String("No care codes")));
        QCOMPARE(test::pdfPageCount(path), 1);
    }
};

KEST_TEST(OhaWindowTest)
#include "OhaWindowTest.moc"
