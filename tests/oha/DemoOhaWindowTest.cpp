/*
 * Opens the demo practice's course for patient 112 in the assessment window and checks what it
 * shows before the user changes anything: the answers, the heading, the marks on the tooth surface
 * diagram and the proposed treatment of one section. The database and services are built once for
 * the class. After each test, cleanup checks that every scripted prompt answer was used.
 */
#include "oha/ui/OhaWindow.h"
#include "oha/ui/ToothSurfaceDiagram.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "support/WindowLookup.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>

using namespace kest;
using namespace kest::oha;
using kest::test::child;

// The demo practice's assessment in progress (patient 112) opens in the window
// with its answers, its findings on the teeth and its proposed treatment.
class DemoOhaWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;
    // Services over the demo database, reset before it in cleanupTestCase.
    std::unique_ptr<test::TestServices> env;

private slots:
    void initTestCase()
    {
        demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo);
        env = std::make_unique<test::TestServices>(demo->db());
    }
    void cleanupTestCase()
    {
        env.reset();
        demo.reset();
    }
    void cleanup() { env->prompter.verifyAllAnswersUsed(); }

    void theAssessmentInProgressOpens()
    {
        // The same course lookup as the model-side demo test: the highest-id unprocessed course of
        // patient 112.
        const int course = int(demo->db().scalarInteger(
            u"SELECT id FROM `Treatment Header` WHERE Patid = 112 AND Processed = 0 ORDER BY id DESC LIMIT 1"));
        OhaWindow window(env->services, course);
        window.show();
        QVERIFY(window.assessment().id != 0);
        QVERIFY(!child<QComboBox>(&window, "ohatyp")->currentText().isEmpty());
        QVERIFY(!child<QComboBox>(&window, "patfactor")->currentText().isEmpty());
        QVERIFY(child<QLabel>(&window, "Heading")->text().contains(QStringLiteral("assessment of")));

        auto *diagram = child<ToothSurfaceDiagram>(&window, "ToothSurfaceDiagram");
        // A mark's text lists the section's finding codes, comma-separated when there are several,
        // as in "1,3". Its tooltip carries the section's notes. LR6 section 5 has no mark.
        QCOMPARE(diagram->mark(QStringLiteral("UR6"), 5).text, QStringLiteral("1"));
        QCOMPARE(diagram->mark(QStringLiteral("UL6"), 1).text, QStringLiteral("2"));
        QCOMPARE(diagram->mark(QStringLiteral("LL6"), 5).text, QStringLiteral("1,3"));
        QVERIFY(diagram->mark(QStringLiteral("LL6"), 5).toolTip.contains(QStringLiteral("Notes: Food trap distally")));
        QVERIFY(diagram->mark(QStringLiteral("LR6"), 5).text.isEmpty());

        // Choosing a section fills the treatment list and the section title. LL6 section 5 is the
        // Occlusal section, with one treatment whose text starts with 1426.
        diagram->choose(QStringLiteral("LL6"), 5);
        auto *treatments = child<QListWidget>(&window, "Treatments");
        QCOMPARE(treatments->count(), 1);
        QVERIFY(treatments->item(0)->text().startsWith(QStringLiteral("1426")));
        QCOMPARE(child<QLabel>(&window, "SectionTitle")->text(), QStringLiteral("LL6 Occlusal (section 5)"));
        // Browsing alone leaves nothing unsaved and shows no prompt.
        QVERIFY(!window.hasUnsavedChanges());
        QCOMPARE(env->prompter.texts(), QStringList());
    }
};

KEST_TEST(DemoOhaWindowTest)
#include "DemoOhaWindowTest.moc"
