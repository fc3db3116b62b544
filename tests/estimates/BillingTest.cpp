/*
 * Tests the estimate billing functions against the fixture's database. It covers sorting a
 * course's items into four lists, zeroing null states and moving items by double click. It also
 * covers totalling marked items and billing a course into postings on the patient's account. init
 * gives each slot a fresh fixture, and cleanup checks that every queued prompter answer was used
 * before the fixture is destroyed. The state helper reads an item as Status/Processed, where the
 * tests expect 2 for completed, and 0, 1 and 2 for not billed, marked and billed.
 */
#include "EstimatesFixture.h"
#include "db/DbError.h"
#include "estimates/Billing.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::estimates;
using kest::test::EstimatesFixture;

namespace {

// The text must parse, because the optional from Money::parse is dereferenced directly.
Money pounds(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Keeps list order, so the comparisons also check the order within each list.
std::vector<int> idsOf(const std::vector<EstimateItem> &items)
{
    std::vector<int> ids;
    for (const EstimateItem &item : items)
        ids.push_back(item.id);
    return ids;
}

} // namespace

// Items moving from the estimate to the bill, and the bill on the patient's account.
class BillingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<EstimatesFixture> f;
    // A fixed date, so the date on each posting can be compared.
    const QDate today{2026, 12, 4};

    EstimateLists lists() { return estimateLists(f->db(), f->course); }
    QString state(int item)
    {
        // Gives an empty string when no item has that id.
        return f->db().scalar(u"SELECT CONCAT(Status, '/', Processed) FROM TreatmentNew WHERE id = ?", {item})
            .value_or(QString());
    }

private slots:
    void init() { f = std::make_unique<EstimatesFixture>(); }
    void cleanup()
    {
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void itemsFallIntoTheFourLists()
    {
        // The third and fourth arguments are the dentist fee and the patient charge, as the
        // postings in the billing test show for 3 and 73.50.
        const int plannedNhs = f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        const int plannedPrivate = f->addItem(QStringLiteral("PFA"), QStringLiteral("26P"), "95", "95", PrivateItemType);
        const int done = f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus);
        const int marked = f->addItem(QStringLiteral("0201"), QString(), "2", "26.80", NhsItemType, CompletedStatus,
                                      MarkedForBilling);
        const int billed = f->addItem(QStringLiteral("PFA"), QStringLiteral("27X"), "95", "95", PrivateItemType,
                                      CompletedStatus, Billed);
        const EstimateLists found = lists();
        QCOMPARE(idsOf(found.plannedNhs), std::vector<int>{plannedNhs});
        QCOMPARE(idsOf(found.plannedPrivate), std::vector<int>{plannedPrivate});
        // Completed holds completed items whether marked or not; only a processed state of billed
        // puts an item in billed.
        QCOMPARE(idsOf(found.completed), (std::vector<int>{done, marked}));
        QCOMPARE(idsOf(found.billed), std::vector<int>{billed});
        QVERIFY(!found.anyUnpriced());
    }

    void nullStatesBecomeZeroAndUnpricedItemsAreFound()
    {
        // A null fee leaves this item unpriced.
        const int item = f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), nullptr, "73.50");
        f->db().exec(u"UPDATE TreatmentNew SET Status = NULL, Processed = NULL WHERE id = ?", {item});
        zeroNullStates(f->db(), f->course);
        QCOMPARE(state(item), QStringLiteral("0/0"));
        // Status 1 is set before the lists are read, and the null fee given at creation then makes
        // anyUnpriced true.
        f->db().exec(u"UPDATE TreatmentNew SET Status = 1 WHERE id = ?", {item});
        QVERIFY(lists().anyUnpriced());
    }

    void doubleClicksMoveItemsButNeverUnbill()
    {
        const int item = f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        // completeItem returns true only when it moves an item, so a second call on the now
        // completed item returns false.
        QVERIFY(completeItem(f->db(), f->course, item));
        QCOMPARE(state(item), QStringLiteral("2/0"));
        QVERIFY(!completeItem(f->db(), f->course, item));
        // Each toggle flips Processed between 0 and 1 and returns true.
        QVERIFY(toggleBillingMark(f->db(), f->course, item));
        QCOMPARE(state(item), QStringLiteral("2/1"));
        QVERIFY(toggleBillingMark(f->db(), f->course, item));
        QCOMPARE(state(item), QStringLiteral("2/0"));

        const int billed = f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus,
                                      Billed);
        // A billed item is never unmarked: the toggle returns false and the item stays 2/2.
        QVERIFY(!toggleBillingMark(f->db(), f->course, billed));
        QCOMPARE(state(billed), QStringLiteral("2/2"));
        // Another course's item is not this screen's to move.
        QVERIFY(!completeItem(f->db(), f->course + 1, item));
    }

    void markedNhsItemsBillTheirHighestFeeAndChargePrivateItemsTheirSum()
    {
        // markedTotals reads only the items passed in. The marked NHS items count once, with the
        // fee 12 and charge 73.50 of the dearer item, not the sums 15 and 100.30. The marked
        // private item adds 95 and 90, and the unmarked 40 is left out.
        std::vector<EstimateItem> completed(4);
        // Each row is type, dentist fee, patient charge and processed state; type "0" is NHS and
        // "1" is private.
        const std::tuple<const char *, const char *, const char *, int> items[] = {
            {"0", "3", "26.80", MarkedForBilling}, {"0", "12", "73.50", MarkedForBilling},
            {"1", "95", "90", MarkedForBilling}, {"1", "40", "40", NotBilled}};
        for (size_t i = 0; i < completed.size(); ++i) {
            const auto &[type, fee, charge, processed] = items[i];
            completed[i].type = QString::fromLatin1(type);
            completed[i].dentistFee = pounds(fee);
            completed[i].patientCharge = pounds(charge);
            completed[i].processed = processed;
        }
        const CourseTotals totals = markedTotals(completed);
        QCOMPARE(totals.nhs.dentistFee, pounds("12"));
        QCOMPARE(totals.nhs.patientCharge, pounds("73.50"));
        QCOMPARE(totals.privateTreatment.dentistFee, pounds("95"));
        QCOMPARE(totals.privateTreatment.patientCharge, pounds("90"));
    }

    void billingPostsTheMarkedItemsOnceAndBillsThem()
    {
        const int chosen = f->addItem(QStringLiteral("1421"), QStringLiteral("36X"), "3", "73.50", NhsItemType,
                                      CompletedStatus);
        const int marked = f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus,
                                      MarkedForBilling);
        const int privateItem = f->addItem(QStringLiteral("PFA"), QStringLiteral("26X"), "95", "95", PrivateItemType,
                                           CompletedStatus, MarkedForBilling);
        const int left = f->addItem(QStringLiteral("PFA"), QStringLiteral("27X"), "95", "95", PrivateItemType,
                                    CompletedStatus);
        // The chosen item is billed along with the marked ones. The NHS charge is 73.50, the
        // higher of 73.50 and 26.80, and the private 95 brings the total to 168.50. The unmarked,
        // unchosen item stays out.
        const CourseTotals billed = billCourse(f->db(), f->course, {chosen}, today);
        QCOMPARE(billed.all().patientCharge, pounds("168.50"));

        const std::vector<accounts::Posting> posted = f->postings();
        // There is one posting per kind, NHS first. Amounts are negative, the NHS dentist figure
        // is 3 (the higher of 3 and 1), and each kind has its own cost pool.
        QCOMPARE(posted.size(), size_t(2));
        QCOMPARE(posted[0].item, NhsBillItem);
        QCOMPARE(posted[0].costPool, QStringLiteral("1020"));
        QCOMPARE(posted[0].patient, -pounds("73.50"));
        QCOMPARE(posted[0].dentist, -pounds("3"));
        QCOMPARE(posted[0].course, f->course);
        QCOMPARE(posted[0].typeRef, f->form);
        QCOMPARE(posted[0].date, today);
        QCOMPARE(posted[1].item, PrivateBillItem);
        QCOMPARE(posted[1].costPool, QStringLiteral("1030"));
        QCOMPARE(posted[1].patient, -pounds("95"));
        for (int item : {chosen, marked, privateItem})
            QCOMPARE(state(item), QStringLiteral("2/2"));
        QCOMPARE(state(left), QStringLiteral("2/0"));

        // Billing again, even with a billed item chosen, posts nothing more.
        QCOMPARE(billCourse(f->db(), f->course, {chosen}, today).all().patientCharge, Money());
        QCOMPARE(f->postings().size(), size_t(2));
        QCOMPARE(state(chosen), QStringLiteral("2/2"));
    }

    void aFailedPostingLeavesItemsAndAccountAsTheyWere()
    {
        const int marked = f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus,
                                      MarkedForBilling);
        const int chosen = f->addItem(QStringLiteral("PFA"), QStringLiteral("26X"), "95", "95", PrivateItemType,
                                      CompletedStatus);
        // The NHS posting is written; the private one then fails.
        f->db().exec(u"ALTER TABLE `Transaction` ADD CONSTRAINT refuse_private CHECK (CostPool <> '1030')");
        // The refused private posting throws DbError out of billCourse.
        QVERIFY_THROWS_EXCEPTION(db::DbError, billCourse(f->db(), f->course, {chosen}, today));
        // Depth 0 shows the transaction was closed, and no postings means the NHS posting written
        // before the failure was undone.
        QCOMPARE(f->db().transactionDepth(), 0);
        QCOMPARE(f->postings().size(), size_t(0));
        // Both items keep their states: the marked item stays marked and the chosen item stays
        // unmarked.
        QCOMPARE(state(marked), QStringLiteral("2/1"));
        QCOMPARE(state(chosen), QStringLiteral("2/0"));
    }
};

KEST_TEST(BillingTest)
#include "BillingTest.moc"
