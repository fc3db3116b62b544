/*
 * Tests resetChartImage, which asks for the practice password and a confirmation before deleting a
 * form's chart rows, and the approval-charting notation kept per course and tooth. init builds a
 * fresh fixture for every test. It puts two rows (UR6 and LL7) on a course of the fixture's form
 * and one UR6 row on a second patient's form, so each test can check that only the chosen form's
 * rows change.
 */
#include "ChartFixture.h"
#include "chart/ApprovalCharting.h"
#include "chart/ChartReset.h"
#include "chart/ChartRows.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

// Removing a whole chart behind the practice's password, and the prior-approval chart.
class ChartResetTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChartFixture> m_fx;
    // Both ids are set in init for every test; m_otherForm is the second patient's form, whose
    // single row must survive every reset.
    int m_course = 0;
    int m_otherForm = 0;

    // Chart rows are linked to their form through FP17Index, so this counts what a reset of that
    // form would delete.
    qint64 rowsOfForm(int form) { return m_fx->count(u"SELECT COUNT(*) FROM ChartTreatment WHERE FP17Index = ?", {form}); }

private slots:
    void init()
    {
        m_fx = std::make_unique<test::ChartFixture>();
        m_course = m_fx->addCourse();
        // Patient 101 gets a form of their own, whose course holds the single control row.
        claims::ClaimForm other = m_fx->addPatientForm(101, QStringLiteral("Baxter"), QDate(1990, 1, 1));
        m_otherForm = other.id();
        const int otherCourse = m_fx->addCourse(other);
        const QDateTime now(QDate(2026, 12, 4), QTime(10, 0));
        for (const char *tooth : {"UR6", "LL7"})
            storeChartRow(m_fx->db(), {m_course, m_fx->form.id(), QLatin1String(tooth), {10, 1},
                                       storedCodes(QStringLiteral("1421"), ChartMode::Nhs), {}, {}}, now);
        storeChartRow(m_fx->db(), {otherCourse, m_otherForm, QStringLiteral("UR6"), {10, 1},
                                   storedCodes(QStringLiteral("1421"), ChartMode::Nhs), {}, {}}, now);
    }
    void cleanup()
    {
        m_fx->services->prompter.verifyAllAnswersUsed();
        m_fx.reset();
    }

    void thePracticePasswordGuardsTheReset()
    {
        // The stored password is an argon2id hash, never the plain text, so the check reads the
        // prefix only.
        setPracticePassword(m_fx->db(), QStringLiteral("kestrel"));
        QVERIFY(m_fx->db().scalar(u"SELECT Password FROM Passwords WHERE PersonId = 1")->startsWith(u"$argon2id$"));
        auto &prompter = m_fx->services->prompter;
        // Each queued answer feeds one prompt. A wrong password returns false after two messages,
        // the request and "Incorrect Password", and both rows stay.
        prompter.answerText(QStringLiteral("wrong"));
        QVERIFY(!resetChartImage(m_fx->services->services, m_fx->form.id()));
        QCOMPARE(prompter.texts(), (QStringList{QStringLiteral("Please admin Password"), QStringLiteral("Incorrect Password")}));
        QCOMPARE(prompter.shown().front().title, QStringLiteral("Admin Password Required"));
        QCOMPARE(rowsOfForm(m_fx->form.id()), qint64(2));

        // Clearing the shown prompts lets back() below refer to the confirmation of this attempt.
        prompter.clear();
        // The right password followed by No at the "Remove charting information" question also
        // returns false and deletes nothing.
        prompter.answerText(QStringLiteral("kestrel")).answerNo();
        QVERIFY(!resetChartImage(m_fx->services->services, m_fx->form.id()));
        QCOMPARE(prompter.shown().back().title, QStringLiteral("Remove charting information"));
        QCOMPARE(rowsOfForm(m_fx->form.id()), qint64(2));

        // Password and Yes delete the form's two rows, and the other form still has its one.
        prompter.answerText(QStringLiteral("kestrel")).answerYes();
        QVERIFY(resetChartImage(m_fx->services->services, m_fx->form.id()));
        QCOMPARE(rowsOfForm(m_fx->form.id()), qint64(0));
        QCOMPARE(rowsOfForm(m_otherForm), qint64(1));
    }

    void anUnreadablePasswordIsReported()
    {
        // A stored password that is not a hash cannot be checked, so the reset reports corrupted
        // password files and deletes nothing. mid(1) skips the password request.
        m_fx->db().exec(u"INSERT INTO Passwords (PersonId, Password) VALUES (1, 'plain text')");
        m_fx->services->prompter.answerText(QStringLiteral("plain text"));
        QVERIFY(!resetChartImage(m_fx->services->services, m_fx->form.id()));
        QCOMPARE(m_fx->services->prompter.texts().mid(1),
                 (QStringList{QStringLiteral("Your Password files have been corrupted."), QStringLiteral("Please contact Kest.")}));
        QCOMPARE(rowsOfForm(m_fx->form.id()), qint64(2));
    }

    void approvalNotationFollowsTheRuleList()
    {
        QCOMPARE(dependencyRules(m_fx->db()).size(), size_t(8));
        // The dependency rules turn a pair into its notation text: {5, 0} gives "+M:+C:" and {7,
        // 9} gives "+BP:".
        QCOMPARE(approvalNotation({5, 0}), QStringLiteral("+M:+C:"));
        QCOMPARE(approvalNotation({7, 9}), QStringLiteral("+BP:"));
        QVERIFY(setApprovalNotation(m_fx->db(), m_course, QStringLiteral("UR6"), QStringLiteral("+C:")));
        QVERIFY(setApprovalNotation(m_fx->db(), m_course, QStringLiteral("LL1"), QStringLiteral("+M:")));
        // A tooth name holding backticks and quotes is refused and writes nothing, so the chart
        // below still has two entries.
        QVERIFY(!setApprovalNotation(m_fx->db(), m_course, QStringLiteral("UR6` = 'x', `UR7"), QStringLiteral("+M:")));
        const auto chart = approvalChart(m_fx->db(), m_course);
        QCOMPARE(chart.size(), size_t(2));
        QCOMPARE(chart.at(QStringLiteral("UR6")), QStringLiteral("+C:"));
        // While a course has approval entries its ApprovalCharting field reads -1.
        // removeAllApprovals empties the chart and sets the field to 0.
        QCOMPARE(m_fx->count(u"SELECT ApprovalCharting FROM `Treatment Header` WHERE id = ?", {m_course}), qint64(-1));
        removeAllApprovals(m_fx->db(), m_course);
        QVERIFY(approvalChart(m_fx->db(), m_course).empty());
        QCOMPARE(m_fx->count(u"SELECT ApprovalCharting FROM `Treatment Header` WHERE id = ?", {m_course}), qint64(0));
    }
};

KEST_TEST(ChartResetTest)
#include "ChartResetTest.moc"
