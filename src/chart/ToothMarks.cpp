/*
 * Classifies chart graphic numbers by looking them up in two static tables: one of fillings with
 * their surfaces, and one of the other mark kinds. makeMark combines the kind and the surfaces
 * with the material and the state. The surfaces come from the table or from free surface text. The
 * remaining functions read marks: whether a mark stands in for the tooth, whether it is part of a
 * bridge, and a stable ordering for painting by rank.
 */
#include "chart/ToothMarks.h"

#include "chart/Materials.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace kest::chart {

namespace {

using S = Surface;

// Fillings by the surfaces they cover.
const std::map<int, Surfaces> &fillingSurfaces()
{
    // Built once on first use; markKindOf checks this table before the other one, so a graphic
    // listed here is always a Filling.
    static const std::map<int, Surfaces> table{
        {10, S::Occlusal},
        {11, S::Mesial | S::Occlusal},
        {12, S::Distal | S::Occlusal},
        {13, S::Mesial | S::Occlusal | S::Distal},
        {14, S::Buccal},
        {15, S::Lingual},
        {20, S::Mesial},
        {21, S::Distal},
        {22, S::Lingual},
        {23, S::Buccal | S::Lingual},
        {50, S::Mesial | S::Buccal},
        {51, S::Distal | S::Buccal},
        {52, S::Mesial | S::Lingual},
        {53, S::Distal | S::Lingual},
        {54, S::Occlusal | S::Buccal},
        {55, S::Occlusal | S::Lingual},
        {56, S::Mesial | S::Occlusal | S::Buccal},
        {57, S::Distal | S::Occlusal | S::Buccal},
        {58, S::Mesial | S::Occlusal | S::Lingual},
        {59, S::Distal | S::Occlusal | S::Lingual},
        {60, S::Mesial | S::Occlusal | S::Distal | S::Buccal},
        {61, S::Mesial | S::Occlusal | S::Distal | S::Lingual},
        {62, S::Mesial | S::Occlusal | S::Buccal | S::Lingual},
        {63, S::Cervical},
        {64, S::IncisalAngle},
        {65, S::Mesial | S::Occlusal},
        {66, S::Distal | S::Occlusal},
        {67, S::Mesial | S::Buccal},
        {68, S::Distal | S::Buccal},
        {69, S::Mesial | S::Lingual},
        {70, S::Distal | S::Lingual},
        {71, S::Buccal | S::Lingual},
        {72, S::Mesial | S::Occlusal | S::Distal | S::Buccal | S::Lingual},
    };
    return table;
}

const std::map<int, MarkKind> &otherKinds()
{
    // A graphic in neither table is MarkKind::Other.
    static const std::map<int, MarkKind> table{
        {16, MarkKind::FissureSealant},   {17, MarkKind::RootCanal},     {18, MarkKind::Extraction},
        {19, MarkKind::SurgicalExtraction}, {24, MarkKind::TemporaryFilling}, {25, MarkKind::BridgeRetainer},
        {26, MarkKind::Pontic},           {27, MarkKind::Inlay},         {28, MarkKind::Crown},
        {29, MarkKind::Denture},          {30, MarkKind::Veneer},        {31, MarkKind::PostAndCore},
        {32, MarkKind::Implant},          {33, MarkKind::Fracture},      {34, MarkKind::Missing},
        {35, MarkKind::RootFilled},       {36, MarkKind::ExistingCrown}, {37, MarkKind::PeriapicalLesion},
        {38, MarkKind::DriftMesial},      {39, MarkKind::DriftDistal},   {40, MarkKind::Tilted},
        {41, MarkKind::Rotated},          {42, MarkKind::Intruded},      {43, MarkKind::WatchNotes},
        {44, MarkKind::Unerupted},        {81, MarkKind::Reason},        {83, MarkKind::Radiograph},
        {84, MarkKind::FluorideVarnish},  {85, MarkKind::Appliance},     {86, MarkKind::Caries},
    };
    return table;
}

int paintingRank(MarkKind kind)
{
    // Marks sort by this rank, lower first, in paintingOrder; the value after the switch also
    // covers enum values it does not list.
    switch (kind) {
    case MarkKind::Missing:
    case MarkKind::Extraction:
    case MarkKind::SurgicalExtraction:
    case MarkKind::Pontic:
    case MarkKind::Implant:
    case MarkKind::Unerupted:
        return 0;
    case MarkKind::Denture:
        return 1;
    case MarkKind::Crown:
    case MarkKind::ExistingCrown:
    case MarkKind::BridgeRetainer:
    case MarkKind::Veneer:
        return 2;
    case MarkKind::Filling:
    case MarkKind::TemporaryFilling:
    case MarkKind::FissureSealant:
    case MarkKind::Caries:
    case MarkKind::Inlay:
        return 3;
    case MarkKind::RootCanal:
    case MarkKind::RootFilled:
    case MarkKind::PostAndCore:
    case MarkKind::PeriapicalLesion:
    case MarkKind::Fracture:
        return 4;
    case MarkKind::DriftMesial:
    case MarkKind::DriftDistal:
    case MarkKind::Tilted:
    case MarkKind::Rotated:
    case MarkKind::Intruded:
        return 5;
    case MarkKind::WatchNotes:
    case MarkKind::Reason:
    case MarkKind::Radiograph:
    case MarkKind::FluorideVarnish:
    case MarkKind::Appliance:
    case MarkKind::Other:
        return 6;
    }
    return 6;
}

} // namespace

MarkKind markKindOf(int graphic)
{
    if (fillingSurfaces().count(graphic))
        return MarkKind::Filling;
    const auto found = otherKinds().find(graphic);
    return found == otherKinds().end() ? MarkKind::Other : found->second;
}

Surfaces surfacesFromText(const QString &surfaceInfo)
{
    Surfaces surfaces;
    // Matching is by case-insensitive substring: "Labial/Incisal" gives Buccal and Occlusal. No
    // word here yields Cervical or IncisalAngle.
    const auto has = [&](const char *word) { return surfaceInfo.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (has("mesial"))
        surfaces |= S::Mesial;
    if (has("distal"))
        surfaces |= S::Distal;
    if (has("occlusal") || has("incisal"))
        surfaces |= S::Occlusal;
    if (has("buccal") || has("labial"))
        surfaces |= S::Buccal;
    if (has("palatal") || has("lingual"))
        surfaces |= S::Lingual;
    return surfaces;
}

Surfaces surfacesOf(int graphic, const QString &surfaceInfo)
{
    // For fillings the table wins and surfaceInfo is ignored.
    const auto filling = fillingSurfaces().find(graphic);
    if (filling != fillingSurfaces().end())
        return filling->second;
    switch (markKindOf(graphic)) {
    case MarkKind::Inlay:
        return surfacesFromText(surfaceInfo);
    case MarkKind::TemporaryFilling: {
        const Surfaces stored = surfacesFromText(surfaceInfo);
        // A temporary filling whose text names no surface is shown as occlusal.
        return stored ? stored : Surfaces(S::Occlusal);
    }
    case MarkKind::FissureSealant:
    case MarkKind::Caries:
        return S::Occlusal;
    case MarkKind::Veneer:
        return S::Buccal;
    default:
        return {};
    }
}

QString surfaceText(Surfaces surfaces)
{
    // Names come out in this fixed order, whatever the order of the flags: Distal, Mesial and
    // Occlusal give "Mesial/Occlusal/Distal"; no surfaces give an empty string.
    static const std::pair<Surface, const char *> names[] = {
        {S::Mesial, "Mesial"}, {S::Occlusal, "Occlusal"}, {S::Distal, "Distal"}, {S::Buccal, "Buccal"},
        {S::Lingual, "Lingual"}, {S::Cervical, "Cervical"}, {S::IncisalAngle, "Incisal angle"}};
    QStringList parts;
    for (const auto &[surface, name] : names)
        if (surfaces.testFlag(surface))
            parts << QLatin1String(name);
    return parts.join(QLatin1Char('/'));
}

bool isFullDenture(int material)
{
    // Denture materials are the denture picker's option numbers, and only these three count as
    // full.
    return material == material::FullResinDenture || material == material::FullChromeDenture
        || material == material::FullMetalDenture;
}

ToothMark makeMark(int graphic, int material, MarkState state, const QString &surfaceInfo)
{
    return {graphic, material, markKindOf(graphic), surfacesOf(graphic, surfaceInfo), state};
}

bool replacesTooth(const ToothMark &mark)
{
    // A planned extraction still has its tooth; an extraction in any other state replaces it, as
    // does a full denture but not a partial one.
    switch (mark.kind) {
    case MarkKind::Missing:
    case MarkKind::Pontic:
    case MarkKind::Implant:
        return true;
    case MarkKind::Extraction:
    case MarkKind::SurgicalExtraction:
        return mark.state != MarkState::Planned;
    case MarkKind::Denture:
        return isFullDenture(mark.material);
    default:
        return false;
    }
}

bool isBridgePart(const ToothMark &mark)
{
    return mark.kind == MarkKind::BridgeRetainer || mark.kind == MarkKind::Pontic;
}

bool hasBridgePart(const std::vector<ToothMark> &marks)
{
    return std::any_of(marks.begin(), marks.end(), isBridgePart);
}

std::vector<ToothMark> paintingOrder(std::vector<ToothMark> marks)
{
    // The stable sort keeps the incoming order among marks of equal rank.
    std::stable_sort(marks.begin(), marks.end(), [](const ToothMark &a, const ToothMark &b) {
        return paintingRank(a.kind) < paintingRank(b.kind);
    });
    return marks;
}

} // namespace kest::chart
