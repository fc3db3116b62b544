/*
 * Draws one tooth into two rectangles: a side view of crown and root, and a five-surface occlusal
 * diagram, then overlays each charted mark. paintTooth sets antialiasing and a clip, then runs a
 * local Painter, which builds three transforms from the frame: m_side maps tooth space into the
 * side rectangle, m_toothSpace adds the eruption shift on top of it, and m_occlusal maps the
 * diagram's unit square. paint draws the natural tooth, the occlusal outline, each mark in
 * paintingOrder and then the text badges, so badges sit on top. paintGraphicIcon reuses this path
 * to draw a sample lower tooth carrying a single planned mark.
 */
#include "chart/ui/ToothPainter.h"

#include "chart/Materials.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace kest::chart {

namespace {

// Tooth space: x from -0.5 (distal) to 0.5 (mesial) across the column, y from
// 0 at the root end to 1 at the biting edge. The gum meets the tooth at y 0.52.
constexpr double Neck = 0.52;
// One height for every bridge bar, so that neighbouring bars meet.
constexpr double BridgeLevel = 0.76;

// When any mark replaces the tooth, the natural tooth and its diagram are drawn in the ghost line,
// dashed and unfilled.
const QColor ToothFill(255, 252, 242);
const QColor ToothLine(120, 120, 120);
const QColor GhostLine(190, 190, 190);

// All fields are in tooth space; the half-widths are measured from the column centre at x 0.
struct Shape {
    double crownHalf;   // widest half-width of the crown
    double neckHalf;
    double tip;         // y of the biting edge
    double apex;        // y of the root end
    int roots;
    bool pointed;       // canine
    int cusps;          // 0: a flat incisal edge
};

// Position 3 gets the pointed shape, 1 and 2 a flat edge, 4 and 5 two cusps, and every other
// value, out-of-range ones included, the wide two-rooted, three-cusp shape.
Shape shapeOf(int position, bool deciduous)
{
    Shape s{};
    switch (position) {
    case 1:
    case 2:
        s = {0.24, 0.15, 0.97, 0.10, 1, false, 0};
        break;
    case 3:
        s = {0.27, 0.16, 0.98, 0.03, 1, true, 0};
        break;
    case 4:
    case 5:
        s = {0.31, 0.19, 0.96, 0.08, 1, false, 2};
        break;
    default:
        s = {0.41, 0.30, 0.95, 0.10, 2, false, 3};
        break;
    }
    // Deciduous teeth are 16% narrower and shorter whatever the position: a molar's crownHalf 0.41
    // becomes 0.3444, its tip 0.90 and apex 0.24.
    if (deciduous) {
        s.crownHalf *= 0.84;
        s.neckHalf *= 0.84;
        s.tip = 0.90;
        s.apex = 0.24;
    }
    return s;
}

// The shift moves the whole tooth towards the root end: unerupted sinks it by 0.44, so a molar's
// biting edge at 0.95 lands at 0.51, just under the gum at 0.52; over-erupted lifts it 0.05 past
// its place.
double eruptionShift(const std::optional<EruptionState> &state)
{
    if (!state)
        return 0;
    switch (*state) {
    case EruptionState::Unerupted: return 0.44;
    case EruptionState::QuarterErupted: return 0.33;
    case EruptionState::HalfErupted: return 0.22;
    case EruptionState::ThreeQuartersErupted: return 0.11;
    case EruptionState::FullyErupted: return 0;
    case EruptionState::OverErupted: return -0.05;
    }
    // Reached only for a state outside the listed values.
    return 0;
}

// The outline starts at the distal neck, curves up the distal side, runs along the biting edge as
// a point, a flat edge or cusps, and comes down the mesial side; closing the path joins the two
// neck points.
QPainterPath crownPath(const Shape &s)
{
    QPainterPath path;
    const double w = s.crownHalf;
    path.moveTo(-s.neckHalf, Neck);
    path.cubicTo(-w * 1.02, Neck + 0.08, -w * 1.02, s.tip - 0.16, -w * 0.92, s.tip - 0.05);
    if (s.pointed) {
        path.quadTo(-w * 0.45, s.tip - 0.02, 0, s.tip + 0.02);
        path.quadTo(w * 0.45, s.tip - 0.02, w * 0.92, s.tip - 0.05);
    } else if (s.cusps == 0) {
        path.quadTo(0, s.tip + 0.01, w * 0.92, s.tip - 0.05);
    } else {
        // Cusps: gentle bumps along the biting edge.
        const double step = 2 * w * 0.92 / s.cusps;
        double x = -w * 0.92;
        for (int i = 0; i < s.cusps; ++i) {
            // For a molar, w 0.41 and three cusps give a step of about 0.2515 across
            // -0.3772..0.3772; each bump's control point rises 0.04 above the tip and ends 0.04
            // below it, except the last, which ends 0.01 below.
            path.quadTo(x + step / 2, s.tip + 0.04, x + step, s.tip - 0.04 * (i + 1 < s.cusps ? 1.0 : 0.25));
            x += step;
        }
    }
    path.cubicTo(w * 1.02, s.tip - 0.16, w * 1.02, Neck + 0.08, s.neckHalf, Neck);
    path.closeSubpath();
    return path;
}

// The root starts 0.01 above the neck so it tucks under the crown's neck line; one root tapers to
// a single apex at x 0, two roots split at a furcation 0.14 below the neck (y 0.38) with apexes at
// ±0.62 of the neck half-width.
QPainterPath rootPath(const Shape &s)
{
    QPainterPath path;
    const double n = s.neckHalf;
    path.moveTo(-n, Neck + 0.01);
    if (s.roots == 1) {
        path.cubicTo(-n * 0.95, Neck - 0.2, -n * 0.35, s.apex + 0.06, 0, s.apex);
        path.cubicTo(n * 0.35, s.apex + 0.06, n * 0.95, Neck - 0.2, n, Neck + 0.01);
    } else {
        const double furcation = Neck - 0.14;
        path.cubicTo(-n * 1.05, Neck - 0.2, -n * 0.9, s.apex + 0.1, -n * 0.62, s.apex);
        path.cubicTo(-n * 0.4, s.apex + 0.08, -n * 0.2, furcation - 0.1, 0, furcation);
        path.cubicTo(n * 0.2, furcation - 0.1, n * 0.4, s.apex + 0.08, n * 0.62, s.apex);
        path.cubicTo(n * 0.9, s.apex + 0.1, n * 1.05, Neck - 0.2, n, Neck + 0.01);
    }
    path.closeSubpath();
    return path;
}

// Root fillings and lesions sit at these x values: the centre for one root, ±0.55 of the neck
// half-width for two, such as ±0.165 for a permanent molar.
std::vector<double> rootCentres(const Shape &s)
{
    if (s.roots == 1)
        return {0.0};
    return {-s.neckHalf * 0.55, s.neckHalf * 0.55};
}

// A cosmetic pen keeps its pixel width under the tooth-space scaling, where a width of 1 would
// otherwise span the whole column.
QPen cosmetic(const QColor &colour, double width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    return pen;
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Positions up to 3, and any value below 1, count as anterior.
bool isAnterior(int position)
{
    return position <= 3;
}

// The occlusal diagram: u from -0.5 (distal) to 0.5 (mesial), v from -0.5
// (lingual) to 0.5 (buccal).
struct Occlusal {
    double innerU;
    double innerV;
};

// Anterior teeth get a wide, shallow central box (half-sizes 0.24 by 0.07), the others a square
// one of 0.19.
Occlusal occlusalOf(int position)
{
    return isAnterior(position) ? Occlusal{0.24, 0.07} : Occlusal{0.19, 0.19};
}

// Each side surface joins one edge of the outer unit square to the matching edge of the inner box,
// so the four sides and the centre tile the square; Cervical is a thin strip at the buccal edge (v
// 0.38 to 0.5), and IncisalAngle covers the mesial half.
QPolygonF surfacePolygon(Surface surface, const Occlusal &o)
{
    const double iu = o.innerU, iv = o.innerV;
    switch (surface) {
    case Surface::Occlusal:
        return QPolygonF({{-iu, -iv}, {iu, -iv}, {iu, iv}, {-iu, iv}});
    case Surface::Buccal:
        return QPolygonF({{-0.5, 0.5}, {0.5, 0.5}, {iu, iv}, {-iu, iv}});
    case Surface::Lingual:
        return QPolygonF({{-0.5, -0.5}, {0.5, -0.5}, {iu, -iv}, {-iu, -iv}});
    case Surface::Mesial:
        return QPolygonF({{0.5, 0.5}, {0.5, -0.5}, {iu, -iv}, {iu, iv}});
    case Surface::Distal:
        return QPolygonF({{-0.5, 0.5}, {-0.5, -0.5}, {-iu, -iv}, {-iu, iv}});
    case Surface::Cervical:
        return QPolygonF({{-0.42, 0.5}, {0.42, 0.5}, {0.36, 0.38}, {-0.36, 0.38}});
    case Surface::IncisalAngle:
        return QPolygonF({{0.0, iv}, {0.5, 0.5}, {0.5, -0.5}, {0.0, -iv}});
    }
    // Only for a surface outside the switch; the empty polygon draws nothing.
    return {};
}

// The order fillSurfaces paints in, so Cervical and IncisalAngle land over the surfaces beneath
// them.
constexpr Surface AllSurfaces[] = {Surface::Occlusal, Surface::Buccal,   Surface::Lingual,     Surface::Mesial,
                                   Surface::Distal,   Surface::Cervical, Surface::IncisalAngle};

class Painter {
public:
    Painter(QPainter &p, const ToothFrame &frame, const ToothDrawing &tooth)
        : m_p(p), m_frame(frame), m_tooth(tooth), m_shape(shapeOf(tooth.position, tooth.deciduous))
    {
        // Mirroring keeps +0.5 on the mesial side whichever way the column faces.
        const double mirror = frame.mesialToRight ? 1.0 : -1.0;
        const QRectF &side = frame.side;
        // Upper teeth map y 0 to the top of the side rectangle with y growing downwards, so crowns
        // hang down; lower teeth start at the bottom with y flipped, so crowns point up. For an
        // upper side 40 wide with top 100 and height 80, the mesial neck (0.5, 0.52) lands 20
        // right of centre at y 141.6.
        m_side = QTransform(mirror * side.width(), 0, 0, frame.upper ? side.height() : -side.height(),
                            side.center().x(), frame.upper ? side.top() : side.bottom());
        // The eruption shift is applied in tooth units before m_side, so it scales with the
        // column.
        m_toothSpace = QTransform::fromTranslate(0, -eruptionShift(tooth.eruption)) * m_side;
        // The diagram uses a square of the shorter side (86%, or 74% deciduous) so the surfaces
        // keep their proportions; buccal faces up for upper teeth and down for lower ones.
        const double size = std::min(frame.occlusal.width(), frame.occlusal.height()) * (tooth.deciduous ? 0.74 : 0.86);
        m_occlusal = QTransform(mirror * size, 0, 0, frame.upper ? -size : size, frame.occlusal.center().x(),
                                frame.occlusal.center().y());
        m_ghost = std::any_of(tooth.marks.begin(), tooth.marks.end(), replacesTooth);
    }

    void paint()
    {
        paintNaturalTooth();
        paintOcclusalDiagram();
        // The same reordered list goes to paintBadges, so badge placement follows paintingOrder
        // too.
        const std::vector<ToothMark> marks = paintingOrder(m_tooth.marks);
        for (const ToothMark &mark : marks)
            paintMark(mark);
        paintBadges(marks);
    }

private:
    void paintNaturalTooth()
    {
        m_p.save();
        m_p.setTransform(m_toothSpace, true);
        // The outline is dashed for either an Unerupted state or an Unerupted mark; ghost styling
        // takes precedence over both.
        const bool unerupted = m_tooth.eruption == EruptionState::Unerupted
            || std::any_of(m_tooth.marks.begin(), m_tooth.marks.end(),
                           [](const ToothMark &m) { return m.kind == MarkKind::Unerupted; });
        if (m_ghost) {
            m_p.setBrush(Qt::NoBrush);
            m_p.setPen(cosmetic(GhostLine, 1, Qt::DashLine));
        } else {
            m_p.setBrush(ToothFill);
            m_p.setPen(cosmetic(ToothLine, 1.1, unerupted ? Qt::DashLine : Qt::SolidLine));
        }
        m_p.drawPath(rootPath(m_shape));
        m_p.drawPath(crownPath(m_shape));
        m_p.restore();
    }

    void paintOcclusalDiagram()
    {
        m_p.save();
        m_p.setTransform(m_occlusal, true);
        m_p.setBrush(m_ghost ? QBrush(Qt::NoBrush) : QBrush(ToothFill));
        m_p.setPen(cosmetic(m_ghost ? GhostLine : ToothLine, 1, m_ghost ? Qt::DashLine : Qt::SolidLine));
        // Only the five main surfaces are outlined; Cervical and IncisalAngle appear only when a
        // mark fills them.
        for (Surface s : {Surface::Occlusal, Surface::Buccal, Surface::Lingual, Surface::Mesial, Surface::Distal})
            m_p.drawPolygon(surfacePolygon(s, occlusalOf(m_tooth.position)));
        m_p.restore();
    }

    void paintMark(const ToothMark &mark)
    {
        const QColor c = markColour(mark.state);
        switch (mark.kind) {
        case MarkKind::Filling:
        case MarkKind::Inlay:
        case MarkKind::TemporaryFilling:
            fillSurfaces(mark, c);
            return;
        case MarkKind::FissureSealant:
            sealant(c);
            return;
        case MarkKind::Caries:
            caries(c);
            return;
        case MarkKind::Veneer:
            veneer(c);
            fillSurfaces(mark, c);
            return;
        case MarkKind::Crown:
        case MarkKind::ExistingCrown:
            // A temporary crown material dashes the outline in both views.
            crown(c, mark.material == material::TemporaryCrown ? Qt::DashLine : Qt::SolidLine);
            return;
        case MarkKind::BridgeRetainer:
            crown(c, Qt::SolidLine);
            bridgeBar(c);
            return;
        case MarkKind::Pontic:
            crown(c, Qt::SolidLine);
            bridgeBar(c);
            return;
        case MarkKind::PostAndCore:
            postAndCore(c);
            return;
        case MarkKind::Implant:
            implant(c);
            return;
        case MarkKind::RootCanal:
        case MarkKind::RootFilled:
            rootFilling(c);
            return;
        case MarkKind::Extraction:
            cross(c, false);
            return;
        case MarkKind::SurgicalExtraction:
            cross(c, true);
            return;
        case MarkKind::Missing:
            missing(c);
            return;
        case MarkKind::Fracture:
            fracture(c);
            return;
        case MarkKind::PeriapicalLesion:
            lesion(c);
            return;
        case MarkKind::Unerupted:
            unerupted(c);
            return;
        case MarkKind::Denture:
            denture(c, isFullDenture(mark.material));
            return;
        case MarkKind::DriftMesial:
            arrow(c, QPointF(-0.34, 0.3), QPointF(0.38, 0.3));
            return;
        case MarkKind::DriftDistal:
            arrow(c, QPointF(0.34, 0.3), QPointF(-0.38, 0.3));
            return;
        case MarkKind::Tilted:
            arrow(c, QPointF(-0.3, 0.12), QPointF(0.34, 0.46));
            return;
        case MarkKind::Rotated:
            rotation(c);
            return;
        case MarkKind::Intruded:
            arrow(c, QPointF(0.36, 0.5), QPointF(0.36, 0.1));
            return;
        case MarkKind::WatchNotes:
        case MarkKind::Reason:
        case MarkKind::Radiograph:
        case MarkKind::FluorideVarnish:
        case MarkKind::Appliance:
        case MarkKind::Other:
            // These kinds draw nothing here; badgeText gives each a label for paintBadges.
            return; // badges, painted last
        }
    }

    // Passing false uses m_side, keeping gum-level marks such as bridge bars, crosses and denture
    // bases fixed while the tooth itself is shown shifted.
    void inToothSpace(const std::function<void()> &draw, bool followEruption = true)
    {
        m_p.save();
        m_p.setTransform(followEruption ? m_toothSpace : m_side, true);
        draw();
        m_p.restore();
    }

    void inOcclusalSpace(const std::function<void()> &draw)
    {
        m_p.save();
        m_p.setTransform(m_occlusal, true);
        draw();
        m_p.restore();
    }

    void fillSurfaces(const ToothMark &mark, const QColor &c)
    {
        QBrush brush(c);
        QPen pen = cosmetic(c.darker(140), 1);
        // Kind decides first (temporary, then inlay), then material; one pen serves every surface,
        // while each brush is set per surface.
        if (mark.kind == MarkKind::TemporaryFilling) {
            brush = QBrush(withAlpha(c, 70));
            pen = cosmetic(c, 1.6, Qt::DotLine);
        } else if (mark.kind == MarkKind::Inlay) {
            pen = cosmetic(c.darker(170), 2.2);
        } else if (mark.material == material::Composite) {
            brush = QBrush(withAlpha(c, 110));  // composite: a lighter fill
        } else if (mark.material == material::GlassIonomer) {
            brush = QBrush(withAlpha(c, 60));   // glass ionomer: lighter still, dotted
        }
        const Occlusal o = occlusalOf(m_tooth.position);
        inOcclusalSpace([&] {
            m_p.setPen(pen);
            for (Surface s : AllSurfaces)
                if (mark.surfaces.testFlag(s)) {
                    m_p.setBrush(brush);
                    m_p.drawPolygon(surfacePolygon(s, o));
                    // A glass ionomer filling gets a second pass with a dotted pattern over its
                    // light fill.
                    if (mark.material == material::GlassIonomer && mark.kind == MarkKind::Filling) {
                        m_p.setBrush(QBrush(c, Qt::Dense5Pattern));
                        m_p.drawPolygon(surfacePolygon(s, o));
                    }
                }
        });
        if (mark.kind == MarkKind::TemporaryFilling)
            letterInOcclusal(QStringLiteral("T"), c);
    }

    void letterInOcclusal(const QString &letter, const QColor &c)
    {
        // The central 0.4 square in screen units: with a 30 pixel occlusal size the area is 12
        // high and the font max(8, int(10.8)) = 10 pixels.
        const QRectF area = m_occlusal.mapRect(QRectF(-0.2, -0.2, 0.4, 0.4));
        QFont font = m_p.font();
        font.setPixelSize(std::max(8, int(area.height() * 0.9)));
        font.setBold(true);
        m_p.save();
        m_p.setFont(font);
        m_p.setPen(c.darker(150));
        m_p.drawText(area, Qt::AlignCenter, letter);
        m_p.restore();
    }

    void sealant(const QColor &c)
    {
        inOcclusalSpace([&] {
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(QBrush(withAlpha(c, 45)));
            m_p.drawPolygon(surfacePolygon(Surface::Occlusal, occlusalOf(m_tooth.position)));
            m_p.setPen(cosmetic(c, 2.2));
            m_p.setBrush(Qt::NoBrush);
            QPolygonF zigzag;
            // Seven points from u -0.3 to 0.3, alternating v between -0.1 and 0.1.
            for (int i = 0; i <= 6; ++i)
                zigzag << QPointF(-0.3 + i * 0.1, (i % 2) ? 0.1 : -0.1);
            m_p.drawPolyline(zigzag);
        });
    }

    void caries(const QColor &c)
    {
        inOcclusalSpace([&] {
            m_p.setPen(cosmetic(c.darker(130), 1.4));
            m_p.setBrush(QBrush(withAlpha(c, 150)));
            m_p.drawEllipse(QPointF(0.05, 0.02), 0.17, 0.14);
        });
        // Caries is drawn in both views; on the side it sits 0.13 below the biting edge.
        inToothSpace([&] {
            m_p.setPen(cosmetic(c.darker(130), 1.2));
            m_p.setBrush(QBrush(withAlpha(c, 150)));
            m_p.drawEllipse(QPointF(0.05, m_shape.tip - 0.13), 0.1, 0.06);
        });
    }

    void veneer(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c.darker(130), 1.4));
            m_p.setBrush(QBrush(withAlpha(c, 140)));
            QPainterPath face = crownPath(m_shape);
            QPainterPath band;
            // The band starts 0.1 above the neck and runs past the tip, so the veneer covers the
            // crown from y 0.62 up; fillSurfaces then adds any listed surfaces.
            band.addRect(QRectF(-0.5, Neck + 0.1, 1.0, 1.0));
            m_p.drawPath(face.intersected(band));
        });
    }

    void crown(const QColor &c, Qt::PenStyle style)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c.darker(120), 2.4, style));
            m_p.setBrush(QBrush(withAlpha(c, 120)));
            m_p.drawPath(crownPath(m_shape));
        });
        inOcclusalSpace([&] {
            m_p.setPen(cosmetic(c, 3, style));
            m_p.setBrush(Qt::NoBrush);
            // At ±0.53 the ring sits just outside the diagram's unit square.
            m_p.drawRect(QRectF(-0.53, -0.53, 1.06, 1.06));
        });
    }

    void bridgeBar(const QColor &c)
    {
        // Joined to the neighbours that are bridge parts too, so that a bridge
        // reads as one piece across the teeth.
        const double left = m_tooth.bridgeDistal ? -0.5 : -0.18;
        const double right = m_tooth.bridgeMesial ? 0.5 : 0.18;
        inToothSpace(
            [&] {
                m_p.setPen(cosmetic(c.darker(120), 4, Qt::SolidLine));
                m_p.drawLine(QPointF(left, BridgeLevel), QPointF(right, BridgeLevel));
            },
            false);
    }

    void postAndCore(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c.darker(120), 3.2));
            // The post runs from y 0.27 up to 0.57, just past the neck, under a small core block.
            m_p.drawLine(QPointF(0, Neck - 0.25), QPointF(0, Neck + 0.05));
            m_p.setPen(cosmetic(c.darker(120), 1));
            m_p.setBrush(QBrush(c));
            m_p.drawRect(QRectF(-0.1, Neck + 0.02, 0.2, 0.1));
        });
    }

    void implant(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c.darker(120), 1.4));
            m_p.setBrush(QBrush(withAlpha(c, 90)));
            // With apex 0.10 the body spans y 0.16 to 0.54 (height 0.52 - 0.10 - 0.04), and the
            // threads then fall every 0.06 from 0.21, about six lines.
            const QRectF body(-0.1, m_shape.apex + 0.06, 0.2, Neck - m_shape.apex - 0.04);
            m_p.drawRect(body);
            for (double y = body.top() + 0.05; y < body.bottom(); y += 0.06)
                m_p.drawLine(QPointF(-0.15, y), QPointF(0.15, y - 0.02));
            m_p.setBrush(QBrush(withAlpha(c, 120)));
            m_p.drawPath(crownPath(m_shape));
        });
    }

    void rootFilling(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c, 2.6));
            // Each line runs from 90% of the root's centre at the neck to 0.05 short of the apex.
            for (double x : rootCentres(m_shape))
                m_p.drawLine(QPointF(x * 0.9, Neck), QPointF(x, m_shape.apex + 0.05));
        });
    }

    void cross(const QColor &c, bool surgical)
    {
        inToothSpace(
            [&] {
                m_p.setPen(cosmetic(c, 3.2));
                // The cross spans y 0.1 to 0.95 in unshifted space; a surgical extraction adds a
                // bar 0.06 below the neck.
                m_p.drawLine(QPointF(-0.4, 0.1), QPointF(0.4, 0.95));
                m_p.drawLine(QPointF(0.4, 0.1), QPointF(-0.4, 0.95));
                if (surgical) {
                    m_p.setPen(cosmetic(c, 2.2));
                    m_p.drawLine(QPointF(-0.42, Neck - 0.06), QPointF(0.42, Neck - 0.06));
                }
            },
            false);
    }

    void missing(const QColor &c)
    {
        inToothSpace(
            [&] {
                m_p.setPen(cosmetic(c, 3.2));
                // A single bar at y 0.72, unshifted, so it does not move with eruption.
                m_p.drawLine(QPointF(-0.38, Neck + 0.2), QPointF(0.38, Neck + 0.2));
            },
            false);
    }

    void fracture(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c, 2.2));
            m_p.setBrush(Qt::NoBrush);
            // Midway between neck and tip, raised 0.05: for a permanent molar (0.52 + 0.95) / 2 +
            // 0.05 = 0.785.
            const double y = (Neck + m_shape.tip) / 2 + 0.05;
            m_p.drawPolyline(QPolygonF({{-0.3, y + 0.06}, {-0.12, y - 0.05}, {0.02, y + 0.06}, {0.16, y - 0.05},
                                        {0.3, y + 0.03}}));
        });
    }

    void lesion(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c, 1.8));
            m_p.setBrush(QBrush(withAlpha(c, 70)));
            for (double x : rootCentres(m_shape))
                m_p.drawEllipse(QPointF(x, m_shape.apex), 0.13, 0.05);
        });
    }

    void unerupted(const QColor &c)
    {
        inToothSpace([&] {
            m_p.setPen(cosmetic(c, 1.8, Qt::DashLine));
            m_p.setBrush(Qt::NoBrush);
            m_p.drawPath(crownPath(m_shape));
        });
        // The arrow runs from just below the gum towards the biting edge, in unshifted side space.
        arrow(c, QPointF(0, Neck - 0.02), QPointF(0, Neck + 0.2));
    }

    void denture(const QColor &c, bool full)
    {
        inToothSpace(
            [&] {
                // The denture base along the gum, edge to edge so that a whole
                // arch reads as one plate.
                m_p.setPen(Qt::NoPen);
                // A full plate gets a heavier fill and solid edges, a partial one a lighter fill
                // and dashed edges; the base spans y 0.42 to 0.58 across the whole column width.
                m_p.setBrush(QBrush(withAlpha(c, full ? 80 : 55)));
                const QRectF base(-0.5, Neck - 0.1, 1.0, 0.16);
                m_p.drawRect(base);
                m_p.setPen(cosmetic(c.darker(120), 1.6, full ? Qt::SolidLine : Qt::DashLine));
                m_p.drawLine(base.topLeft(), base.topRight());
                m_p.drawLine(base.bottomLeft(), base.bottomRight());
            },
            false);
        // A full denture also tints the crown outline, drawn at its unshifted place.
        if (full)
            inToothSpace(
                [&] {
                    m_p.setPen(cosmetic(c.darker(120), 1.4));
                    m_p.setBrush(QBrush(withAlpha(c, 60)));
                    m_p.drawPath(crownPath(m_shape));
                },
                false);
    }

    void arrow(const QColor &c, QPointF from, QPointF to)
    {
        // Drawn in screen space so that the head keeps its shape.
        const QPointF a = m_side.map(from), b = m_side.map(to);
        const QLineF line(a, b);
        // The head is at least 5 pixels, or 14% of the column width when that is larger.
        const double head = std::max(5.0, m_frame.side.width() * 0.14);
        const double angle = qDegreesToRadians(line.angle());
        // QLineF::angle counts counter-clockwise with y pointing down, hence the negated sine; the
        // two barbs lie 0.45 radians either side of the line, set back from its end b.
        const QPointF left = b - QPointF(std::cos(angle - 0.45) * head, -std::sin(angle - 0.45) * head);
        const QPointF right = b - QPointF(std::cos(angle + 0.45) * head, -std::sin(angle + 0.45) * head);
        m_p.save();
        m_p.setPen(cosmetic(c, 2.4));
        m_p.drawLine(line);
        m_p.setBrush(c);
        m_p.drawPolygon(QPolygonF({b, left, right}));
        m_p.restore();
    }

    void rotation(const QColor &c)
    {
        // The circle is centred at tooth point (0, 0.3) with a radius of 26% of the column width.
        const QPointF centre = m_side.map(QPointF(0, 0.3));
        const double r = m_frame.side.width() * 0.26;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        m_p.save();
        m_p.setPen(cosmetic(c, 2.4));
        m_p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: the arc starts at 30 degrees and sweeps 280
        // counter-clockwise, leaving a gap where the head sits at the start point.
        m_p.drawArc(box, 30 * 16, 280 * 16);
        const QPointF end(centre.x() + r * std::cos(qDegreesToRadians(30.0)),
                          centre.y() - r * std::sin(qDegreesToRadians(30.0)));
        const double head = std::max(5.0, r * 0.55);
        m_p.setBrush(c);
        m_p.drawPolygon(QPolygonF({end, end + QPointF(-head, -head * 0.2), end + QPointF(head * 0.1, head)}));
        m_p.restore();
    }

    static QString badgeText(const ToothMark &mark)
    {
        switch (mark.kind) {
        case MarkKind::WatchNotes: return QStringLiteral("W");
        case MarkKind::Reason: return QStringLiteral("R");
        case MarkKind::Radiograph: return QStringLiteral("X");
        case MarkKind::FluorideVarnish: return QStringLiteral("FV");
        case MarkKind::Appliance: return QStringLiteral("A");
        // An Other mark shows its graphic number as its text.
        case MarkKind::Other: return QString::number(mark.graphic);
        default: return {};
        }
    }

    void paintBadges(const std::vector<ToothMark> &marks)
    {
        // Annotations sit at the root end, beside the root, in two columns.
        const QRectF &side = m_frame.side;
        // The badge height is clamped to 10..18 pixels: a 40 pixel column gives 14.4, with a 10
        // pixel font.
        const double size = std::clamp(side.width() * 0.36, 10.0, 18.0);
        QFont font = m_p.font();
        font.setPixelSize(int(size * 0.72));
        font.setBold(true);
        m_p.save();
        m_p.setFont(font);
        int n = 0;
        for (const ToothMark &mark : marks) {
            const QString text = badgeText(mark);
            if (text.isEmpty())
                continue;
            // Texts of more than one character, such as FV, get a badge 1.5 times as wide.
            const double width = text.size() > 1 ? size * 1.5 : size;
            // n counts only badges actually drawn: even ones go to the left column and odd ones to
            // the right, two per row, stacked from the top for upper teeth and from the bottom for
            // lower ones.
            const bool leftColumn = n % 2 == 0;
            const double x = leftColumn ? side.left() + 2 : side.right() - width - 2;
            const double y = m_frame.upper ? side.top() + 2 + (n / 2) * (size + 2)
                                           : side.bottom() - size - 2 - (n / 2) * (size + 2);
            const QRectF box(x, y, width, size);
            const QColor c = markColour(mark.state);
            m_p.setPen(cosmetic(c.darker(130), 1));
            m_p.setBrush(c);
            m_p.drawRoundedRect(box, 3, 3);
            m_p.setPen(Qt::white);
            m_p.drawText(box, Qt::AlignCenter, text);
            ++n;
        }
        m_p.restore();
    }

    QPainter &m_p;
    const ToothFrame &m_frame;
    const ToothDrawing &m_tooth;
    Shape m_shape;
    QTransform m_side;
    QTransform m_toothSpace;
    QTransform m_occlusal;
    bool m_ghost = false;
};

} // namespace

QColor markColour(MarkState state)
{
    switch (state) {
    case MarkState::Planned: return QColor(206, 38, 38);
    case MarkState::Completed: return QColor(26, 95, 200);
    case MarkState::History: return QColor(96, 108, 118);
    }
    // Any state outside the listed ones draws black.
    return Qt::black;
}

void paintTooth(QPainter &painter, const ToothFrame &frame, const ToothDrawing &tooth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A tooth that has not come through, or has over-erupted, stays within its
    // own bands; sideways a bridge bar reaches its neighbours.
    const QRectF bands = frame.side.united(frame.occlusal);
    // The clip keeps the drawing within the two rectangles' vertical extent, so a shifted or
    // over-erupted tooth stays out of neighbouring bands, while allowing one band width on each
    // side: bands at x 100..140 clip to 60..180.
    painter.setClipRect(QRectF(bands.left() - bands.width(), bands.top(), 3 * bands.width(), bands.height()),
                        Qt::IntersectClip);
    Painter(painter, frame, tooth).paint();
    painter.restore();
}

void paintGraphicIcon(QPainter &painter, const QRectF &area, int graphic, int material)
{
    ToothFrame frame;
    // The sample puts the side view in the left half and the occlusal diagram in the right 46%,
    // centred vertically, drawn as lower position 6.
    frame.side = QRectF(area.left(), area.top(), area.width() * 0.5, area.height());
    frame.occlusal = QRectF(area.left() + area.width() * 0.52, area.top() + area.height() * 0.25, area.width() * 0.46,
                            area.height() * 0.5);
    frame.upper = false;
    ToothDrawing tooth;
    tooth.position = 6;
    tooth.marks.push_back(makeMark(graphic, material, MarkState::Planned, QStringLiteral("Mesial/Occlusal/Distal")));
    paintTooth(painter, frame, tooth);
}

} // namespace kest::chart
