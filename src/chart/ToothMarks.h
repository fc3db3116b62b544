#pragma once

#include <QFlags>
#include <QString>
#include <vector>

// What the chart draws on one tooth. Every chart graphic number stands for a
// picture: a filling on some surfaces, a crown, an extraction, a bridge part,
// a denture, a movement or an annotation. The pictures are decided here, in
// plain data, so that the drawing widget only has to paint them and the
// choices can be checked without a screen.
namespace kest::chart {

// The five faces of a tooth as the occlusal diagram shows them, plus the two
// regions a filling can take without being a whole face.
enum class Surface : unsigned {
    Mesial = 0x01,
    Distal = 0x02,
    Occlusal = 0x04, // the incisal edge on front teeth
    Buccal = 0x08,   // labial on front teeth
    Lingual = 0x10,  // palatal on upper teeth
    Cervical = 0x20,
    IncisalAngle = 0x40,
};
Q_DECLARE_FLAGS(Surfaces, Surface)
Q_DECLARE_OPERATORS_FOR_FLAGS(Surfaces)

enum class MarkKind {
    Filling,            // the surfaces it covers
    TemporaryFilling,
    FissureSealant,
    Caries,
    Inlay,
    Veneer,
    Crown,
    ExistingCrown,
    BridgeRetainer,
    Pontic,
    PostAndCore,
    Implant,
    RootCanal,
    RootFilled,
    Extraction,
    SurgicalExtraction,
    Missing,
    Fracture,
    PeriapicalLesion,
    Unerupted,
    Denture,            // material tells full from partial
    DriftMesial,
    DriftDistal,
    Tilted,
    Rotated,
    Intruded,
    WatchNotes,
    Reason,
    Radiograph,
    FluorideVarnish,
    Appliance,
    Other,              // a graphic without a picture of its own: drawn as its number
};

// The picture of a graphic number.
MarkKind markKindOf(int graphic);

// The surfaces a graphic covers. Inlays and temporary fillings take theirs
// from the surface text stored with the chart row ("Mesial/Occlusal/Distal",
// "Buccal / Labial", ...); a temporary filling without one covers the
// occlusal face.
Surfaces surfacesOf(int graphic, const QString &surfaceInfo = {});
// The surfaces named in a stored surface text.
Surfaces surfacesFromText(const QString &surfaceInfo);

// The surfaces as a chart row keeps them ("Mesial/Occlusal/Distal").
QString surfaceText(Surfaces surfaces);

// Full dentures are drawn apart from partial ones.
bool isFullDenture(int material);

// Planned and completed treatment of the course on show, and completed
// treatment of the claim form's earlier courses.
enum class MarkState { Planned, Completed, History };

struct ToothMark {
    int graphic = 0;
    int material = 0;
    MarkKind kind = MarkKind::Other;
    Surfaces surfaces;
    MarkState state = MarkState::Planned;
};
ToothMark makeMark(int graphic, int material, MarkState state, const QString &surfaceInfo = {});

// Whether a mark takes the tooth away (extraction done, missing, pontic,
// implant without its own root): the tooth is then drawn as a ghost.
bool replacesTooth(const ToothMark &mark);
// Bridge parts are joined to bridge parts on the neighbouring positions.
bool isBridgePart(const ToothMark &mark);
bool hasBridgePart(const std::vector<ToothMark> &marks);

// The order marks are painted in: the tooth's own state first, then what is
// drawn on it, annotations last.
std::vector<ToothMark> paintingOrder(std::vector<ToothMark> marks);

} // namespace kest::chart
