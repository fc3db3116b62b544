/*
 * Drives the deleted-claims window through its widgets, looked up by object name, over a claims
 * fixture that init seeds with three Claim Header rows. Each test shows a fresh window, types or
 * picks a claim number and clicks Undelete. It then checks the prompter's last message, the
 * DeletedClaims list's column texts and the Status left in the database. cleanup verifies that
 * every scripted prompter answer was used before it drops the fixture, so an answer queued for a
 * dialog that never appears fails the test.
 */
#include "ClaimsFixture.h"
#include "claims/ui/DeletedClaimsWindow.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace kest;
using namespace kest::claims;
using kest::test::child;

class DeletedClaimsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;

    // setText replaces the whole box, so a number put there by an earlier row selection cannot
    // merge with the typed one; the click comes second so the typed text is in the box when
    // Undelete acts.
    void undeleteTyped(DeletedClaimsWindow &window, const QString &typed)
    {
        auto *box = child<QLineEdit>(&window, "ClaimNumber");
        box->setText(typed);
        QTest::mouseClick(child<QPushButton>(&window, "Undelete"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        // Claims 1234 and 87 have void set and 88 does not, and all three share one Dentist Name
        // value, so the listing test shows void alone choosing which two rows are listed.
        f->db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `void`, `Dentist Name`, PatientNu, PSurname, "
                     u"`PFirst Forename`, `Dentist Fees`) VALUES "
                     u"(1234, 2, 1, 2, 150, 'Zaman', 'Ali', 73.5), (87, 12, 1, 2, 120, 'Adams', 'Ruby', 26.8), "
                     u"(88, 0, 0, 2, 121, 'Live', 'Claim', 26.8)");
    }
    void cleanup()
    {
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void listsTheDentistsDeletedClaimsInTheOrderChosen()
    {
        DeletedClaimsWindow window(f->services->services);
        window.show();
        auto *list = child<QTreeWidget>(&window, "DeletedClaims");
        // Claim numbers are expected zero-padded to six digits (87 becomes 000087) and fees with
        // two decimals (26.8 becomes 26.80); by default column 2 reads forename then surname.
        QCOMPARE(test::columnTexts(list, 0), QStringList({"000087", "001234"}));
        QCOMPARE(test::columnTexts(list, 2), QStringList({"Ruby Adams", "Ali Zaman"}));
        QCOMPARE(test::columnTexts(list, 3), QStringList({"26.80", "73.50"}));
        QTest::mouseClick(child<QRadioButton>(&window, "Order1"), Qt::LeftButton); // by surname
        QCOMPARE(test::columnTexts(list, 2), QStringList({"Adams Ruby", "Zaman Ali"}));
        QTest::mouseClick(child<QRadioButton>(&window, "Order2"), Qt::LeftButton); // by claim number
        QCOMPARE(test::columnTexts(list, 0), QStringList({"000087", "001234"}));
    }

    void undeletesAClaimTypedWithItsSeparator()
    {
        DeletedClaimsWindow window(f->services->services);
        window.show();
        // The thousands separator is accepted: "1,234" finds claim 1234.
        undeleteTyped(window, QStringLiteral("1,234"));
        QCOMPARE(f->services->prompter.texts().last(), QStringLiteral("Claim 001234 has been restored."));
        // The list is refreshed after a restore, leaving only claim 87.
        QCOMPARE(test::columnTexts(child<QTreeWidget>(&window, "DeletedClaims"), 0), QStringList{u"000087"_qs});
        QCOMPARE(f->db().scalarInteger(u"SELECT Status FROM `Claim Header` WHERE `Claim id` = 1234"), qint64(0));

        auto *list = child<QTreeWidget>(&window, "DeletedClaims");
        // Selecting a row copies its padded number into the ClaimNumber box, so Undelete can be
        // clicked without typing; claim 87 starts at Status 12 and is expected at 10, where 1234
        // went from 2 to 0.
        list->setCurrentItem(list->topLevelItem(0));
        QCOMPARE(child<QLineEdit>(&window, "ClaimNumber")->text(), QStringLiteral("000087"));
        QTest::mouseClick(child<QPushButton>(&window, "Undelete"), Qt::LeftButton);
        QCOMPARE(f->db().scalarInteger(u"SELECT Status FROM `Claim Header` WHERE `Claim id` = 87"), qint64(10));
    }

    void aLiveClaimIsNotPutBackToWaiting()
    {
        // Only Status changes here and void stays 0; the expected message treats the claim as not
        // deleted and leaves Status at 3.
        f->db().exec(u"UPDATE `Claim Header` SET Status = 3 WHERE `Claim id` = 88");
        DeletedClaimsWindow window(f->services->services);
        window.show();
        undeleteTyped(window, QStringLiteral("88"));
        QCOMPARE(f->services->prompter.texts().last(),
                 QStringLiteral("Claim 000088 has not been deleted, so there is nothing to restore. It has been left "
                                "as it is."));
        QCOMPARE(f->db().scalarInteger(u"SELECT Status FROM `Claim Header` WHERE `Claim id` = 88"), qint64(3));
    }

    void refusesWhatIsNotAClaimNumber()
    {
        DeletedClaimsWindow window(f->services->services);
        window.show();
        undeleteTyped(window, QStringLiteral("12a"));
        QCOMPARE(f->services->prompter.texts().last(),
                 QStringLiteral("\"12a\" is not a claim number. Please type the number of the claim, for example 1234 "
                                "or 1,234."));
        // Two rows were voided in init, so a total of 2 shows the refused entry restored nothing.
        QCOMPARE(f->db().scalarInteger(u"SELECT SUM(`void`) FROM `Claim Header`"), qint64(2));
    }
};
KEST_TEST(DeletedClaimsWindowTest)

#include "DeletedClaimsWindowTest.moc"
