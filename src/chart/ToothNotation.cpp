/*
 * Converts between the chart's three namings of a tooth: designations such as "UR3", two-digit
 * tooth numbers such as "13" or "53", and position labels that may carry an eruption marker. It
 * also works out a patient's age to decide when an item's tooth takes a deciduous number. Quadrant
 * codes and eruption markers sit in two fixed tables whose indices are the Quadrant and
 * EruptionState values, so each conversion is an index lookup or a search of those tables. The
 * label functions first turn the label's tooth into the chart's form, a digit on the adult chart
 * and a letter on the child chart, and only then add or step the marker.
 */
#include "chart/ToothNotation.h"

#include <array>
#include <optional>

namespace kest::chart {

namespace {

// Each code's index is its Quadrant value, so this order must stay UpperRight, UpperLeft,
// LowerLeft, LowerRight.
constexpr std::array<const char *, 4> QuadrantCodes{"UR", "UL", "LL", "LR"};
// Indexed by EruptionState. This is also the order stepPositionLabel walks, from "SU" at the front
// to "SO" at the end.
constexpr std::array<const char *, 6> EruptionMarkers{"SU", "S1", "S2", "S3", "SF", "SO"};

// The quadrant of "UR".."LR" at the start of a text.
std::optional<Quadrant> quadrantOfPrefix(const QString &text)
{
    // The codes are two letters and none is a prefix of another, so at most one matches. For
    // example, "LL8" gives index 2, LowerLeft.
    for (size_t i = 0; i < QuadrantCodes.size(); ++i)
        if (text.startsWith(QLatin1String(QuadrantCodes[i])))
            return Quadrant(i);
    return std::nullopt;
}

// Compares Unicode values, with both ends included.
bool inRange(QChar c, char from, char to) { return c >= QLatin1Char(from) && c <= QLatin1Char(to); }

// The tooth of a label in the chart's form: the adult chart reads deciduous
// letters as their digit, the child chart digits 1 to 5 as their letter.
QChar toothInForm(QChar tooth, bool childForm)
{
    // On the adult chart 'C' becomes '1' + 2 = '3'. On the child chart '4' becomes 'D'. Any other
    // character comes back as it is.
    if (!childForm && inRange(tooth, 'A', 'E'))
        return QChar(u'1' + (tooth.unicode() - u'A'));
    if (childForm && inRange(tooth, '1', '5'))
        return QChar(u'A' + (tooth.unicode() - u'1'));
    return tooth;
}

// On the child chart, labels of positions 7 and 8 are left out of every form and marker change.
// Position 6 is not left out.
bool isPermanentMolarOnChildChart(QChar tooth, bool childForm)
{
    return childForm && (tooth == QLatin1Char('7') || tooth == QLatin1Char('8'));
}

} // namespace

QString quadrantCode(Quadrant quadrant)
{
    // The enum value is used directly as the index into QuadrantCodes.
    return QLatin1String(QuadrantCodes[size_t(quadrant)]);
}

int quadrantNumber(Quadrant quadrant, bool deciduous)
{
    // UpperRight gives 1, or 5 when deciduous. LowerRight gives 4, or 8 when deciduous.
    return int(quadrant) + (deciduous ? 5 : 1);
}

QString quadrantCaption(Quadrant quadrant, bool childChart)
{
    return quadrantCode(quadrant) + QLatin1Char('/') + QString::number(quadrantNumber(quadrant, childChart));
}

QString quadrantNumberOf(const QString &designation)
{
    if (designation.isEmpty())
        return {};
    const QString last = designation.right(1);
    const auto quadrant = quadrantOfPrefix(designation);
    // Always uses permanent numbering and only the last character: "LL4" gives "34". A text
    // without a known prefix gives just its last character.
    return quadrant ? QString::number(quadrantNumber(*quadrant, false)) + last : last;
}

int positionOf(const QString &designation)
{
    // Needs exactly three characters: a quadrant code and then a digit from 1 to 9. "UR0", "UR10"
    // and an untrimmed " UR1" all give 0.
    if (designation.size() != 3 || !quadrantOfPrefix(designation) || !inRange(designation.at(2), '1', '9'))
        return 0;
    return designation.at(2).digitValue();
}

QString toothNumberFromDesignation(const QString &designation, bool child)
{
    const QString trimmed = designation.trimmed();
    const int position = positionOf(trimmed);
    if (position == 0)
        return {};
    // Only positions 1 to 5 become deciduous. With child set, "UL4" gives "64" but "UL7" gives
    // "27".
    const bool deciduous = child && position <= 5;
    return QString::number(quadrantNumber(*quadrantOfPrefix(trimmed), deciduous)) + QString::number(position);
}

QString designationFromToothNumber(const QString &toothNumber)
{
    const QString number = toothNumber.trimmed();
    // Quadrant digit 9 and position 0 are rejected here.
    if (number.size() != 2 || !inRange(number.at(0), '1', '8') || !inRange(number.at(1), '1', '9'))
        return {};
    const int quadrantDigit = number.at(0).digitValue();
    const int position = number.at(1).digitValue();
    const bool deciduous = quadrantDigit >= 5;
    // Deciduous quadrants 5 to 8 only have positions 1 to 5, so "56" gives an empty result.
    if (deciduous && position > 5)
        return {};
    // (digit - 1) % 4 maps both 1 and 5 to UpperRight and both 4 and 8 to LowerRight. For example,
    // "74" gives 6 % 4 = 2, LowerLeft, so the result is "LL4".
    return quadrantCode(Quadrant((quadrantDigit - 1) % 4)) + QString::number(position);
}

QString deciduousLetterFor(const QString &digit)
{
    // Only a single character is converted, so "1S2" comes back unchanged.
    if (digit.size() == 1 && inRange(digit.at(0), '1', '5'))
        return QString(toothInForm(digit.at(0), true));
    return digit;
}

QString permanentDigitFor(const QString &letter)
{
    if (letter.size() == 1 && inRange(letter.at(0), 'A', 'E'))
        return QString(toothInForm(letter.at(0), false));
    return letter;
}

QString effectiveLabel(const QString &storedLabel, int position, bool childChart)
{
    const QString label = storedLabel.trimmed();
    if (!label.isEmpty())
        return label;
    // A text of only whitespace counts as empty. On the child chart, position 3 gives "C" and
    // position 6 gives "6".
    const QString digit = QString::number(position);
    return childChart ? deciduousLetterFor(digit) : digit;
}

QString labelToStore(const QString &label, int position, bool childChart)
{
    // The label is compared without trimming. On the child chart, "C" at position 3 is stored as
    // empty, but "3" is stored as "3".
    return label == effectiveLabel(QString(), position, childChart) ? QString() : label;
}

QString stepPositionLabel(const QString &label, bool childForm)
{
    if (label.isEmpty() || isPermanentMolarOnChildChart(label.at(0), childForm))
        return label;
    // A tooth of the other dentition restarts from its bare form in this one.
    const QChar tooth = toothInForm(label.at(0), childForm);
    // When the tooth changed form, its old marker is dropped. On the adult chart "AS2" becomes
    // "1", which is bare and so goes on to "1SU".
    const QString current = tooth != label.at(0) ? QString(tooth) : label;
    const QString marker = current.size() <= 2 ? current : current.mid(1, 2);
    const bool bare = marker.size() == 1
        && (childForm ? (inRange(marker.at(0), 'A', 'E') || marker == QLatin1String("6"))
                      : inRange(marker.at(0), '1', '8'));
    // A bare tooth is a single character valid for the form: A to E or 6 on the child chart, 1 to
    // 8 on the adult chart.
    if (bare)
        return QString(tooth) + QLatin1String(EruptionMarkers.front());
    for (size_t i = 0; i < EruptionMarkers.size(); ++i) {
        if (marker != QLatin1String(EruptionMarkers[i]))
            continue;
        // For example, "6S3" finds "S3" at index 3 and gives "6SF", while "6SO" is last and gives
        // "6".
        return i + 1 < EruptionMarkers.size() ? QString(tooth) + QLatin1String(EruptionMarkers[i + 1]) : QString(tooth);
    }
    // A two-character label that is not bare, such as "6X", comes back unchanged.
    return label;
}

QString labelWithEruptionState(const QString &label, EruptionState state, bool childForm)
{
    if (label.isEmpty() || isPermanentMolarOnChildChart(label.at(0), childForm))
        return label;
    // Any marker already on the label is replaced. On the child chart, "3S1" with HalfErupted
    // gives "CS2".
    return QString(toothInForm(label.at(0), childForm)) + QLatin1String(EruptionMarkers[size_t(state)]);
}

std::optional<EruptionState> eruptionStateOf(const QString &label)
{
    if (label.size() < 3)
        return std::nullopt;
    // Only the two characters after the tooth are read, so "6S2x" still reports half erupted.
    const QString marker = label.mid(1, 2);
    for (size_t i = 0; i < EruptionMarkers.size(); ++i)
        if (marker == QLatin1String(EruptionMarkers[i]))
            return EruptionState(i);
    return std::nullopt;
}

QString switchDeciduous(const QString &label)
{
    if (label.isEmpty())
        return label;
    const QChar tooth = label.at(0);
    // The marker is dropped: "1S2" gives "A".
    if (inRange(tooth, '1', '5'))
        return QString(toothInForm(tooth, true));
    if (inRange(tooth, 'A', 'E'))
        return QString(toothInForm(tooth, false));
    return label;
}

int ageOn(const QDate &dateOfBirth, const QDate &onDate)
{
    if (!dateOfBirth.isValid() || !onDate.isValid())
        return -1;
    int age = onDate.year() - dateOfBirth.year();
    // A year is taken off until the birthday has been reached. One day before the birthday the age
    // is one lower. Someone born on 29 February counts as not yet a year older on 28 February of a
    // non-leap year.
    if (onDate.month() < dateOfBirth.month()
        || (onDate.month() == dateOfBirth.month() && onDate.day() < dateOfBirth.day()))
        --age;
    return age;
}

bool itemUsesDeciduousNumber(int position, bool childOption, const QDate &dateOfBirth, const QDate &courseDate)
{
    // Positions 6 to 9 never take a deciduous number, whatever the age.
    if (position < 1 || position > 5)
        return false;
    const int age = ageOn(dateOfBirth, courseDate);
    // An unknown age (-1) leaves the decision to the child option alone. Age 17 qualifies and 18
    // does not.
    return childOption || (age >= 0 && age < 18);
}

QString itemToothNumber(const QString &designation, bool childOption, const QDate &dateOfBirth,
                        const QDate &courseDate)
{
    // The position comes from the trimmed designation. toothNumberFromDesignation trims it again
    // itself.
    const bool deciduous = itemUsesDeciduousNumber(positionOf(designation.trimmed()), childOption, dateOfBirth,
                                                   courseDate);
    return toothNumberFromDesignation(designation, deciduous);
}

} // namespace kest::chart
