/*
 * Offers the options of one family of chart graphics as a dialog of icon buttons. Static option
 * tables per Kind are built once, and the constructor lays out one button per entry, arranging the
 * columns by how many entries there are. Pressing a button, or calling choose, turns the entry
 * into a ChartPress and hands it to Actions.chart. The inlay picker also needs a surface radio
 * checked first. For families that share one graphic, Delete passes that graphic to
 * Actions.remove.
 */
#include "chart/ui/PickerWindow.h"

#include "chart/ui/ToothPainter.h"
#include "platform/Prompter.h"
#include "practice/ui/FormWidgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kest::chart {

namespace {

using Option = PickerWindow::Option;

// Every option in the family shares one graphic, and materials are numbered from 1 in list order.
// For example, numbered(26, ...) gives "Precious" material 1 and "60% fine gold" material 2.
// Because these materials are never 0, these options never fall back to the selector's material.
std::vector<Option> numbered(int graphic, std::initializer_list<const char *> captions)
{
    std::vector<Option> options;
    int material = 1;
    for (const char *caption : captions)
        options.push_back({QString::fromUtf8(caption), graphic, material++});
    return options;
}

// The radio button ids are indexes into this list, and choose reads the caption at the checked id,
// so the order here is the order of the radios.
const QStringList &inlaySurfaces()
{
    static const QStringList surfaces{QStringLiteral("Mesial/Occlusal/Distal"), QStringLiteral("Mesial"),
                                      QStringLiteral("Buccal / Labial"),        QStringLiteral("Distal"),
                                      QStringLiteral("Palatal / Lingual"),      QStringLiteral("Occlusal / Incisal")};
    return surfaces;
}

// An option with material 0 is drawn in the selector's material, so the icon shows what pressing
// it would chart. The 40x36 drawing sits inside the 44x40 pixmap with a 2 px margin.
QIcon iconOf(const Option &option, int selectorMaterial)
{
    QPixmap picture(44, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintGraphicIcon(painter, QRectF(2, 2, 40, 36), option.graphic, option.material ? option.material : selectorMaterial);
    return QIcon(picture);
}

} // namespace

QString PickerWindow::title(Kind kind)
{
    switch (kind) {
    case Kind::Retainers: return QStringLiteral("Bridge Retainers");
    case Kind::Pontic: return QStringLiteral("Pontic");
    case Kind::Inlays: return QStringLiteral("Inlays");
    case Kind::Crowns: return QStringLiteral("Crowns");
    case Kind::FullDentures: return QStringLiteral("Dentures");
    case Kind::MovingTooth: return QStringLiteral("Moving Tooth");
    case Kind::MoreFillings: return QStringLiteral("Other Fillings");
    }
    return {};
}

// The tables are function-local statics, built on the first call and kept for the life of the
// program. This lets choose look an option up again by its button index.
const std::vector<Option> &PickerWindow::options(Kind kind)
{
    static const std::vector<Option> retainers = numbered(
        25, {"Ceramic full jacket crown", "Porcelain full jacket crown", "Full jacket crown non-precious",
             "Full jacket crown, precious.", "Acid etch in porcelain", "Any other bridge", "Recement - acid etch bridge",
             "Recement - any other bridge", "Repairing a bridge", "Temporary retainer", "Retainer accessories"});
    static const std::vector<Option> pontics = numbered(
        26, {"Precious", "60% fine gold", "Non-precious metal", "Porcelain", "Ceramic", "Bonded porcelain gold/precious",
             "Bonded porcelain non-precious", "Acid etch bonded pontic", "Acid etch porcelain pontic", "Repair",
             "Other forms of pontic", "Temporary pontic", "Pontic accessories"});
    static const std::vector<Option> inlays =
        numbered(27, {"Porcelain inlay", "Composite inlay", "Ceramic inlay", "Single surface cavity, composite",
                      "Compound cavity, composite", "Gold inlay", "Refixing or recementing", "Inlay accessories"});
    static const std::vector<Option> crowns = numbered(
        28, {"Full/Jacket, ceramic", "Bonded FJC, precious metal", "Jacket crown, synthetic resin",
             "Full/Jacket, non-precious metal", "Preformed Metal (Decid Molar)", "Temporary crown", "Post and core",
             "Refixing or recementing", "Renewal of facing", "Other repair", "Removal of fractured post",
             "Unknown/Other"});
    static const std::vector<Option> dentures = numbered(
        29, {"Full - Synthetic resin", "Partial - Synthetic resin", "Full - Chrome cobalt or SS.",
             "Partial - Chrome cobalt or SS.", "Full - Any other metal", "Skeleton design", "Denture accessories"});
    // Each movement has its own graphic, 38 to 42, and material 0, so the chart's selector
    // supplies the material.
    static const std::vector<Option> moving{{QStringLiteral("Drifted mesially"), 38, 0},
                                            {QStringLiteral("Drifted distally"), 39, 0},
                                            {QStringLiteral("Tilted"), 40, 0},
                                            {QStringLiteral("Rotated"), 41, 0},
                                            {QStringLiteral("Intruded"), 42, 0}};
    // The four single-surface graphics 20 to 23 come first. The 23 shapes then take consecutive
    // graphics from 50, so "Mesio-buccal" is 50 and "All surfaces" is 72, 27 options in all.
    static const std::vector<Option> fillings = [] {
        std::vector<Option> list{{QStringLiteral("Mesial"), 20, 0},
                                 {QStringLiteral("Distal"), 21, 0},
                                 {QStringLiteral("Lingual"), 22, 0},
                                 {QStringLiteral("Labial/Palatal"), 23, 0}};
        const char *shapes[] = {"Mesio-buccal", "Disto-buccal", "Mesio-lingual", "Disto-lingual", "Occluso-buccal",
                                "Occluso-lingual", "M-O-buccal", "D-O-buccal", "M-O-lingual", "D-O-lingual", "M-O-D-buccal",
                                "M-O-D-lingual", "M-O-bucco-lingual", "Cervical", "Incisal angle", "Mesio-incisal",
                                "Disto-incisal", "Mesio-labial", "Disto-labial", "Mesio-palatal", "Disto-palatal",
                                "Labial and palatal", "All surfaces"};
        int graphic = 50;
        for (const char *shape : shapes)
            list.push_back({QString::fromUtf8(shape), graphic++, 0});
        return list;
    }();
    switch (kind) {
    case Kind::Retainers: return retainers;
    case Kind::Pontic: return pontics;
    case Kind::Inlays: return inlays;
    case Kind::Crowns: return crowns;
    case Kind::FullDentures: return dentures;
    case Kind::MovingTooth: return moving;
    case Kind::MoreFillings: return fillings;
    }
    // Reached only for a value outside the enum's named kinds.
    return fillings;
}

QString PickerWindow::windowName(Kind kind)
{
    switch (kind) {
    case Kind::Retainers: return QStringLiteral("frmRetainers");
    case Kind::Pontic: return QStringLiteral("frmPontic");
    case Kind::Inlays: return QStringLiteral("frmInlays");
    case Kind::Crowns: return QStringLiteral("frmCrowns");
    case Kind::FullDentures: return QStringLiteral("frmFullDentures");
    case Kind::MovingTooth: return QStringLiteral("frmMovingTooth");
    case Kind::MoreFillings: return QStringLiteral("frmMoreFillings");
    }
    return {};
}

// Only graphics 25 to 28 have their own picker. Every other number, 29 or not, yields
// FullDentures.
PickerWindow::Kind PickerWindow::kindForGraphic(int graphic)
{
    switch (graphic) {
    case 25: return Kind::Retainers;
    case 26: return Kind::Pontic;
    case 27: return Kind::Inlays;
    case 28: return Kind::Crowns;
    default: return Kind::FullDentures;
    }
}

PickerWindow::PickerWindow(Kind kind, int selectorMaterial, platform::Prompter &prompter, Actions actions,
                           QWidget *parent)
    : QDialog(parent), m_kind(kind), m_selectorMaterial(selectorMaterial), m_prompter(prompter),
      m_actions(std::move(actions))
{
    setObjectName(windowName(kind));
    setWindowTitle(title(kind));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const std::vector<Option> &list = options(kind);
    // More than 14 options gives 3 columns, 7 to 14 gives 2, and up to 6 gives 1. For example, the
    // 27 fillings fill 9 rows of 3, the 12 crowns 6 rows of 2, and the 5 movements one column.
    const int columns = list.size() > 14 ? 3 : list.size() > 6 ? 2 : 1;
    for (int i = 0; i < int(list.size()); ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        button->setText(list[size_t(i)].caption);
        button->setIcon(iconOf(list[size_t(i)], selectorMaterial));
        button->setIconSize(QSize(44, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only the index is captured; choose looks the option up again from the static table.
        connect(button, &QToolButton::clicked, this, [this, i] { choose(i); });
        grid->addWidget(button, i / columns, i % columns);
    }
    layout->addLayout(grid);
    // Only the inlay picker creates m_surfaces. choose and chooseSurface treat a null group as "no
    // surface needed".
    if (kind == Kind::Inlays) {
        auto *box = new QGroupBox(QStringLiteral("Surface"), this);
        auto *surfaces = new QGridLayout(box);
        m_surfaces = new QButtonGroup(this);
        for (int i = 0; i < int(inlaySurfaces().size()); ++i) {
            auto *radio = new QRadioButton(inlaySurfaces()[i], box);
            radio->setObjectName(QStringLiteral("Surface%1").arg(i + 1));
            m_surfaces->addButton(radio, i);
            surfaces->addWidget(radio, i / 3, i % 3);
        }
        layout->addWidget(box);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Delete appears only for families built by numbered, where every option shares one graphic.
    // Movements and fillings have a graphic per option, so there is no single one to remove.
    const bool oneGraphic = kind != Kind::MovingTooth && kind != Kind::MoreFillings;
    if (oneGraphic) {
        auto *remove = practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), this);
        remove->setToolTip(QStringLiteral("Take this off the selected tooth"));
        // Keeps Enter on the default Close button rather than letting Delete take it on focus.
        remove->setAutoDefault(false);
        // The first option's graphic stands for the whole family, since every entry in these lists
        // carries the same one.
        connect(remove, &QPushButton::clicked, this, [this, list] { m_actions.remove(list.front().graphic); });
        buttons->addWidget(remove);
    }
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// For non-inlay pickers this does nothing.
void PickerWindow::chooseSurface(int surface)
{
    if (!m_surfaces)
        return;
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while every radio is cleared and then restored.
    if (surface < 0) {
        m_surfaces->setExclusive(false);
        for (QAbstractButton *b : m_surfaces->buttons())
            b->setChecked(false);
        m_surfaces->setExclusive(true);
        return;
    }
    m_surfaces->button(surface)->setChecked(true);
}

// std::vector::at throws std::out_of_range for an index outside the list. A material of 0 falls
// back to the selector material given at construction.
void PickerWindow::choose(int option)
{
    const Option &chosen = options(m_kind).at(size_t(option));
    ChartPress press;
    press.graphic = chosen.graphic;
    press.material = chosen.material ? chosen.material : m_selectorMaterial;
    if (m_surfaces) {
        // Without a checked surface the press is refused with a message, and nothing is charted.
        if (m_surfaces->checkedId() < 0) {
            m_prompter.inform(QStringLiteral("You must select surface information"), QStringLiteral("Inlays"));
            return;
        }
        // The surface is sent as its caption text, for example "Mesial" for id 1.
        press.surfaceInfo = inlaySurfaces()[m_surfaces->checkedId()];
    }
    m_actions.chart(press);
}

} // namespace kest::chart
