#pragma once

#include <QString>
#include <optional>

// A fee-scale row's `ScaleCode`: the pricing rule of the row, read by
// character position (1-based below, as the rule is written):
//
//   count band    "CB>00<04"  characters 4-5 lower bound L, 7-8 upper bound U;
//                             applies to a count n when L < n < U
//   open band     "CB>03"     shorter than 7 characters: character 3 is ">" or
//                             "<" and 4-5 a number V; applies when n > V or n < V
//   NHS band      "NHS+B+2"   on NHS rows character 7 is the code's band
//                             ("O" counts as band 3); band rows end in "9150"
//   linked tooth  "LK-58-B2"  characters 4-5 the tooth group ("14" front,
//                             "58" back), from 7 the variant ("A", "B1".."B4");
//                             "LK-01" marks a code not to repeat within recall
//   rule list     "2+..."     split at "+" into up to six fields: starting with
//                             "<" or ">" prices by the count bands, with a
//                             number 1-8 from the code's rows of categories E-J
//                             that begin with that number, a field starting
//                             "d" from the code's rows of categories e-j
//   "additional"              an extra charge beside a code's normal row
//   "dpb", "0"                takes no part in count pricing
namespace kest::chart {

class ScaleCode {
public:
    enum class Form { Plain, Additional, NotCounted, CountBand, OpenBand, LinkedTooth, RecallRule };
    enum class Rule { None, ByCount, Numbered, LowerCategories };

    explicit ScaleCode(const QString &text);

    const QString &text() const { return m_text; }
    Form form() const { return m_form; }

    // Whether a count band or open band row prices a count of n.
    bool appliesToCount(int n) const;

    // The band of an NHS row: the digit at character 7, "O" as band 3.
    std::optional<int> nhsBand() const;
    bool isBandRow() const { return m_text.endsWith(QLatin1String("9150")); }

    // Linked-tooth rows: "14" or "58", and "A", "B1".."B4".
    QString linkedGroup() const;
    QString linkedVariant() const;

    // The rule list form, and for Numbered its number (1 to 8).
    Rule rule() const { return m_rule; }
    int ruleNumber() const { return m_ruleNumber; }

private:
    QString m_text;
    Form m_form = Form::Plain;
    Rule m_rule = Rule::None;
    int m_ruleNumber = 0;
    int m_lower = 0;
    int m_upper = 0;
    QChar m_openSign;
};

// The tooth group of a chart position: "14" for 1 to 4, "58" for 5 to 8.
QString linkedToothGroupOfPosition(int position);

} // namespace kest::chart
