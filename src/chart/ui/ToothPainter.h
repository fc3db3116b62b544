#pragma once

#include "chart/ToothMarks.h"
#include "chart/ToothNotation.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

namespace kest::chart {

// The colours that tell planned from completed treatment and from the
// history of earlier courses, in the chart and in its legend.
QColor markColour(MarkState state);

// Where and how one tooth is drawn. The side view shows the tooth standing in
// the gum (roots towards the outside of the chart), the occlusal diagram its
// five faces seen from the biting side.
struct ToothFrame {
    QRectF side;
    QRectF occlusal;
    bool upper = true;          // crowns point down the screen
    bool mesialToRight = true;  // the midline lies to the right (UR and LR)
};

struct ToothDrawing {
    int position = 1;           // 1 central incisor .. 8 third molar
    bool deciduous = false;
    // The eruption marker of the position's label; none for a tooth in place.
    std::optional<EruptionState> eruption;
    std::vector<ToothMark> marks;
    bool bridgeMesial = false;  // a bridge part on the neighbour towards the midline
    bool bridgeDistal = false;
};

// Paints the tooth and everything charted on it.
void paintTooth(QPainter &painter, const ToothFrame &frame, const ToothDrawing &tooth);

// A picture of one graphic on a molar, for palette buttons and pickers.
void paintGraphicIcon(QPainter &painter, const QRectF &area, int graphic, int material);

} // namespace kest::chart
