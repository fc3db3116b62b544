/*
 * Checks rebuildPrintRows, which fills a course's two print tables and answers the rows and totals
 * a print-out is laid out from, along with the helpers teethList and layoutOf. Each case gets a
 * fresh EstimatesFixture in init, adds items through addItem, and rebuilds through print(). It
 * then compares the returned rows one column at a time, or counts what each table keeps per
 * course. The last case opens a second connection and holds a transaction open, to show that
 * prints of one course are serialised while other courses go ahead.
 */
#include "EstimatesFixture.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "estimates/PrintRows.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <thread>

using namespace kest;
using namespace kest::estimates;
using kest::test::EstimatesFixture;

namespace {

// Collects one field from every row, in row order, through a pointer to member, so a whole column
// can be compared as one QStringList.
QStringList column(const std::vector<PrintRow> &rows, QString PrintRow::*field)
{
    QStringList values;
    for (const PrintRow &row : rows)
        values << row.*field;
    return values;
}

} // namespace

// The course's print tables: what each print leaves in them and the rows the print-out is laid out from.
class PrintRowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<EstimatesFixture> f;

    // Rebuilds with the fixture's services. Course 0 means the fixture's own course, and the
    // defaults print the whole course in the NHS layout.
    PrintRows print(ItemSource source = ItemSource::Course, Layout layout = Layout::Nhs, int course = 0)
    {
        return rebuildPrintRows(f->services->services, course ? course : f->course, source, layout);
    }
    // Counts one course's rows in a table; the table name is spliced into the SQL, so only fixed
    // names may be passed.
    qint64 rowsOf(const char *table, int course)
    {
        return f->count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DummyIndex = ?").arg(QLatin1String(table)),
                        {course});
    }

private slots:
    void init() { f = std::make_unique<EstimatesFixture>(); }
    void cleanup()
    {
        // Checked before the fixture is dropped, because the prompter belongs to the fixture.
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void printingTwiceLeavesOneSetOfRowsAndOtherCoursesAlone()
    {
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80");
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addPatient(101, QStringLiteral("Jones"), QStringLiteral("NHS"));
        const int other = f->addCourse(101);
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, PlannedStatus, 0, 1, other);
        // The other course is printed first, so its rows are already in both tables when the
        // fixture's course is rebuilt twice.
        print(ItemSource::Course, Layout::Nhs, other);

        print();
        const PrintRows again = print();
        // Two items give two rows. After the second rebuild each table still holds two rows for
        // the course, so a rebuild replaces its rows rather than adding to them, and the other
        // course keeps its one row in each table.
        QCOMPARE(again.rows.size(), size_t(2));
        QCOMPARE(rowsOf("tblCourseEstimatesPrint", f->course), qint64(2));
        QCOMPARE(rowsOf("tblcourseestimatesprint2", f->course), qint64(2));
        QCOMPARE(rowsOf("tblCourseEstimatesPrint", other), qint64(1));
        QCOMPARE(rowsOf("tblcourseestimatesprint2", other), qint64(1));
    }

    void theClinicalDataSetNeverPrints()
    {
        // Codes 9320 to 9325, with zero fees, reach neither the rows nor the second print table,
        // leaving only the examination.
        for (const char *code : {"9320", "9321", "9322", "9323", "9324", "9325"})
            f->addItem(QString::fromLatin1(code), QString(), "0", "0");
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80");
        QCOMPARE(column(print().rows, &PrintRow::code), QStringList{"0101"});
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblcourseestimatesprint2 WHERE TreatmentCode LIKE '932%'"), qint64(0));
    }

    void teethAreNamedByQuadrantAndDeciduousLetter_data()
    {
        // Each row gives tooth numbers and the names teethList must join with ", ".
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("names");
        // The first digit picks the quadrant: UR, UL, LL or LR for 1 to 4, and the same again for
        // 5 to 8, where the second digit becomes a letter, so 51 gives URA and 84 gives LRD.
        QTest::newRow("permanent") << QStringList{"16", "21", "38", "47"} << "UR6, UL1, LL8, LR7";
        QTest::newRow("deciduous") << QStringList{"51", "65", "73", "84"} << "URA, ULE, LLC, LRD";
        // 19 is kept as UR9 and a repeated 36 is named once. An empty, single-digit, non-numeric
        // or out-of-range entry such as 91 is dropped.
        QTest::newRow("supernumerary") << QStringList{"19"} << "UR9";
        QTest::newRow("each tooth once") << QStringList{"36", "36", "46"} << "LL6, LR6";
        QTest::newRow("not teeth") << QStringList{"", "0", "9", "3a", "91"} << "";
    }
    void teethAreNamedByQuadrantAndDeciduousLetter()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, names);
        QCOMPARE(teethList(numbers), names);
    }

    void twoItemsOfOneCodeOnOneToothListTheToothOnce()
    {
        // Three 1421 items, one of them completed, on 36P, 36X and 54P. The course source merges
        // them into one row whose teeth drop the suffix letters and list 36 once, giving LL6, URD
        // in both the row and tblCourseEstimatesPrint.
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("1421"), QStringLiteral("36X"), "3", "73.50", NhsItemType, CompletedStatus);
        f->addItem(QStringLiteral("1421"), QStringLiteral("54P"), "3", "73.50");
        const PrintRows printed = print();
        QCOMPARE(printed.rows.size(), size_t(1));
        QCOMPARE(printed.rows.front().teeth, QStringLiteral("LL6, URD"));
        QCOMPARE(f->db().scalar(u"SELECT Tooth FROM tblCourseEstimatesPrint WHERE DummyIndex = ?", {f->course}),
                 QStringLiteral("LL6, URD"));
    }

    void itemsCountedByQuantityShowItInBrackets()
    {
        // Quantity 2 on the radiographs adds "(2)" to the description; the filling, with quantity
        // 1, gets none.
        f->addItem(QStringLiteral("0201"), QString(), "2", "26.80", NhsItemType, PlannedStatus, 0, 2);
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        QCOMPARE(column(print().rows, &PrintRow::description), (QStringList{"Radiographs (2)", "Amalgam filling"}));
    }

    void theEstimateScreenPrintsEachPlannedItem()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("1421"), QStringLiteral("46P"), "3", "73.50");
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, CompletedStatus);
        f->addItem(QStringLiteral("PFA"), QStringLiteral("26P"), "95", "95", PrivateItemType);
        f->addItem(QStringLiteral("PFA"), QStringLiteral("27P"), "95", "95", PrivateItemType);
        // With the planned-items source each planned item keeps its own row, so the two fillings
        // show LL6 and LR6 separately, and the completed examination is left out. The ten rows
        // are: heading, two fillings, sub-total, space, private heading, two private fillings,
        // sub-total and space.
        const PrintRows printed = print(ItemSource::PlannedItems, Layout::NhsAndPrivate);
        QCOMPARE(column(printed.rows, &PrintRow::teeth),
                 (QStringList{"", "LL6", "LR6", "", "", "", "UL6", "UL7", "", ""}));
        // The NHS course is charged by its dearest item; private items add up.
        QCOMPARE(printed.totals.nhs.patientCharge, *Money::parse(u"73.50"));
        QCOMPARE(printed.totals.privateTreatment.patientCharge, *Money::parse(u"190"));
    }

    void theNhsAndPrivateLayoutHasItsHeadingsSubTotalsAndSpaces()
    {
        f->addItem(QStringLiteral("PFA"), QStringLiteral("26P"), "95", "95", PrivateItemType);
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80");
        QCOMPARE(layoutOf(f->db(), f->course, false), Layout::NhsAndPrivate);
        const PrintRows printed = print(ItemSource::Course, Layout::NhsAndPrivate);
        // The private item was added first, yet the NHS section comes first, with the examination
        // before the filling. kind holds the item type on item rows and a section marker
        // otherwise; number counts items across both sections, 1 to 3, and is blank elsewhere.
        QCOMPARE(column(printed.rows, &PrintRow::kind),
                 (QStringList{"NHS", "0", "0", "Sub1", "SPACE1", "Private", "1", "Sub2", "SPACE2"}));
        QCOMPARE(column(printed.rows, &PrintRow::number), (QStringList{"", "1", "2", "", "", "", "3", "", ""}));
        QCOMPARE(column(printed.rows, &PrintRow::description),
                 (QStringList{"NHS", "Examination", "Amalgam filling", "Sub Total", "", "Private Treatment",
                              "White filling", "Sub Total", ""}));
        // The NHS sub-total is compared with the totals' own display text, while the private
        // sub-total equals its single 95.00 item.
        QCOMPARE(column(printed.rows, &PrintRow::chargeText),
                 (QStringList{"", "26.80", "73.50", printed.totals.nhs.patientCharge.toDisplay(), "______________",
                              "", "95.00", "95.00", "________________"}));
        std::vector<int> order;
        for (const PrintRow &row : printed.rows)
            order.push_back(row.order);
        // Order numbers run 1 to 9 without gaps across headings, items, sub-totals and spaces.
        QCOMPARE(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void theLayoutFollowsTheCourse()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        // The flag selects Private over Nhs. Once the patient's contract names a row of
        // tblOrganisation, the private layout becomes CarePlan.
        QCOMPARE(layoutOf(f->db(), f->course, false), Layout::Nhs);
        QCOMPARE(layoutOf(f->db(), f->course, true), Layout::Private);
        f->db().exec(u"INSERT INTO tblOrganisation (`Organisation`) VALUES ('Practice Care Plan')");
        f->db().exec(u"UPDATE `Employee Data` SET `Contract` = 'Practice Care Plan' WHERE `Payroll ID` = ?",
                     {EstimatesFixture::Patient});
        QCOMPARE(layoutOf(f->db(), f->course, true), Layout::CarePlan);
    }

    void twoWorkstationsPrintingAtOnceNeverMixRows()
    {
        f->addItem(QStringLiteral("1421"), QStringLiteral("36P"), "3", "73.50");
        f->addPatient(101, QStringLiteral("Jones"), QStringLiteral("NHS"));
        const int other = f->addCourse(101);
        f->addItem(QStringLiteral("0101"), QString(), "1", "26.80", NhsItemType, PlannedStatus, 0, 1, other);

        // The second workstation is half-way through printing the course.
        const std::unique_ptr<db::Database> secondDb = f->database->connectAgain();
        test::TestServices second(*secondDb);
        secondDb->exec(u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED"); // as a print begins
        std::optional<db::Transaction> held(std::in_place, *secondDb);
        rebuildPrintRows(second.services, f->course, ItemSource::PlannedItems, Layout::Nhs);

        // Another course prints meanwhile without waiting; the same course waits.
        QCOMPARE(print(ItemSource::Course, Layout::Nhs, other).rows.size(), size_t(1));
        QString failure;
        // The fixture's course prints on a worker thread, since it is expected to block. Any
        // DbError, such as a lock timeout, is kept in failure rather than lost in the thread.
        std::thread first([&] {
            db::DatabaseThread thread;
            try {
                print();
            } catch (const db::DbError &e) {
                failure = e.message();
            }
        });
        bool waited = false;
        // Polls every 200 ms, at most 100 times (about 20 seconds), until InnoDB reports a
        // transaction in LOCK WAIT, which shows the worker is blocked.
        for (int i = 0; i < 100 && !waited; ++i) {
            QTest::qWait(200);
            waited = secondDb->scalarInteger(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                             u"WHERE trx_state = 'LOCK WAIT'") > 0;
        }
        // Committing releases the locks; the worker then finishes its rebuild, and join waits for
        // it.
        held->commit();
        first.join();
        QVERIFY(waited);
        // No error, and one row per table for each course, show that the worker's rebuild replaced
        // the second connection's rows rather than adding to them.
        QCOMPARE(failure, QString());
        QCOMPARE(rowsOf("tblCourseEstimatesPrint", f->course), qint64(1));
        QCOMPARE(rowsOf("tblcourseestimatesprint2", f->course), qint64(1));
        QCOMPARE(rowsOf("tblCourseEstimatesPrint", other), qint64(1));
    }
};

KEST_TEST(PrintRowsTest)
#include "PrintRowsTest.moc"
