/*
 * Table-driven checks of two fee-scale helpers. feeYearFor gives the fee year a date falls in,
 * given the month the fee year turns. ScaleCode parses a scale code string into a form, a rule and
 * an optional NHS band.
 */
#include "chart/FeeScales.h"
#include "chart/ScaleCode.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest::chart;

class ScaleCodeTest : public QObject {
    Q_OBJECT

private slots:
    // The fee year takes the calendar year from the first day of the fee month onward and the
    // previous year before it. A two-digit year is widened to four digits first.
    void feeYearTurnsInTheFeeMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("feeMonth");
        QTest::addColumn<int>("year");
        QTest::newRow("day before the fee month") << QDate(2011, 3, 31) << 4 << 2010;
        QTest::newRow("first day of the fee month") << QDate(2011, 4, 1) << 4 << 2011;
        QTest::newRow("end of the calendar year") << QDate(2011, 12, 31) << 4 << 2011;
        QTest::newRow("fee month January") << QDate(2012, 1, 1) << 1 << 2012;
        QTest::newRow("two-digit year") << QDate(11, 3, 31) << 4 << 2010;
    }

    void feeYearTurnsInTheFeeMonth()
    {
        QFETCH(QDate, date);
        QFETCH(int, feeMonth);
        QFETCH(int, year);
        QCOMPARE(feeYearFor(date, feeMonth), year);
    }

    // The rule column holds the Rule value numbered zero unless a rule is named. A band of -1
    // means nhsBand is empty. The letter O reads as band 3, and digits after the band, as in the
    // band row, do not change it.
    void scaleCodeForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("band");
        // CB with both a lower and an upper count is a count band; with only a lower count it is
        // an open band, which has no NHS band.
        QTest::newRow("count band") << "CB>00<04" << int(ScaleCode::Form::CountBand) << 0 << 0;
        QTest::newRow("open band") << "CB>03" << int(ScaleCode::Form::OpenBand) << 0 << -1;
        QTest::newRow("NHS band 2") << "NHS+B+2" << int(ScaleCode::Form::Plain) << 0 << 2;
        QTest::newRow("O is band 3") << "NHS+B+O" << int(ScaleCode::Form::Plain) << 0 << 3;
        QTest::newRow("band row") << "NHS+B+1+9150" << int(ScaleCode::Form::Plain) << 0 << 1;
        QTest::newRow("additional") << "Additional" << int(ScaleCode::Form::Additional) << 0 << -1;
        QTest::newRow("dpb") << "dpb" << int(ScaleCode::Form::NotCounted) << 0 << -1;
        QTest::newRow("zero") << "0" << int(ScaleCode::Form::NotCounted) << 0 << -1;
        QTest::newRow("linked tooth") << "LK-58-B2" << int(ScaleCode::Form::LinkedTooth) << 0 << -1;
        // LK- followed by a tooth code is a linked tooth; LK- with only a number is a recall rule.
        QTest::newRow("recall rule") << "LK-01" << int(ScaleCode::Form::RecallRule) << 0 << -1;
        QTest::newRow("numbered rule") << "2+x" << int(ScaleCode::Form::Plain) << int(ScaleCode::Rule::Numbered) << -1;
        QTest::newRow("count rule") << "<05" << int(ScaleCode::Form::Plain) << int(ScaleCode::Rule::ByCount) << -1;
        QTest::newRow("d rule") << "x+d1" << int(ScaleCode::Form::Plain) << int(ScaleCode::Rule::LowerCategories)
                                << -1;
    }

    void scaleCodeForms()
    {
        QFETCH(QString, text);
        QFETCH(int, form);
        QFETCH(int, rule);
        QFETCH(int, band);
        const ScaleCode code(text);
        QCOMPARE(int(code.form()), form);
        QCOMPARE(int(code.rule()), rule);
        // value_or(-1) lets an empty band compare equal to -1 from the table.
        QCOMPARE(code.nhsBand().value_or(-1), band);
    }
};

KEST_TEST(ScaleCodeTest)
#include "ScaleCodeTest.moc"
