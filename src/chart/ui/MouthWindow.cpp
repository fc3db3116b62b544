/*
 * Runs the clinical chart for one course. Four QuadrantChart widgets draw the mouth, a palette of
 * graphic buttons charts work on the selected tooth, and a panel shows that tooth's reason and
 * watch notes along with six BPE boxes. m_state holds the course, tooth, mode, child flag,
 * material and free-items choice, and every charting call and smaller window reads it. loadCourse
 * fills state, session and widgets. A palette press goes through place, which stores via
 * chart::pressGraphic and redraws only the teeth it reports. redrawAll repaints every tooth from
 * the course and history rows. Database work goes through guard, which reports a failure and skips
 * the rest of that lambda.
 */
#include "chart/ui/MouthWindow.h"

#include "chart/ChartOpening.h"
#include "chart/ChartReset.h"
#include "chart/Materials.h"
#include "chart/Perio.h"
#include "chart/TreatmentItems.h"
#include "chart/ui/ApprovalChartingWindow.h"
#include "chart/ui/ChartCustomWindow.h"
#include "chart/ui/DuplicatePerioWindow.h"
#include "chart/ui/InsertFullPerioWindow.h"
#include "chart/ui/PerioWindow.h"
#include "chart/ui/PickerWindow.h"
#include "chart/ui/QuadrantChart.h"
#include "chart/ui/SupernumeraryWindow.h"
#include "chart/ui/ToothHistoryWindow.h"
#include "chart/ui/ToothPainter.h"
#include "chart/ui/TreatmentCodeListWindow.h"
#include "core/DateText.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/SiblingPrograms.h"
#include "practice/WorkstationSettings.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kest::chart {

namespace {

// m_quadrants is indexed by size_t(q), so this order only decides the lookup and build order.
constexpr std::array<Quadrant, 4> AllQuadrants{Quadrant::UpperRight, Quadrant::UpperLeft, Quadrant::LowerLeft,
                                               Quadrant::LowerRight};
// Graphic numbers are placed row by row in this order. The second list joins only when
// prepareChart returns non-zero.
const int MainPalette[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24, 30, 31, 32, 33, 34, 35, 36, 37, 63, 64, 72, 83, 84, 85};
const int AdditionalFillings[] = {20, 21, 22, 23, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 65, 66, 67, 68, 69, 70, 71};

const QString ChartTitle = QStringLiteral("Clinical Charting");

// The palette's buttons: a picture and a caption of at most two short lines,
// three to a row (four when the other filling shapes join them).
constexpr int PaletteIconWidth = 40;
constexpr int PaletteButtonPadding = 20;
constexpr int PaletteGroupMargins = 28;

// Four columns are used when the extra filling shapes are shown, otherwise three.
int paletteColumns(bool additionalFillings)
{
    return additionalFillings ? 4 : 3;
}

// Captions get narrower with four columns. Each button is 40 + 80 + 20 = 140 wide with three
// columns, or 40 + 56 + 20 = 116 with four.
int captionWidth(bool additionalFillings)
{
    return additionalFillings ? 56 : 80;
}

// Matches on the quadrant code prefix. A designation that matches no quadrant falls back to
// UpperRight.
Quadrant quadrantOf(const QString &designation)
{
    for (Quadrant q : AllQuadrants)
        if (designation.startsWith(quadrantCode(q)))
            return q;
    return Quadrant::UpperRight;
}

// An enum value not listed gives an empty menu entry.
QString eruptionEntry(EruptionState state)
{
    switch (state) {
    case EruptionState::Unerupted: return QStringLiteral("U  Unerupted");
    case EruptionState::QuarterErupted: return QStringLiteral("1  1/4 - Erupted");
    case EruptionState::HalfErupted: return QStringLiteral("2  1/2 - Erupted");
    case EruptionState::ThreeQuartersErupted: return QStringLiteral("3  3/4 - Erupted");
    case EruptionState::FullyErupted: return QStringLiteral("F  Fully Erupted");
    case EruptionState::OverErupted: return QStringLiteral("O  Over Erupted");
    }
    return {};
}

// A caption on at most two lines of the width, broken at a space or hyphen.
QString twoLines(const QString &text, const QFontMetrics &metrics, int width)
{
    // Text that fits the width is returned unchanged, on one line.
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    int best = -1;
    // Looks for the space or hyphen nearest the middle, ignoring the first and last characters,
    // and keeps the earlier one on a tie. In "Root canal filling" (18 characters, middle 9), the
    // spaces are at 4 and 10, so the break falls at 10.
    for (int i = 1; i < text.size() - 1; ++i)
        if ((text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('-'))
            && (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    // With no break point, the text becomes a single elided line.
    if (best < 0)
        return metrics.elidedText(text, Qt::ElideRight, width);
    // A hyphen stays at the end of the first line, while a space is dropped. Each line is elided
    // to the width separately, so the result is never more than two lines.
    const bool keepHyphen = text.at(best) == QLatin1Char('-');
    return metrics.elidedText(text.left(best + (keepHyphen ? 1 : 0)), Qt::ElideRight, width) + QLatin1Char('\n')
        + metrics.elidedText(text.mid(best + 1), Qt::ElideRight, width);
}

} // namespace

MouthWindow::MouthWindow(practice::Services &services, const practice::ModuleRegistry &modules, int course, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_modules(modules)
{
    setObjectName(QStringLiteral("frmMouth"));
    setWindowTitle(ChartTitle);
    // This must run before the palette is built, because buildPalette reads
    // m_showAdditionalFillings.
    guard([&] { m_showAdditionalFillings = prepareChart(m_services) != 0; });

    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(buildMouth(), 1);
    left->addWidget(buildToothPanel());
    body->addLayout(left, 1);
    body->addWidget(buildPalette());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(buildTopBar());
    layout->addLayout(body, 1);
    layout->addWidget(buildBottomBar());
    resize(1366, 990); // as much as the screen gives
    platform::closeOnEscape(this);

    // loadCourse runs last because it writes into the widgets built above.
    loadCourse(course);
}

bool MouthWindow::guard(const std::function<void()> &work)
{
    // Returns what tryAction returns. redrawAll, redrawTeeth and save treat false as a failed
    // step.
    return practice::tryAction(m_services, QStringLiteral("clinical chart"), work);
}

// ---- Building -------------------------------------------------------------

QWidget *MouthWindow::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);

    auto *first = new QHBoxLayout;
    m_heading = new QLabel(bar);
    m_heading->setObjectName(QStringLiteral("Heading"));
    QFont headingFont = m_heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    first->addWidget(m_heading, 1);
    auto *recordsLabel = new QLabel(QStringLiteral("Chart &records:"), bar);
    m_records = new QComboBox(bar);
    m_records->setObjectName(QStringLiteral("ChartRecords"));
    m_records->setMinimumWidth(130);
    recordsLabel->setBuddy(m_records);
    // Choosing the course already on show does nothing. Choosing another one tidies the current
    // course first, through showCourse.
    connect(m_records, &QComboBox::activated, this, [this](int index) {
        const int course = m_records->itemData(index).toInt();
        if (course != m_state.course.id)
            showCourse(course);
    });
    QPushButton *previous = practice::namedButton(QStringLiteral("< &Previous"), QStringLiteral("PreviousRecord"), bar);
    QPushButton *next = practice::namedButton(QStringLiteral("&Next >"), QStringLiteral("NextRecord"), bar);
    QPushButton *added = practice::namedButton(QStringLiteral("Ne&w Record"), QStringLiteral("NewRecord"), bar);
    connect(previous, &QPushButton::clicked, this, [this] { stepRecord(RecordStep::Previous); });
    connect(next, &QPushButton::clicked, this, [this] { stepRecord(RecordStep::Next); });
    connect(added, &QPushButton::clicked, this, &MouthWindow::addRecord);
    for (QWidget *w : std::initializer_list<QWidget *>{recordsLabel, m_records, previous, next, added})
        first->addWidget(w);
    rows->addLayout(first);

    auto *second = new QHBoxLayout;
    m_nhs = new QRadioButton(QStringLiteral("N&HS"), bar);
    m_nhs->setObjectName(QStringLiteral("NHS"));
    m_private = new QRadioButton(QStringLiteral("Pri&vate"), bar);
    m_private->setObjectName(QStringLiteral("Private"));
    auto *modes = new QButtonGroup(bar);
    modes->addButton(m_nhs);
    modes->addButton(m_private);
    m_nhs->setChecked(true);
    // Only m_private is connected. Because the group is exclusive, checking either button toggles
    // m_private, so this one handler sees both choices.
    connect(m_private, &QRadioButton::toggled, this,
            [this](bool on) { setChartMode(on ? ChartMode::Private : ChartMode::Nhs); });
    m_child = new QCheckBox(QStringLiteral("C&hild"), bar);
    m_child->setObjectName(QStringLiteral("Child"));
    connect(m_child, &QCheckBox::toggled, this, &MouthWindow::setChildChart);
    m_material = new QComboBox(bar);
    m_material->setObjectName(QStringLiteral("Material"));
    m_material->addItem(QStringLiteral("Amalgam"), material::Amalgam);
    m_material->addItem(QStringLiteral("Composite"), material::Composite);
    m_material->addItem(QStringLiteral("Glass ionomer"), material::GlassIonomer);
    connect(m_material, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The palette captions are looked up by material for fillings, so changing the material
        // retitles them.
        m_state.material = m_material->itemData(index).toInt();
        refreshPaletteTips();
    });
    auto *materialLabel = new QLabel(QStringLiteral("&Material:"), bar);
    materialLabel->setBuddy(m_material);
    m_free = new QCheckBox(QStringLiteral("&Free items"), bar);
    m_free->setObjectName(QStringLiteral("FreeItems"));
    m_free->setToolTip(QStringLiteral("Chart items given without charge to the patient"));
    // The free-items choice is only stored in state. Later charting calls and ChartCustomWindow
    // read it from there.
    connect(m_free, &QCheckBox::toggled, this, [this](bool on) { m_state.freeItems = on; });
    for (QWidget *w : std::initializer_list<QWidget *>{m_nhs, m_private, m_child, materialLabel, m_material, m_free})
        second->addWidget(w);
    second->addSpacing(24);
    // A legend row with one colour swatch per mark state, using the same markColour as the chart.
    for (auto [state, text] : {std::pair{MarkState::Planned, "Planned"}, std::pair{MarkState::Completed, "Completed"},
                               std::pair{MarkState::History, "Earlier courses"}}) {
        QPixmap swatch(14, 14);
        swatch.fill(markColour(state));
        auto *icon = new QLabel(bar);
        icon->setPixmap(swatch);
        second->addWidget(icon);
        second->addWidget(new QLabel(QLatin1String(text), bar));
        second->addSpacing(8);
    }
    second->addStretch();
    rows->addLayout(second);
    return bar;
}

QWidget *MouthWindow::buildMouth()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Mouth"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(QStringLiteral("#Mouth { background: white; }"));
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(0);
    grid->setContentsMargins(6, 4, 6, 4);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    m_upperLine = new QLabel(frame);
    m_upperLine->setObjectName(QStringLiteral("UpperHeaderLine"));
    m_lowerLine = new QLabel(frame);
    m_lowerLine->setObjectName(QStringLiteral("LowerHeaderLine"));
    for (QLabel *line : {m_upperLine, m_lowerLine}) {
        line->setFont(mono);
        line->setAlignment(Qt::AlignCenter);
        line->setStyleSheet(QStringLiteral("color: #555;"));
    }
    grid->addWidget(m_upperLine, 0, 0, 1, 2);
    for (Quadrant q : AllQuadrants) {
        auto *chart = new QuadrantChart(q, frame);
        m_quadrants[size_t(q)] = chart;
        const bool upper = chart->isUpper();
        // Upper quadrants go in row 1 and lower ones in row 2. The quadrant whose midline is on
        // its right goes in column 0, so the patient's right shows on the screen's left.
        grid->addWidget(chart, upper ? 1 : 2, chart->midlineOnRight() ? 0 : 1);
        connect(chart, &QuadrantChart::toothClicked, this,
                [this, q](int position) { selectTooth(quadrantCode(q) + QString::number(position)); });
        connect(chart, &QuadrantChart::toothDoubleClicked, this, [this, q](int position) {
            selectTooth(quadrantCode(q) + QString::number(position));
            openToothHistory();
        });
        connect(chart, &QuadrantChart::labelClicked, this, [this, q, chart](int position) {
            // The shown label is stepped to the next one for the current child or adult chart,
            // then stored through changeLabel.
            changeLabel(q, position, stepPositionLabel(chart->shownLabel(position), m_state.child));
        });
        connect(chart, &QuadrantChart::menuRequested, this,
                [this, q](int position, const QPoint &at) { showToothMenu(q, position, at); });
        connect(chart, &QuadrantChart::placeRequested, this, [this] {
            // m_lastGraphic stays 0 until a non-picker graphic has been stored, so until then a
            // place request does nothing.
            if (m_lastGraphic)
                pressGraphic(m_lastGraphic);
        });
        // Arrow keys that leave a quadrant move the selection through moveSelection.
        connect(chart, &QuadrantChart::leaveRequested, this, [this, q](int key) { moveSelection(q, key); });
    }
    grid->addWidget(m_lowerLine, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    return frame;
}

QToolButton *MouthWindow::paletteButton(int graphic, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("Graphic%1").arg(graphic));
    // The pictures never change: drawn once for every chart opened.
    static QHash<int, QIcon> icons;
    if (!icons.contains(graphic)) {
        QPixmap picture(PaletteIconWidth, 34);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paintGraphicIcon(painter, QRectF(1, 1, PaletteIconWidth - 2, 32), graphic, 1);
        painter.end();
        icons.insert(graphic, QIcon(picture));
    }
    button->setIcon(icons.value(graphic));
    button->setIconSize(QSize(PaletteIconWidth, 34));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(false);
    connect(button, &QToolButton::clicked, this, [this, graphic] { pressGraphic(graphic); });
    // The button starts with no caption. refreshPaletteTips gives it text and a tooltip through
    // this map.
    m_palette[graphic] = button;
    return button;
}

QWidget *MouthWindow::buildPalette()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *treatments = new QGroupBox(QStringLiteral("Treatment"), panel);
    auto *grid = new QGridLayout(treatments);
    grid->setSpacing(3);
    const int columns = paletteColumns(m_showAdditionalFillings);
    int n = 0;
    for (int graphic : MainPalette) {
        // Buttons are laid out row-major. The 25 main graphics fill rows 0 to 8 in three columns.
        // With four columns, the extra fillings continue from n = 25, which is row 6, column 1.
        grid->addWidget(paletteButton(graphic, treatments), n / columns, n % columns);
        ++n;
    }
    if (m_showAdditionalFillings)
        for (int graphic : AdditionalFillings) {
            grid->addWidget(paletteButton(graphic, treatments), n / columns, n % columns);
            ++n;
        }
    layout->addWidget(treatments);

    auto *more = new QGroupBox(QStringLiteral("More"), panel);
    auto *moreGrid = new QGridLayout(more);
    moreGrid->setSpacing(3);
    n = 0;
    const auto addMore = [&](QPushButton *b) {
        moreGrid->addWidget(b, n / 3, n % 3);
        ++n;
    };
    // These buttons keep fixed captions with mnemonics. They are not in m_palette, so
    // refreshPaletteTips leaves them alone.
    const std::pair<const char *, int> graphicButtons[] = {
        {"Retainers", 25}, {"Pontic", 26},   {"Inlays", 27},        {"Crowns", 28},     {"Dentures", 29},
        {"&Watch Notes", 43}, {"Re&ason", 81}, {"Impacted", 44}, {"Caries", 86}};
    for (const auto &[caption, graphic] : graphicButtons) {
        QPushButton *b =
            practice::namedButton(QString::fromUtf8(caption), QStringLiteral("Graphic%1").arg(graphic), more);
        const int g = graphic;
        connect(b, &QPushButton::clicked, this, [this, g] { pressGraphic(g); });
        addMore(b);
    }
    QPushButton *moving = practice::namedButton(QStringLiteral("Moving Tooth"), QStringLiteral("MovingTooth"), more);
    // 38 falls in openPicker's 38 to 42 range, so this opens the moving-tooth picker.
    connect(moving, &QPushButton::clicked, this, [this] { openPicker(38); });
    addMore(moving);
    QPushButton *fillings =
        practice::namedButton(QStringLiteral("Other Fillings"), QStringLiteral("MoreFillings"), more);
    // openPicker's rules decide which picker kind graphic 20 gets.
    connect(fillings, &QPushButton::clicked, this, [this] { openPicker(20); });
    addMore(fillings);
    layout->addWidget(more);
    layout->addStretch();

    // All of the palette shows on a 1366 x 768 screen; one that the other
    // filling shapes make longer scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Palette"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(panel);
    const int buttonWidth = PaletteIconWidth + captionWidth(m_showAdditionalFillings) + PaletteButtonPadding;
    // The width fits whole columns plus group margins and a scroll bar. For example, three columns
    // take 3 × 140 + 28 plus the bar.
    scroll->setFixedWidth(columns * buttonWidth + PaletteGroupMargins + scroll->verticalScrollBar()->sizeHint().width());
    return scroll;
}

QWidget *MouthWindow::buildToothPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toothCaption = new QLabel(panel);
    m_toothCaption->setObjectName(QStringLiteral("theTooth"));
    m_toothCaption->setMinimumWidth(110);
    QFont font = m_toothCaption->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    m_toothCaption->setFont(font);
    layout->addWidget(m_toothCaption);
    const auto noteBox = [&](const QString &title, const QString &name, TreatmentIndex index) {
        auto *box = new QGroupBox(title, panel);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(4, 2, 4, 4);
        auto *edit = new QPlainTextEdit(box);
        edit->setObjectName(name);
        edit->setFixedHeight(54);
        edit->setTabChangesFocus(true);
        edit->setPlaceholderText(QStringLiteral("Type here, then press the button to chart it on the tooth"));
        inner->addWidget(edit);
        layout->addWidget(box, 1);
        // A note already charted on the tooth takes the new text as it is typed.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, index] {
            // Only typing in the focused box saves. Text set by showSelectedTooth does not write
            // back, and with no tooth chosen nothing is saved.
            if (edit->hasFocus() && !m_state.tooth.isEmpty())
                saveAnnotation(index, edit->toPlainText());
        });
        return edit;
    };
    m_reason = noteBox(QStringLiteral("Reason"), QStringLiteral("Reason"), ReasonIndex);
    m_watch = noteBox(QStringLiteral("Watch notes"), QStringLiteral("WatchNotes"), WatchNotesIndex);
    auto *bpe = new QGroupBox(QStringLiteral("BPE"), panel);
    auto *bpeGrid = new QGridLayout(bpe);
    bpeGrid->setSpacing(4);
    // Six BPE boxes, in two rows of three.
    for (int box = 0; box < 6; ++box) {
        auto *button = new QPushButton(bpe);
        button->setObjectName(QStringLiteral("BPE%1").arg(box + 1));
        button->setFixedSize(40, 26);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, [this, box] { clickBpe(box); });
        bpeGrid->addWidget(button, box / 3, box % 3);
        m_bpe[size_t(box)] = button;
    }
    // All six boxes share one tooltip that lists every score in the guide.
    guard([&] {
        QStringList guide;
        for (const BpeGuide &g : bpeGuide(m_services.db))
            guide << QStringLiteral("%1: %2").arg(g.score, g.description);
        for (QPushButton *b : m_bpe)
            b->setToolTip(guide.join(QLatin1Char('\n')));
    });
    layout->addWidget(bpe);
    return panel;
}

QWidget *MouthWindow::buildBottomBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 4, 0, 0);
    // Object names are Action1 to Action8 in list order, so reordering the list renames the
    // buttons.
    const std::pair<const char *, std::function<void()>> buttons[] = {
        {"Tooth &History", [this] { openToothHistory(); }},
        {"P&erio", [this] { openPerio(); }},
        {"Insert F&ull Perio", [this] { insertFullPerio(); }},
        {"Treatment &List", [this] {
             TreatmentCodeListWindow(m_services, m_state.course.id, this).exec();
         }},
        {"Supernumerar&y", [this] {
             SupernumeraryWindow(m_services, m_state, this).exec();
         }},
        {"Custom &Chart", [this] {
             // Custom charting may add items, so the whole chart is redrawn when the window
             // closes.
             ChartCustomWindow window(m_services, m_state, this);
             window.exec();
             redrawAll();
         }},
        {"Appro&val Charting", [this] {
             ApprovalChartingWindow(m_services, m_state.course.id, m_state.tooth, this).exec();
         }},
        {"FP17 F&orm", [this] { openWindow(QStringLiteral("FP17B Header")); }},
    };
    int n = 0;
    for (const auto &[caption, action] : buttons) {
        QPushButton *b = practice::namedButton(QString::fromUtf8(caption), QStringLiteral("Action%1").arg(++n), bar);
        connect(b, &QPushButton::clicked, this, action);
        layout->addWidget(b);
    }
    layout->addStretch();
    QPushButton *saveButton = practice::namedButton(QStringLiteral("&Save"), QStringLiteral("Save"), bar);
    connect(saveButton, &QPushButton::clicked, this, &MouthWindow::save);
    QPushButton *closeButton = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), bar);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(saveButton);
    layout->addWidget(closeButton);
    return bar;
}

void MouthWindow::refreshPaletteTips()
{
    guard([&] {
        const std::map<int, QString> instructions = chartInstructions(m_services.db);
        for (auto &[graphic, button] : m_palette) {
            // Fillings look up their instruction by the chosen material. Every other graphic uses
            // material::Sole.
            const TreatmentIndex index{graphic, markKindOf(graphic) == MarkKind::Filling ? m_state.material : material::Sole};
            const auto found = instructions.find(index.value());
            const QString text = found != instructions.end() && !found->second.isEmpty()
                ? found->second
                : QStringLiteral("Graphic %1").arg(graphic);
            button->setToolTip(text);
            // The caption: what the practice's chart index says, up to its first comma.
            const QString caption = text.section(QLatin1Char(','), 0, 0).section(QLatin1Char('('), 0, 0).trimmed();
            // The caption is also cut at the first '('. For example, "Pin retained (two pins)"
            // becomes "Pin retained".
            button->setText(twoLines(caption, button->fontMetrics(), captionWidth(m_showAdditionalFillings)));
        }
    });
}

// ---- The course on show ---------------------------------------------------

void MouthWindow::loadCourse(int course)
{
    // A course id of 0 means nothing has been loaded yet. Only the first load sets the child flag
    // and the mode.
    const bool first = m_state.course.id == 0;
    guard([&] {
        const std::optional<ChartCourse> loaded = loadChartCourse(m_services.db, course);
        if (!loaded) {
            // If the course is missing, state keeps the course already on show, and the widget
            // updates below redraw that course.
            tellNoRecord(m_services.prompter);
            return;
        }
        m_state.course = *loaded;
        m_state.dateOfBirth = dateOfBirthOnForm(m_services.db, loaded->form);
        // Each loaded course starts with no tooth chosen.
        m_state.tooth.clear();
        if (first) {
            // Young children are charted on the child chart, patients on a
            // private contract in private mode; both can be changed.
            const int age = ageOn(m_state.dateOfBirth, loaded->created);
            // A child is 0 to 11 years old at the course's creation. For example, 11 sets the
            // child chart and 12 does not. A negative age never counts as a child.
            m_state.child = age >= 0 && age < 12;
            const QString contract = people::contractOf(m_services.db, loaded->patient);
            // An empty contract or "NHS" gives NHS mode. Any other contract gives private mode.
            m_state.mode = !contract.isEmpty() && contract != QLatin1String("NHS") ? ChartMode::Private : ChartMode::Nhs;
            // Blocking the signals keeps setChildChart and setChartMode from running while the
            // controls are synced to state. Blocking m_private is enough, because it is the only
            // connected mode button.
            const QSignalBlocker childBlock(m_child), modeBlock(m_private);
            m_child->setChecked(m_state.child);
            (m_state.mode == ChartMode::Private ? m_private : m_nhs)->setChecked(true);
        }
        // The session records the course, form and patient, so other windows act on this record.
        m_services.session.currentCourse = loaded->id;
        m_services.session.currentClaimForm = loaded->form;
        m_services.session.currentPatient = loaded->patient;
        // prepareCharting runs before any drawing, using the state just set.
        prepareCharting(m_services, m_state);
        m_bpeScores = loadBpe(m_services.db, *loaded);
        m_heading->setText(chartHeading(m_services.db, *loaded));
        m_history = historyChartRows(m_services.db, loaded->form, loaded->id);
    });
    // This runs outside the guard, so a failed load still shows the scores already held.
    for (int box = 0; box < 6; ++box)
        m_bpe[size_t(box)]->setText(m_bpeScores[size_t(box)]);
    for (QuadrantChart *chart : m_quadrants) {
        chart->setChildChart(m_state.child);
        chart->setCaption(quadrantCaption(chart->quadrant(), m_state.child));
        chart->clearSelection();
        for (int position = 1; position <= 8; ++position)
            chart->setLabel(position, m_state.course.labels[size_t(labelSlot(chart->quadrant(), position))]);
    }
    fillRecords();
    // The header lines read the labels set just above, so they must follow that loop.
    fillHeaderLines();
    redrawAll();
    refreshPaletteTips();
    showSelectedTooth();
}

void MouthWindow::showCourse(int course)
{
    // The course being left is tidied before the next one loads.
    guard([&] { tidyCourse(m_services.db, m_state.course.id); });
    loadCourse(course);
}

void MouthWindow::fillRecords()
{
    const QSignalBlocker block(m_records);
    m_records->clear();
    guard([&] {
        for (const ChartRecord &record : chartRecords(m_services.db, m_state.course.form))
            m_records->addItem(toDisplayDate(record.created), record.course);
    });
    // If this course is not among the records, findData gives -1, which leaves no current item.
    m_records->setCurrentIndex(m_records->findData(m_state.course.id));
}

void MouthWindow::fillHeaderLines()
{
    // The arch's labels from the patient's right to left, spaced as the
    // chart's reset lines are ("8  7  6  5  4 3  2 1       1  2  3  4 5  6  7 8").
    static const char *const rightGaps[] = {"  ", "  ", "  ", "  ", " ", "  ", " "}; // after 8, 7 .. 2
    static const char *const leftGaps[] = {"  ", "  ", "  ", " ", "  ", "  ", " "};  // after 1, 2 .. 7
    const auto line = [this](Quadrant right, Quadrant left) {
        const QuadrantChart *r = m_quadrants[size_t(right)], *l = m_quadrants[size_t(left)];
        QString text;
        // Right-hand labels run from 8 down to 1. The gap after position p is rightGaps[8 - p], so
        // after 4 it is a single space, and there is none after 1.
        for (int position = 8; position >= 1; --position)
            text += r->shownLabel(position) + (position > 1 ? QLatin1String(rightGaps[8 - position]) : QLatin1String());
        text += QStringLiteral("       ");
        // Left-hand labels run from 1 up to 8. The gap after p is leftGaps[p - 1], and there is
        // none after 8.
        for (int position = 1; position <= 8; ++position)
            text += l->shownLabel(position) + (position < 8 ? QLatin1String(leftGaps[position - 1]) : QLatin1String());
        return text;
    };
    m_upperLine->setText(line(Quadrant::UpperRight, Quadrant::UpperLeft));
    m_lowerLine->setText(line(Quadrant::LowerRight, Quadrant::LowerLeft));
}

void MouthWindow::redrawAll()
{
    std::vector<ChartRow> rows;
    std::vector<PerioTooth> perio;
    // If either read fails, the charts keep what they last showed.
    if (!guard([&] {
            rows = courseChartRows(m_services.db, m_state.course.id);
            perio = perioTeeth(m_services.db, m_state.course.id);
        }))
        return;
    // This course's rows are combined with the history rows that loadCourse read.
    const ChartPicture picture = chartPicture(rows, m_history);
    for (QuadrantChart *chart : m_quadrants) {
        // Marks are cleared first, so a tooth with no rows loses its old marks.
        chart->clearMarks();
        for (int position = 1; position <= 8; ++position) {
            const auto found = picture.find(quadrantCode(chart->quadrant()) + QString::number(position));
            if (found != picture.end())
                chart->setMarks(position, found->second);
        }
    }
    for (const PerioTooth &tooth : perio) {
        ToothSites sites;
        sites.values = tooth.sites;
        sites.markers = tooth.markers;
        m_quadrants[size_t(quadrantOf(tooth.tooth))]->setSites(positionOf(tooth.tooth), sites);
    }
    // An empty list only recomputes the midline bridge flags.
    redrawTeeth({});
}

void MouthWindow::redrawTeeth(const std::vector<QString> &teeth)
{
    for (const QString &tooth : teeth) {
        std::vector<ChartRow> rows;
        // A failed read stops the loop, so the remaining teeth and the midline check are skipped.
        if (!guard([&] { rows = toothChartRows(m_services.db, m_state.course.id, tooth); }))
            return;
        m_quadrants[size_t(quadrantOf(tooth))]->setMarks(positionOf(tooth), toothPicture(rows, m_history, tooth));
    }
    // A bridge may run on across the midline.
    for (auto [right, left] : {std::pair{Quadrant::UpperRight, Quadrant::UpperLeft},
                               std::pair{Quadrant::LowerRight, Quadrant::LowerLeft}}) {
        // A bridge counts as crossing only when position 1 on both sides of the arch carries a
        // bridge part.
        const bool across = hasBridgePart(m_quadrants[size_t(right)]->marks(1))
            && hasBridgePart(m_quadrants[size_t(left)]->marks(1));
        m_quadrants[size_t(right)]->setBridgeAcrossMidline(across);
        m_quadrants[size_t(left)]->setBridgeAcrossMidline(across);
    }
}

// ---- The selected tooth ---------------------------------------------------

void MouthWindow::selectTooth(const QString &designation)
{
    const Quadrant quadrant = quadrantOf(designation);
    // Clearing the other quadrants leaves only one quadrant holding a selection.
    for (QuadrantChart *chart : m_quadrants)
        if (chart->quadrant() != quadrant)
            chart->clearSelection();
    m_quadrants[size_t(quadrant)]->setSelectedPosition(positionOf(designation));
    m_state.tooth = designation;
    showSelectedTooth();
}

void MouthWindow::showSelectedTooth()
{
    // Blocking the signals keeps the setPlainText calls below from triggering the save-on-type
    // handler.
    const QSignalBlocker reasonBlock(m_reason), watchBlock(m_watch);
    if (m_state.tooth.isEmpty()) {
        m_toothCaption->setText(QStringLiteral("No tooth"));
        m_reason->clear();
        m_watch->clear();
        return;
    }
    m_toothCaption->setText(QStringLiteral("Tooth ") + m_state.tooth);
    guard([&] {
        m_reason->setPlainText(reasonText(m_services.db, m_state.course.id, m_state.tooth));
        m_watch->setPlainText(watchText(m_services.db, m_state.course.id, m_state.tooth));
    });
}

void MouthWindow::saveAnnotation(TreatmentIndex index, const QString &text)
{
    guard([&] { updateAnnotation(m_services.db, m_state.course.id, m_state.tooth, index, text); });
}

void MouthWindow::moveSelection(Quadrant from, int key)
{
    const QuadrantChart *source = m_quadrants[size_t(from)];
    const bool upper = source->isUpper();
    const bool right = source->midlineOnRight();
    std::optional<Quadrant> target;
    int position = source->selectedPosition();
    // Which arrow crosses the midline depends on the side. From the right-hand chart it is
    // Key_Right, and the selection lands on position 1 of the quadrant opposite.
    if ((key == Qt::Key_Right && right) || (key == Qt::Key_Left && !right)) {
        // Across the midline to the neighbouring quadrant's first tooth.
        target = upper ? (right ? Quadrant::UpperLeft : Quadrant::UpperRight)
                       : (right ? Quadrant::LowerLeft : Quadrant::LowerRight);
        position = 1;
    } else if (key == Qt::Key_Down && upper) {
        target = right ? Quadrant::LowerRight : Quadrant::LowerLeft;
    } else if (key == Qt::Key_Up && !upper) {
        target = right ? Quadrant::UpperRight : Quadrant::UpperLeft;
    }
    if (!target)
        return;
    m_quadrants[size_t(*target)]->setFocus(Qt::OtherFocusReason);
    // A position below 1, when nothing was selected, becomes 1.
    selectTooth(quadrantCode(*target) + QString::number(std::max(1, position)));
}

void MouthWindow::changeLabel(Quadrant quadrant, int position, const QString &label)
{
    QuadrantChart *chart = m_quadrants[size_t(quadrant)];
    // The label is converted for storage for the current chart. The state slot then takes back
    // what the chart actually kept.
    chart->setLabel(position, labelToStore(label, position, m_state.child));
    m_state.course.labels[size_t(labelSlot(quadrant, position))] = chart->label(position);
    fillHeaderLines();
    // Labels are saved as soon as they change, not only on Save.
    guard([&] { saveLabels(m_services.db, m_state.course.id, m_state.course.labels); });
}

// ---- Charting -------------------------------------------------------------

void MouthWindow::pressGraphic(int graphic)
{
    ChartPress press;
    press.graphic = graphic;
    // Fillings carry their surface text, and the reason and watch graphics carry their box's text.
    if (markKindOf(graphic) == MarkKind::Filling)
        press.surfaceInfo = surfaceText(surfacesOf(graphic));
    if (graphic == ReasonIndex.graphic)
        press.annotation = m_reason->toPlainText();
    if (graphic == WatchNotesIndex.graphic)
        press.annotation = m_watch->toPlainText();
    place(press);
}

void MouthWindow::place(const ChartPress &press)
{
    guard([&] {
        const PressOutcome outcome = chart::pressGraphic(m_services, m_state, press);
        // When pressGraphic needs a picker, the picker opens and its choice comes back through
        // place.
        if (outcome.result == PressResult::NeedsPicker) {
            openPicker(press.graphic);
            return;
        }
        // Any result other than Stored leaves the chart as it was.
        if (outcome.result != PressResult::Stored)
            return;
        // Only graphics that do not open a picker become the one a place request repeats.
        if (!opensPicker(press.graphic))
            m_lastGraphic = press.graphic;
        redrawTeeth(outcome.teeth);
        // Charting a reason or watch note reloads both boxes from the database.
        if (press.graphic == ReasonIndex.graphic || press.graphic == WatchNotesIndex.graphic)
            showSelectedTooth();
    });
}

void MouthWindow::removeFromTooth(int graphic)
{
    guard([&] {
        // Nothing leaves the chart without a question: Enter alone never removes work.
        const std::vector<ChartRow> rows = toothChartRows(m_services.db, m_state.course.id, m_state.tooth);
        // The question is asked only when the graphic is charted on the selected tooth. Otherwise
        // removeGraphic runs without one.
        const bool charted =
            std::any_of(rows.begin(), rows.end(), [&](const ChartRow &r) { return r.index.graphic == graphic; });
        const QString what = PickerWindow::title(PickerWindow::kindForGraphic(graphic));
        if (charted
            && !m_services.prompter.askBeforeRemoving(
                QStringLiteral("Remove the %1 charted on %2?").arg(what.toLower(), m_state.tooth), what))
            return;
        redrawTeeth(removeGraphic(m_services, m_state, graphic));
    });
}

void MouthWindow::openPicker(int graphic)
{
    // Graphics 38 to 42 open the moving-tooth picker. Other picker graphics get their own kind,
    // and everything else opens the other-fillings picker.
    const PickerWindow::Kind kind = graphic >= 38 && graphic <= 42 ? PickerWindow::Kind::MovingTooth
        : opensPicker(graphic)                                      ? PickerWindow::kindForGraphic(graphic)
                                                                    : PickerWindow::Kind::MoreFillings;
    // The picker's choices are routed back to place and removeFromTooth, so they go through the
    // same storing and redrawing path.
    PickerWindow picker(kind, m_state.material, m_services.prompter,
                        {[this](const ChartPress &press) { place(press); },
                         [this](int g) { removeFromTooth(g); }},
                        this);
    picker.exec();
}

// ---- BPE, records, saving -------------------------------------------------

void MouthWindow::clickBpe(int box)
{
    // Each click moves the box to its next score, which is saved at once.
    m_bpeScores[size_t(box)] = nextBpeScore(m_bpeScores[size_t(box)]);
    m_bpe[size_t(box)]->setText(m_bpeScores[size_t(box)]);
    guard([&] { saveBpe(m_services.db, m_state.course, m_bpeScores); });
}

QString MouthWindow::bpeText(int box) const
{
    return m_bpe[size_t(box)]->text();
}

void MouthWindow::stepRecord(RecordStep step)
{
    std::optional<int> target;
    // If no record is returned, the current course stays on show.
    guard([&] { target = stepChartRecord(m_services.db, m_services.prompter, m_state.course.form, m_state.course.id, step); });
    if (target)
        showCourse(*target);
}

void MouthWindow::addRecord()
{
    int course = 0;
    guard([&] {
        course = addChartRecord(m_services.db, m_services.prompter, m_state.course, m_bpeScores,
                                m_services.clock.now());
    });
    // A course id of 0 means no record was added.
    if (course)
        showCourse(course);
}

void MouthWindow::save()
{
    // The success message appears only when every step succeeds. m_saveStep, if set, runs last
    // with the course id.
    if (guard([&] {
            saveLabels(m_services.db, m_state.course.id, m_state.course.labels);
            saveBpe(m_services.db, m_state.course, m_bpeScores);
            tidyCourse(m_services.db, m_state.course.id);
            if (m_saveStep)
                m_saveStep(m_state.course.id);
        }))
        m_services.prompter.inform(QStringLiteral("Record saved successfully"), QStringLiteral("Save record"));
}

void MouthWindow::setChildChart(bool child)
{
    m_state.child = child;
    {
        // The checkbox is synced with its signal blocked, so calling setChildChart directly does
        // not run it twice.
        const QSignalBlocker block(m_child);
        m_child->setChecked(child);
    }
    // The chart set for the new flag loads before the quadrants redraw their captions.
    guard([&] { loadChartSet(m_services.db, m_services.log, child); });
    for (QuadrantChart *chart : m_quadrants) {
        chart->setChildChart(child);
        chart->setCaption(quadrantCaption(chart->quadrant(), child));
    }
    fillHeaderLines();
    refreshPaletteTips();
}

void MouthWindow::setChartMode(ChartMode mode)
{
    m_state.mode = mode;
    {
        const QSignalBlocker block(m_private);
        (mode == ChartMode::Private ? m_private : m_nhs)->setChecked(true);
    }
    // Charting is prepared again for the new mode.
    guard([&] { prepareCharting(m_services, m_state); });
}

void MouthWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Another window (the claim form) may have priced another course meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_state.course.id)
        guard([&] { loadChartFeeScale(m_services, m_state); });
}

void MouthWindow::closeEvent(QCloseEvent *event)
{
    // The notes window opens before the course is tidied, and the close is never refused.
    if (m_services.prompter.askYesNo(QStringLiteral("Do you wish to add Patient Notes before leaving clinical Charting?"),
                                     QStringLiteral("Exit Clinical Charting")))
        openWindow(QStringLiteral("frmClinicalTreatmentNotesNHS"));
    guard([&] { tidyCourse(m_services.db, m_state.course.id); });
    event->accept();
}

// ---- The tooth menu and the windows around the chart ---------------------

void MouthWindow::openWindow(const QString &name)
{
    // The window named is opened for the patient on show, with 0 as the third value.
    m_modules.open(m_services, this, {name, m_state.course.patient, 0});
}

void MouthWindow::showToothMenu(Quadrant quadrant, int position, const QPoint &at)
{
    // Selecting the tooth first makes every menu action work on it.
    selectTooth(quadrantCode(quadrant) + QString::number(position));
    QuadrantChart *chart = m_quadrants[size_t(quadrant)];
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ToothMenu"));
    for (EruptionState state : {EruptionState::Unerupted, EruptionState::QuarterErupted, EruptionState::HalfErupted,
                                EruptionState::ThreeQuartersErupted, EruptionState::FullyErupted,
                                EruptionState::OverErupted})
        menu.addAction(eruptionEntry(state), this, [this, quadrant, position, chart, state] {
            changeLabel(quadrant, position, labelWithEruptionState(chart->shownLabel(position), state, m_state.child));
        });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Supernumerary Tooth"), this, [this] { SupernumeraryWindow(m_services, m_state, this).exec(); });
    const QString shown = chart->shownLabel(position);
    // The caption pairs the permanent digit of the label's first character with its deciduous
    // letter.
    QAction *tooth = menu.addAction(QStringLiteral("Tooth %1 / %2").arg(permanentDigitFor(shown.left(1)),
                                                                        deciduousLetterFor(permanentDigitFor(shown.left(1)))),
                                    this, [this, quadrant, position, chart] {
                                        changeLabel(quadrant, position, switchDeciduous(chart->shownLabel(position)));
                                    });
    // Only positions 1 to 5 can switch between permanent and deciduous.
    tooth->setEnabled(position <= 5);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Custom Chart"), this, [this] {
        ChartCustomWindow(m_services, m_state, this).exec();
        redrawAll();
    });
    menu.addAction(QStringLiteral("FP17 Form"), this, [this] { openWindow(QStringLiteral("FP17B Header")); });
    menu.addAction(QStringLiteral("Treatment"), this, [this] { openWindow(QStringLiteral("FP17B_Details")); });
    menu.addAction(QStringLiteral("Clinical Data"), this, [this] { openWindow(QStringLiteral("frmPTClinicalData")); });
    menu.addAction(QStringLiteral("Oral Health Assessment/Review"), this, [this] { openWindow(QStringLiteral("frmOHA")); });
    menu.addAction(QStringLiteral("Full Perio"), this, [this] { openFullPerio(m_services, m_state.course.patient); });
    menu.addAction(QStringLiteral("Duplicate Perio"), this, [this] { duplicatePerio(); });
    menu.addAction(QStringLiteral("Medical History"), this, [this] { openWindow(QStringLiteral("frmMedicalHistory")); });
    menu.addAction(QStringLiteral("Clinical Notes"), this,
                   [this] { openWindow(QStringLiteral("frmClinicalTreatmentNotesNHS")); });
    menu.addAction(QStringLiteral("Patient Record Card"), this, [this] {
        practice::startSiblingProgram(m_services, QStringLiteral("Patient Record Card"), QStringLiteral("PatientRecCard"),
                                      {}, QString::number(m_state.course.patient));
    });
    menu.addAction(QStringLiteral("Examination Check"), this,
                   [this] { openWindow(QStringLiteral("frmExaminationCheck")); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Print Chart"), this, [this] { printChart(); });
    menu.addAction(QStringLiteral("Printer Setup"), this, [this] {
        QPrinter printer;
        QPageSetupDialog(&printer, this).exec();
    });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Reset Chart Image"), this, [this] { resetChart(); });
    menu.exec(at);
}

void MouthWindow::openToothHistory()
{
    if (m_state.tooth.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please select a Tooth first"));
        return;
    }
    ToothHistoryWindow(m_services, m_state.course.patient, m_state.tooth, this).exec();
}

void MouthWindow::openPerio()
{
    if (m_state.tooth.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please select a Tooth first"));
        return;
    }
    PerioWindow(m_services, m_state.course, m_state.tooth, this).exec();
    // The perio window may change site values, so the chart is redrawn.
    redrawAll();
}

void MouthWindow::duplicatePerio()
{
    DuplicatePerioWindow(m_services, m_state.course, this).exec();
    redrawAll();
}

void MouthWindow::insertFullPerio()
{
    InsertFullPerioWindow(m_services, m_state.course, this).exec();
    redrawAll();
}

void MouthWindow::resetChart()
{
    bool removed = false;
    guard([&] { removed = resetChartImage(m_services, m_state.course.form); });
    if (removed) {
        // Resetting the image drops the stored history, so the history held in memory is cleared
        // before the redraw.
        m_history.clear();
        redrawAll();
    }
}

void MouthWindow::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The Mouth frame is found by the object name that buildMouth gave it.
    QWidget *mouth = findChild<QWidget *>(QStringLiteral("Mouth"));
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    // The scale fits the frame in both directions. For example, a 9000 × 6000 page and a 1000 ×
    // 600 frame give min(9, 10) = 9.
    const double scale = std::min(double(page.width()) / mouth->width(), double(page.height()) / mouth->height());
    painter.scale(scale, scale);
    // The heading is drawn before the frame, in the same scaled coordinates.
    painter.drawText(QPointF(0, -4), m_heading->text());
    mouth->render(&painter);
}

} // namespace kest::chart
