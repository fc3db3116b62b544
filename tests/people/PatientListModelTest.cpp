/*
 * Tests the paged patient list model against one plain query. Pages fetched one after another must
 * join into the full list in name or number order. Row text, lookups and filters must work, and a
 * failing read must end the list and be logged. The fixture fills more than two pages of patients
 * once, with repeated and missing names, so page boundaries fall among equal sort keys.
 */
#include "people/PatientListModel.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QScopeGuard>
#include <QTest>

using namespace kest;
using people::PatientListModel;

namespace {

// Loops until canFetchMore is false, so every page gets loaded; the empty index stands for the
// list's root.
void fetchAll(PatientListModel &model)
{
    while (model.canFetchMore({}))
        model.fetchMore({});
}

QList<int> idsOf(const PatientListModel &model)
{
    QList<int> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row).data(PatientListModel::PayrollIdRole).toInt();
    return ids;
}

} // namespace

class PatientListModelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }

    // Builds the reference order: the same patients from one query with no paging.
    QList<int> idsInOneQuery(const QString &order)
    {
        QList<int> ids;
        for (const db::Row row : db().query(
                 QStringLiteral("SELECT `Payroll ID` FROM `Employee Data` WHERE `Type` = 'Patient' ORDER BY ") + order))
            ids << row.int32(u"Payroll ID");
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        // More than two pages, with many equal names and some missing ones,
        // so that pages must join exactly where the last one ended.
        const QStringList surnames{QStringLiteral("Smith"), QStringLiteral("smith"), QStringLiteral("O'Neil"),
                                   QStringLiteral("Smith-Jones"), QString(), QStringLiteral("Ní Bhriain")};
        // Surnames change every row and forenames every third row, so each pair repeats every 12
        // rows and the Payroll ID must decide the order among equals.
        const QStringList forenames{QStringLiteral("Ava"), QString(), QStringLiteral("Jack"), QStringLiteral("Zoë")};
        QString sql = QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Forenames`, "
                                     "`Title`, `Date of Birth`, `Address1`) VALUES ");
        db::Params params;
        // Two full pages plus 57 rows, so the last page is partial.
        const int count = PatientListModel::PageSize * 2 + 57;
        for (int i = 0; i < count; ++i) {
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, 'Patient', ?, ?, 'Mr', '1980-02-01', ?)");
            // Numbers run against the name order so the two orders differ.
            params.insert(params.end(), {1000 - i, db::SqlValue::textOrNull(surnames[i % surnames.size()]),
                                         db::SqlValue::textOrNull(forenames[(i / 3) % forenames.size()]),
                                         QStringLiteral("12 High Street")});
        }
        db().exec(sql, params);
        // A non-patient named Smith, who must appear in no patient list.
        f().add({5, QStringLiteral("Receptionist"), QStringLiteral("Smith"), QStringLiteral("Dawn")});
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }

    void pagesJoinIntoTheWholeListInNameOrder()
    {
        PatientListModel model(db(), PatientListModel::Order::ByName);
        // Only the first page is loaded on construction.
        QCOMPARE(model.rowCount(), PatientListModel::PageSize);
        QVERIFY(model.canFetchMore({}));
        fetchAll(model);
        QCOMPARE(idsOf(model), idsInOneQuery(QStringLiteral("`Surname`, `Forenames`, `Payroll ID`")));
        QVERIFY(!model.canFetchMore({}));
    }

    void pagesJoinIntoTheWholeListInNumberOrder()
    {
        PatientListModel model(db(), PatientListModel::Order::ByNumber);
        fetchAll(model);
        QCOMPARE(idsOf(model), idsInOneQuery(QStringLiteral("`Payroll ID`")));
    }

    void rowsShowNameBirthDateAndAddress()
    {
        PatientListModel byName(db(), PatientListModel::Order::ByName);
        PatientListModel byNumber(db(), PatientListModel::Order::ByNumber);
        const QString line = QStringLiteral("O'Neil Ava Mr   01/02/1980  12 High Street");
        // textOf is asked before any further page is fetched. The line holds surname, forename,
        // title, date of birth as dd/MM/yyyy and first address line; number order puts the id and
        // two spaces in front.
        QCOMPARE(byName.textOf(998), line);
        QCOMPARE(byNumber.textOf(998), QStringLiteral("998  ") + line);
        // An id with no patient gives an empty string.
        QCOMPARE(byName.textOf(12345), QString());
        fetchAll(byName);
        const int row = byName.rowOf(998);
        QVERIFY(row >= 0);
        QCOMPARE(byName.index(row).data().toString(), line);
        QCOMPARE(byName.payrollIdAt(row), 998);
    }

    void filterNarrowsToWhatWasTyped_data()
    {
        // Each row pairs a typed filter with the condition and order of one query that must return
        // the same patients.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("order");
        const QString byName = QStringLiteral("`Surname`, `Forenames`, `Payroll ID`");
        QTest::newRow("surname start, any case") << "SMI" << "`Surname` LIKE 'smi%'" << byName;
        // Runs of spaces collapse; the first word must be the whole surname, and the rest starts
        // the forename.
        QTest::newRow("surname and forename") << "smith  j"
                                               << "`Surname` = 'Smith' AND `Forenames` LIKE 'J%'" << byName;
        // The apostrophe matches literally, so "o'" finds O'Neil but not Oakes.
        QTest::newRow("apostrophe") << "o'" << "`Surname` = 'O''Neil'" << byName;
        // A surname holding a space is matched as one surname, not split into surname and
        // forename.
        QTest::newRow("surname with a space") << "Ní Bh" << "`Surname` = 'Ní Bhriain'" << byName;
        // Digits switch to number order from that number upward, even in a model built by name.
        QTest::newRow("number and after, by number") << "800" << "`Payroll ID` >= 800" << "`Payroll ID`";
        // % is taken as a character, not a wildcard, and no surname holds one.
        QTest::newRow("percent is a character") << "%" << "FALSE" << byName;
    }
    void filterNarrowsToWhatWasTyped()
    {
        QFETCH(QString, filter);
        QFETCH(QString, condition);
        QFETCH(QString, order);
        PatientListModel model(db(), PatientListModel::Order::ByName);
        model.setFilter(filter);
        fetchAll(model);
        QList<int> expected;
        for (const db::Row row : db().query(QStringLiteral("SELECT `Payroll ID` FROM `Employee Data` WHERE "
                                                           "`Type` = 'Patient' AND %1 ORDER BY %2")
                                                .arg(condition, order)))
            expected << row.int32(u"Payroll ID");
        QCOMPARE(idsOf(model), expected);
        QCOMPARE(model.filter(), filter.simplified());
        model.setFilter({});
        // Clearing the filter goes back to a single loaded page.
        QCOMPARE(model.rowCount(), PatientListModel::PageSize);
    }

    void aPageThatCannotBeReadEndsTheListAndIsLogged()
    {
        db().exec(u"RENAME TABLE `Employee Data` TO `Employee Data Away`");
        // The guard renames the table back even if a check fails and the test returns early.
        const auto putBack = qScopeGuard([this] { db().exec(u"RENAME TABLE `Employee Data Away` TO `Employee Data`"); });
        PatientListModel model(db(), PatientListModel::Order::ByName);
        fetchAll(model);
        // The failed read leaves an empty list that reports no more pages, so fetchAll stops.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.canFetchMore({}));
        const QString log = f().services.logText();
        QVERIFY2(log.contains(QStringLiteral("patient list ends early")), qPrintable(log));
    }
};

KEST_TEST(PatientListModelTest)
#include "PatientListModelTest.moc"
