#pragma once

#include "chart/Charting.h"

#include <QDialog>
#include <functional>
#include <vector>

class QButtonGroup;

namespace kest::platform { class Prompter; }

namespace kest::chart {

// One small window per family of chart graphics whose option is chosen
// before charting: bridge retainers, pontics, inlays (with their surface),
// crowns, dentures, tooth movements and the other filling shapes. Each
// option charts at once on the chart's selected tooth; the delete button
// takes the graphic off the tooth again.
class PickerWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Retainers, Pontic, Inlays, Crowns, FullDentures, MovingTooth, MoreFillings };

    struct Option {
        QString caption;
        int graphic = 0;
        int material = 0;      // 0: the chart's material selector decides
    };

    // The chart window's answers: place a graphic, or take one away.
    struct Actions {
        std::function<void(const ChartPress &)> chart;
        std::function<void(int graphic)> remove;
    };

    PickerWindow(Kind kind, int selectorMaterial, platform::Prompter &prompter, Actions actions,
                 QWidget *parent = nullptr);

    static QString windowName(Kind kind);
    static QString title(Kind kind);
    static const std::vector<Option> &options(Kind kind);
    // The picker that offers a palette graphic's options.
    static Kind kindForGraphic(int graphic);

    // Presses an option (by its place in the list), as its button does.
    void choose(int option);
    // Sets the inlay surface (by its place in the list; -1 for none).
    void chooseSurface(int surface);

private:
    Kind m_kind;
    int m_selectorMaterial;
    platform::Prompter &m_prompter;
    Actions m_actions;
    QButtonGroup *m_surfaces = nullptr;
};

} // namespace kest::chart
