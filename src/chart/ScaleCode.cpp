/*
 * Classifies a trimmed scale code once, in the constructor, into a Form, keeping the band bounds
 * and the open sign it reads. Plain non-empty text also gets a Rule, with its number for Numbered
 * rules. The query methods read these fields, or the text itself for the NHS band and linked tooth
 * parts.
 */
#include "chart/ScaleCode.h"

#include <QStringList>

namespace kest::chart {

namespace {

// Two digits at a 0-based offset, or -1.
int twoDigitsAt(const QString &text, int offset)
{
    // Both characters must be digits: "CB>00<04" gives 0 at offset 3 and 4 at offset 6.
    if (text.size() < offset + 2 || !text.at(offset).isDigit() || !text.at(offset + 1).isDigit())
        return -1;
    return text.mid(offset, 2).toInt();
}

} // namespace

ScaleCode::ScaleCode(const QString &text) : m_text(text.trimmed())
{
    const QString lower = m_text.toLower();
    if (lower == QLatin1String("additional")) {
        m_form = Form::Additional;
    } else if (lower == QLatin1String("dpb") || lower == QLatin1String("0")) {
        m_form = Form::NotCounted;
    } else if (lower.startsWith(QLatin1String("lk"))) {
        // Only "lk-01" exactly is the recall rule; any other text starting "lk" is a linked tooth.
        m_form = lower == QLatin1String("lk-01") ? Form::RecallRule : Form::LinkedTooth;
    } else if (m_text.size() < 7) {
        // "CB>03" becomes an open band with a bound of 3; short text without a sign and digits
        // stays Plain.
        m_lower = twoDigitsAt(m_text, 3);
        if (m_text.size() >= 3 && (m_text.at(2) == QLatin1Char('>') || m_text.at(2) == QLatin1Char('<'))
            && m_lower >= 0) {
            m_form = Form::OpenBand;
            m_openSign = m_text.at(2);
        }
    } else {
        m_lower = twoDigitsAt(m_text, 3);
        // Text of 7 or more characters is a count band only when both bounds are two digits, so
        // "NHS+B+2" stays Plain.
        m_upper = twoDigitsAt(m_text, 6);
        if (m_lower >= 0 && m_upper >= 0)
            m_form = Form::CountBand;
    }
    // Rules are read only from Plain, non-empty text.
    if (m_form != Form::Plain || m_text.isEmpty())
        return;
    const QStringList fields = m_text.split(QLatin1Char('+')).mid(0, 6);
    const QChar first = m_text.at(0);
    if (first == QLatin1Char('<') || first == QLatin1Char('>')) {
        m_rule = Rule::ByCount;
    } else if (first >= QLatin1Char('1') && first <= QLatin1Char('8')) {
        m_rule = Rule::Numbered;
        m_ruleNumber = first.digitValue();
    } else {
        // Only a lowercase 'd' at the start of one of the first six fields sets LowerCategories.
        for (const QString &field : fields)
            if (field.startsWith(QLatin1Char('d')))
                m_rule = Rule::LowerCategories;
    }
}

bool ScaleCode::appliesToCount(int n) const
{
    switch (m_form) {
    case Form::CountBand:
        // Both bounds are exclusive: "CB>00<04" prices counts 1, 2 and 3.
        return m_lower < n && n < m_upper;
    case Form::OpenBand:
        return m_openSign == QLatin1Char('>') ? n > m_lower : n < m_lower;
    default:
        return false;
    }
}

std::optional<int> ScaleCode::nhsBand() const
{
    if (m_text.size() < 7)
        return std::nullopt;
    // Character 7: "NHS+B+2" gives 2 and an 'O' there gives 3; any other letter gives no band.
    const QChar band = m_text.at(6);
    if (band == QLatin1Char('O'))
        return 3;
    if (band.isDigit())
        return band.digitValue();
    return std::nullopt;
}

QString ScaleCode::linkedGroup() const
{
    // "LK-58-B2" gives group "58" and variant "B2".
    return m_form == Form::LinkedTooth ? m_text.mid(3, 2) : QString();
}

QString ScaleCode::linkedVariant() const
{
    return m_form == Form::LinkedTooth ? m_text.mid(6) : QString();
}

QString linkedToothGroupOfPosition(int position)
{
    // Any position of 4 or less, 0 and negatives included, falls in "14".
    return position <= 4 ? QStringLiteral("14") : QStringLiteral("58");
}

} // namespace kest::chart
