/*
 * Drives the claims windows through their widgets, finding controls by object name, against a
 * fresh build fixture per slot. The module registry has only Claims_Sent registered and records
 * each open request, so a test can see which window a button or an opening prompt asked for.
 * RecordedAssessmentBuilds stands in for the assessment build. init seeds claim 1 waiting and
 * claim 2 selected for the main dentist, plus example items, and cleanup checks that every
 * scripted answer was used. The slots cover window conventions, the PIN gate, selecting and
 * building, deleting, overdue prompts, the printed build list and reviewing earlier builds.
 */
#include "BuildFixture.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"
#include "transmission/AssessmentBuilder.h"
#include "transmission/ClaimBuild.h"
#include "transmission/ClaimsSend.h"
#include "transmission/ui/ClaimBuildDetailsWindow.h"
#include "transmission/ui/ClaimsBuildReportWindow.h"
#include "transmission/ui/ClaimsSendWindow.h"
#include "transmission/ui/ClaimsWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace kest;
using namespace kest::transmission;
using test::BuildFixture;
using test::child;

namespace {

// Checks every top-level row whose first column equals the claim text, and an unknown text ticks
// nothing; the window's buttons then act on the checked rows.
void tick(QTreeWidget *list, const QString &claimText)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == claimText)
            list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Stands for the assessment subsystem's build, which this one cannot see:
// marks the selected assessment claims sent as that build does.
struct RecordedAssessmentBuilds final : AssessmentBuilder {
    // Each dentist a build was requested for, in order, so a test can tell whether the send window
    // called this builder.
    std::vector<int> dentists;
    // Prepares the assessment build list for the dentist, marks those claims built, and reports
    // success with the number prepared; in the test below this moves claim 4 from status 11 to 12.
    BuildResult build(const practice::Services &services, int dentist) override
    {
        dentists.push_back(dentist);
        const int claims = prepareBuildList(services.db, dentist, BuildKind::Assessments);
        markBuilt(services.db, BuildKind::Assessments);
        return {true, QString(), claims};
    }
};

} // namespace

class ClaimsWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BuildFixture> f;
    practice::ModuleRegistry modules;
    std::vector<practice::ModuleRequest> opened;
    RecordedAssessmentBuilds assessments;

    practice::Services &services() { return f->services->services; }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }

private slots:
    void initTestCase()
    {
        // Only Claims_Sent is registered, so any other module name stays unavailable, which the
        // receive button's message below depends on.
        modules.add(QStringLiteral("Claims_Sent"),
                    [this](practice::Services &, QWidget *, const practice::ModuleRequest &request) {
                        opened.push_back(request);
                    });
    }
    void init()
    {
        f = std::make_unique<BuildFixture>();
        f->addClaim(1, BuildFixture::Dentist, 0);
        f->addClaim(2, BuildFixture::Dentist, 1);
        f->addExampleItems(2);
        opened.clear();
        assessments.dentists.clear();
    }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void theClaimsWindowsKeepTheConventions()
    {
        // Each window is shown on a small screen area, checked against the window conventions,
        // then closed with Escape, and no prompt may appear along the way.
        const test::ScreenArea screen(test::SmallScreen);
        ClaimsWindow claims(services(), modules);
        std::vector<std::unique_ptr<QDialog>> dialogs;
        // The dialogs are parented to the claims window but owned by the vector, which is declared
        // later and so is destroyed first.
        dialogs.push_back(std::make_unique<ClaimsSendWindow>(services(), modules, assessments, BuildFixture::Dentist, &claims));
        dialogs.push_back(std::make_unique<ClaimsBuildReportWindow>(services(), &claims));
        dialogs.push_back(std::make_unique<ClaimBuildDetailsWindow>(services(), 2, &claims));
        claims.show();
        KEST_VERIFY_WINDOW(claims, screen.area());
        for (const auto &dialog : dialogs) {
            dialog->show();
            KEST_VERIFY_WINDOW(*dialog, screen.area());
            test::pressEscape(*dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->objectName()));
        }
        test::pressEscape(claims);
        QVERIFY(!claims.isVisible());
        QCOMPARE(prompter().texts(), QStringList());
    }

    // The PIN guards transmitting and receiving, not the other windows.
    void transmitAndReceiveNeedTheDentistsPin()
    {
        f->services->workstation.putLocalSetting(QStringLiteral("WebEDI"), QStringLiteral("1"), std::nullopt);
        f->services->workstation.putLocalSetting(QStringLiteral("WebEDIFile"), QStringLiteral("/opt/webedi"),
                                                 std::nullopt);
        ClaimsWindow window(services(), modules);
        auto *dentist = child<QComboBox>(&window, "Dentist");
        // The PIN typed as 0042 is accepted for this dentist, so Transmit starts the WebEDI
        // program set above.
        dentist->setCurrentIndex(1);
        QCOMPARE(child<QLabel>(&window, "Contract")->text(), QString());
        QTest::keyClicks(child<QLineEdit>(&window, "PIN"), "0042");
        QTest::mouseClick(child<QPushButton>(&window, "Transmit"), Qt::LeftButton);
        QCOMPARE(f->services->desktop.started.size(), size_t(1));

        dentist->setCurrentIndex(0); // another dentist clears the PIN
        // With the PIN cleared, Receive shows the PIN warning; once a PIN is accepted, Receive
        // asks for the ClaimsReceive module, which is not registered.
        QTest::mouseClick(child<QPushButton>(&window, "Receive"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{"PIN number is incorrect."});
        QTest::keyClicks(child<QLineEdit>(&window, "PIN"), "4321");
        QTest::mouseClick(child<QPushButton>(&window, "Receive"), Qt::LeftButton);
        QVERIFY(prompter().texts().back().contains(QStringLiteral("\"ClaimsReceive\" is not available")));

        // Opening the sent-claims window needs no PIN, and the request carries the current
        // dentist.
        QTest::mouseClick(child<QPushButton>(&window, "Claims_Sent"), Qt::LeftButton);
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.front().dentist, BuildFixture::Dentist);
        prompter().clear();
    }

    void theSendWindowSelectsBuildsAndTotals()
    {
        ClaimsSendWindow window(services(), modules, assessments, BuildFixture::Dentist);
        // start() loads the lists and totals and runs the opening checks, as the overdue slot
        // below relies on.
        window.start();
        auto *waiting = child<QTreeWidget>(&window, "Waiting");
        auto *selected = child<QTreeWidget>(&window, "Selected");
        QCOMPARE(test::columnTexts(waiting), QStringList{"000001"});
        QCOMPARE(test::columnTexts(selected), QStringList{"000002"});
        QCOMPARE(test::columnTexts(selected, 1), QStringList{"Smith  John Paul"});
        // Only claim 2 is selected, so the build total is its scale fee of 60.
        QCOMPARE(child<QLabel>(&window, "BuildTotal")->text(), QStringLiteral("Total: 60.00"));

        // Ticking claim 1 and pressing Select moves it across, so the build total becomes 60 + 60
        // = 120 while the send total stays 0.
        tick(waiting, QStringLiteral("000001"));
        QTest::mouseClick(child<QPushButton>(&window, "Select"), Qt::LeftButton);
        QCOMPARE(test::columnTexts(waiting), QStringList());
        QCOMPARE(test::columnTexts(selected), (QStringList{"000001", "000002"}));
        QCOMPARE(child<QLabel>(&window, "SendTotal")->text(), QStringLiteral("Total: 0.00"));
        QCOMPARE(child<QLabel>(&window, "BuildTotal")->text(), QStringLiteral("Total: 120.00"));

        // Building writes one file, reports completion and empties the selected list, leaving the
        // assessment builder unused.
        QTest::mouseClick(child<QPushButton>(&window, "Build"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{"Encoding Complete"});
        QCOMPARE(f->filesWritten(), QStringList{"A0DPB057.snd"});
        QCOMPARE(test::columnTexts(selected), QStringList());
        QVERIFY(assessments.dentists.empty());
    }

    // Assessment claims go to their own build, and the lists show what it left.
    void theAssessmentBuildGoesToItsBuilder()
    {
        // Claim 4 enters at status 11 with version 1 and form BCDS1, which puts it in the
        // assessment selected list.
        f->addClaim(4, BuildFixture::Dentist, 11);
        f->db().exec(u"UPDATE `Claim Header` SET `version no` = '1', FormUsed = 'BCDS1' WHERE `Claim id` = 4");
        ClaimsSendWindow window(services(), modules, assessments, BuildFixture::Dentist);
        window.start();
        auto *assessmentsToSend = child<QTreeWidget>(&window, "AssessmentSelected");
        QCOMPARE(test::columnTexts(assessmentsToSend), QStringList{"000004"});
        // The assessment build goes to the recorder for this dentist and moves claim 4 to 12,
        // while claim 2 stays selected and no file is written.
        QTest::mouseClick(child<QPushButton>(&window, "AssessmentBuild"), Qt::LeftButton);
        QCOMPARE(assessments.dentists, std::vector<int>{BuildFixture::Dentist});
        QCOMPARE(test::columnTexts(assessmentsToSend), QStringList());
        QCOMPARE(f->statusOf(4), qint64(12));
        QCOMPARE(f->statusOf(2), qint64(1));
        QCOMPARE(f->filesWritten(), QStringList());
    }

    void deletingTickedClaimsAsksFirst()
    {
        ClaimsSendWindow window(services(), modules, assessments, BuildFixture::Dentist);
        window.start();
        auto *selected = child<QTreeWidget>(&window, "Selected");
        tick(selected, QStringLiteral("000002"));
        prompter().answerYes();
        // With Yes scripted, Delete voids claim 2 and empties the list, after which Delete is not
        // the default button.
        QTest::mouseClick(child<QPushButton>(&window, "Delete"), Qt::LeftButton);
        QCOMPARE(test::columnTexts(selected), QStringList());
        QCOMPARE(f->db().scalarInteger(u"SELECT `void` FROM `Claim Header` WHERE `Claim id` = 2"), qint64(1));
        QVERIFY(!child<QPushButton>(&window, "Delete")->isDefault());
    }

    void overdueSentClaimsOpenTheSentWindowWhenAskedTo()
    {
        // Claim 2 is sent with an old build, so start() raises the overdue question, and answering
        // Yes opens Claims_Sent for this dentist.
        f->db().exec(u"UPDATE `Claim Header` SET `Status` = 2 WHERE `Claim id` = 2");
        f->db().exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `BuildDate`, `FileNo`) VALUES (2, '2023-11-01', 50)");
        prompter().answerYes();
        ClaimsSendWindow window(services(), modules, assessments, BuildFixture::Dentist);
        window.start();
        QCOMPARE(opened.size(), size_t(1));
        QCOMPARE(opened.front().window, QStringLiteral("Claims_Sent"));
        QCOMPARE(opened.front().dentist, BuildFixture::Dentist);
    }

    void theBuildListPrintsTheNextFileAndTotals()
    {
        // Adds claim 3 with a surname and patient charges of 1234.5 so the PDF shows a thousands
        // separator; the refill brings it into the selected copies.
        f->addClaim(3, BuildFixture::Dentist, 1);
        f->db().exec(u"UPDATE `Claim Header` SET `Dentist Surname` = 'Ashworth', `Patient Charges` = 1234.5 "
                     u"WHERE `Claim id` = 3");
        refillSendCopies(f->db(), BuildFixture::Dentist);
        const QString path = f->transmission.filePath(QStringLiteral("list.pdf"));
        // The PDF text, with whitespace collapsed, must show the next file name, both claims, the
        // charge and totals (120.00 being two scale fees of 60) and the claim count.
        QVERIFY(practice::savePdf(buildListDocument(services(), BuildFixture::Dentist), path));
        const QString text = test::pdfText(path);
        for (const char *expected : {"Claims Build List", "File A0DPB057", "000002", "000003", "Smith John Paul",
                                     "Ashworth", "1,234.50", "1,260.20", "120.00", "2 claims"})
            QVERIFY2(text.simplified().contains(QLatin1String(expected)), qPrintable(text));
    }

    void earlierBuildsAreReviewedFileByFile()
    {
        // Builds the selected claim 2 first so the report has one file to show.
        QVERIFY(buildClaimsSend(services(), BuildFixture::Dentist).built);
        prompter().clear();
        ClaimsBuildReportWindow window(services());
        // Reselect with no file chosen only prompts.
        QTest::mouseClick(child<QPushButton>(&window, "Reselect"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{"Please select as File first"});
        auto *files = child<QListWidget>(&window, "Files");
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->item(0)->text(), QStringLiteral("A0DPB057.snd"));
        // Choosing the file lists its claims with status text; Reselect then returns claim 2 to
        // selected (1) and refreshes the status column.
        files->setCurrentRow(0);
        auto *claims = child<QTreeWidget>(&window, "Claims");
        QCOMPARE(test::columnTexts(claims), QStringList{"000002"});
        QCOMPARE(test::columnTexts(claims, 2), QStringList{"Transmitted"});
        QTest::mouseClick(child<QPushButton>(&window, "Reselect"), Qt::LeftButton);
        QCOMPARE(f->statusOf(2), qint64(1));
        QCOMPARE(test::columnTexts(claims, 2), QStringList{"Selected for sending"});

        // The details window shows the file name and build date recorded by the build above.
        ClaimBuildDetailsWindow details(services(), 2);
        QCOMPARE(child<QLabel>(&details, "FileNo")->text(), QStringLiteral("A0DPB057.snd"));
        QCOMPARE(child<QLabel>(&details, "BuildDate")->text(), QStringLiteral("05/01/2024"));
        prompter().clear();
    }
};

KEST_TEST(ClaimsWindowsTest)
#include "ClaimsWindowsTest.moc"
