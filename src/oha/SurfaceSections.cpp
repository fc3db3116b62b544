/*
 * Maps a section of the nine-section grid to the name of the tooth surface it shows, and turns a
 * stored tooth into the chart's designation. surfaceName works from the designation alone: its
 * first letter gives the arch, its second the patient's side, and the chart position decides the
 * anterior names.
 */
#include "oha/SurfaceSections.h"

#include "chart/ToothNotation.h"

namespace kest::oha {

namespace {

constexpr int GridColumns = 3;
constexpr int LastAnteriorPosition = 3;

bool isDesignation(const QString &text)
{
    return !chart::toothNumberFromDesignation(text, false).isEmpty();
}

} // namespace

QString surfaceName(const QString &designation, int section)
{
    // Returns before any character is read, so at(1) below only sees text that isDesignation
    // accepted.
    if (section < 1 || section > SurfaceSections || !isDesignation(designation))
        return {};
    const bool upper = designation.startsWith(u'U');
    const bool patientsRight = designation.at(1) == u'R';
    const bool anterior = chart::positionOf(designation) <= LastAnteriorPosition;
    // Section 4 of "UR6" is row 1, column 0: not an outer or inner row and not the middle column.
    // patientsRight is true, so towardsMidline is false and the name is Distal; for "UL6" the same
    // section is Mesial.
    const int row = (section - 1) / GridColumns;
    const int column = (section - 1) % GridColumns;
    const QString outer = anterior ? QStringLiteral("Labial") : QStringLiteral("Buccal");
    const QString inner = upper ? QStringLiteral("Palatal") : QStringLiteral("Lingual");
    if (row == 0)
        return upper ? outer : inner;
    if (row == GridColumns - 1)
        return upper ? inner : outer;
    if (column == 1)
        return anterior ? QStringLiteral("Incisal") : QStringLiteral("Occlusal");
    // The chart's left side of a tooth faces the midline on the patient's left.
    const bool towardsMidline = (column == 0) != patientsRight;
    return towardsMidline ? QStringLiteral("Mesial") : QStringLiteral("Distal");
}

QString toothDesignation(const QString &stored)
{
    // Trimmed and upper-cased first, so " ur6 " comes back as "UR6". Text that is neither a
    // designation nor a convertible number comes back trimmed, in its original case.
    const QString tooth = stored.trimmed().toUpper();
    if (isDesignation(tooth))
        return tooth;
    const QString designation = chart::designationFromToothNumber(tooth);
    return designation.isEmpty() ? stored.trimmed() : designation;
}

} // namespace kest::oha
