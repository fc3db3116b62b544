/*
 * Exercises the assessment build on a fresh AssessmentFixture made in init and dropped in cleanup
 * after its answers are checked. Each test adds a selected claim with its patient form,
 * appointment and assessment row. It then runs oha::buildAssessmentClaims, or the send window's
 * build button. Afterwards it checks the file in the transmission folder, the claim and
 * appointment statuses, the shared file counter and the prompter's messages. A failed build must
 * leave the folder empty and the claim at 11, the appointment at 2, the counter at 57 and no open
 * transaction.
 */
#include "AssessmentFixture.h"
#include "practice/PracticeSettings.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/TestRegistry.h"
#include "support/WindowLookup.h"
#include "transmission/ClaimsSend.h"
#include "transmission/ui/ClaimsSendWindow.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace kest;
using test::AssessmentFixture;
using test::childNames;
using test::parseDocument;
using test::textsOf;

namespace {

// The claim number appears in the document zero-padded to six digits, as 000041.
constexpr qint64 Claim = 41;

} // namespace

// The assessment build: the document under its number, and the marks it
// leaves only when the document stands whole.
class AssessmentBuildTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AssessmentFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    practice::Services &services() { return f->services->services; }
    // This counter numbers the interchange files, so the first document here is A0DPB057.
    qint64 fileCounter() { return practice::getGlobalNumber(f->db(), QStringLiteral("A0DPBx")); }
    QStringList everythingInTheFolder() const
    {
        // Hidden and system files are listed too, so any leftover from a failed build is seen;
        // names are sorted for stable comparisons.
        return QDir(f->transmission.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Status 11 puts the claim in the build list. The appointment is linked at status 2, and the
    // assessment row has type 1.
    void addClaim(qint64 claimNo, int status = 11)
    {
        f->addAssessmentClaim(claimNo, AssessmentFixture::Patient, status);
        f->addAppointment(claimNo, QStringLiteral("True"));
        f->addAssessment(claimNo, 1);
    }

    // Whatever stopped the build, nothing of it stands.
    void verifyNothingBuilt()
    {
        QCOMPARE(everythingInTheFolder(), QStringList());
        QCOMPARE(f->statusOf(Claim), qint64(11));
        QCOMPARE(f->appointmentStatus(Claim), qint64(2));
        QCOMPARE(fileCounter(), qint64(57));
        QCOMPARE(f->db().transactionDepth(), 0);
    }

private slots:
    void init()
    {
        f = std::make_unique<AssessmentFixture>();
        f->addPatientForm(AssessmentFixture::Patient, QStringLiteral("Smith"));
    }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    // The documents take their numbers from the counter of the interchange files.
    void successiveBuildsShareTheFileCounter()
    {
        addClaim(Claim);
        // A plain claim from the base fixture; the build must not touch it, so it stays at status
        // 1.
        f->addClaim(7);
        const transmission::BuildResult first = oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist);
        QVERIFY(first.built);
        QCOMPARE(first.claims, 1);
        QCOMPARE(first.fileName, QDir(f->transmission.path()).filePath(QStringLiteral("A0DPB057.xml")));
        QCOMPARE(prompter().texts(), QStringList{"Encoding Complete"});
        // A built claim moves from 11 to 12, and its appointments from 2 to 3.
        QCOMPARE(f->statusOf(Claim), qint64(12));
        QCOMPARE(f->appointmentStatus(Claim), qint64(3));
        QCOMPARE(f->statusOf(7), qint64(1));
        QDomDocument document;
        QVERIFY(parseDocument(f->fileText(QStringLiteral("A0DPB057.xml")), document));
        QCOMPARE(textsOf(document, QStringLiteral("clrn")), QStringList{"000041"});

        // The next build takes counter value 58.
        addClaim(Claim + 1);
        QVERIFY(oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist).built);
        QVERIFY(parseDocument(f->fileText(QStringLiteral("A0DPB058.xml")), document));
        QCOMPARE(textsOf(document, QStringLiteral("clrn")), QStringList{"000042"});
        // The claims send build uses the same counter, so it writes 059 with its own .snd
        // extension and leaves the counter at 60.
        QVERIFY(transmission::buildClaimsSend(services(), AssessmentFixture::Dentist).built);
        QCOMPARE(everythingInTheFolder(), (QStringList{"A0DPB057.xml", "A0DPB058.xml", "A0DPB059.snd"}));
        QCOMPARE(fileCounter(), qint64(60));
        // Messages from the later builds are not checked.
        prompter().clear();
    }

    void anEmptyListBuildsNothing()
    {
        // Status 10 is not selected, so the list is empty; no counter value is used and no file is
        // written.
        addClaim(Claim, 10);
        QVERIFY(!oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist).built);
        QCOMPARE(prompter().texts(), QStringList{"No patient record found to build"});
        QCOMPARE(f->statusOf(Claim), qint64(10));
        QCOMPARE(fileCounter(), qint64(57));
        QCOMPARE(everythingInTheFolder(), QStringList());
    }

    void thePlaceholderSiteNumberStopsTheBuild()
    {
        addClaim(Claim);
        // "Site No" is the placeholder value and must stop the build before anything is written.
        f->services->workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("Site No"),
                                                 std::nullopt);
        QVERIFY(!oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist).built);
        QCOMPARE(prompter().texts(),
                 (QStringList{"Incorrect Practice Site Number. Please enter correct Practice Site Number. ie goto "
                              "Patient Treatment, Utilities",
                              "Encoding errors encountered. No claims encoded."}));
        verifyNothingBuilt();
    }

    void aMissingFolderIsNamed()
    {
        addClaim(Claim);
        // Points the output at a subfolder that does not exist.
        f->services->workstation.putLocalSetting(QStringLiteral("WebFilePathTxTransmission"),
                                                 f->transmission.path() + QStringLiteral("/gone/"), std::nullopt);
        QVERIFY(!oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist).built);
        // The first message names the setting to correct.
        QVERIFY2(prompter().texts().front().contains(QStringLiteral("WebFilePathTxTransmission")),
                 qPrintable(prompter().texts().front()));
        QCOMPARE(prompter().texts().back(), QStringLiteral("Encoding errors encountered. No claims encoded."));
        prompter().clear();
        verifyNothingBuilt();
    }

    // The document is whole and the appointments are marked before the claims
    // fail to be (the send screen's copy cannot take the mark).
    void aFailureAfterWritingLeavesNothingMarked()
    {
        addClaim(Claim);
        // Removing the column makes marking the copied claims fail after the document is written.
        f->db().exec(u"ALTER TABLE `claimheaderOHAtemp` DROP COLUMN `void`");
        QVERIFY(!oha::buildAssessmentClaims(services(), AssessmentFixture::Dentist).built);
        QCOMPARE(prompter().texts().size(), 2);
        QVERIFY(prompter().texts().front().contains(QStringLiteral("void")));
        QCOMPARE(prompter().texts().back(), QStringLiteral("Encoding errors encountered. No claims encoded."));
        prompter().clear();
        // The written file and the appointment marks must be gone too.
        verifyNothingBuilt();
    }

    // The window's assessment build writes the document and empties its list.
    void theSendWindowBuildsTheAssessments()
    {
        addClaim(Claim);
        practice::ModuleRegistry modules;
        oha::AssessmentXmlBuilder builder;
        transmission::ClaimsSendWindow window(services(), modules, builder, AssessmentFixture::Dentist);
        window.start();
        auto *selected = test::child<QTreeWidget>(&window, "AssessmentSelected");
        QCOMPARE(selected->topLevelItemCount(), 1);
        // The window lists the selected claim under its zero-padded number.
        QCOMPARE(selected->topLevelItem(0)->text(0), QStringLiteral("000041"));
        QTest::mouseClick(test::child<QPushButton>(&window, "AssessmentBuild"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{"Encoding Complete"});
        QCOMPARE(everythingInTheFolder(), QStringList{"A0DPB057.xml"});
        // After the build the list is empty, and both the claim and its copy in the temporary
        // header table show status 12.
        QCOMPARE(selected->topLevelItemCount(), 0);
        QCOMPARE(f->statusOf(Claim), qint64(12));
        QCOMPARE(f->db().scalarInteger(u"SELECT `Status` FROM `claimheaderOHAtemp` WHERE `Claim id` = ?", {Claim}),
                 qint64(12));
    }
};

KEST_TEST(AssessmentBuildTest)
#include "AssessmentBuildTest.moc"
