/*
 * Edits the oral health assessment of one course in a window of four tabs: assessment answers, the
 * tooth surface diagram, BPE, and risk with its ratings. editorFor makes each answer editor and
 * records a column binding. Through watch, it also ties the editor's change signal to one of four
 * unsaved-change flags. showAnswers and takeAnswers walk those bindings in both directions, and
 * m_showing keeps programmatic filling from counting as a change. reload reads the assessment and
 * its surface rows and redraws everything. Each tab saves its own group of columns, the surface
 * tab saves one section at a time and re-reads its rows after every write, and closing asks to
 * save whatever flags are still set.
 */
#include "oha/ui/OhaWindow.h"

#include "claims/Practitioners.h"
#include "core/DateText.h"
#include "oha/AssessmentReport.h"
#include "oha/BpeHistory.h"
#include "oha/OptionLists.h"
#include "oha/SurfaceSections.h"
#include "oha/ui/ToothSurfaceDiagram.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace kest::oha {

namespace {

const QString Title = QStringLiteral("Oral Health Assessment/Review");
constexpr int SectionNotesLength = 255; // the notes of a section: a few words, not a letter
// Upper limit of the spin box that editorFor gives a number column with neither an option list nor
// a rating override.
constexpr int LongestInterval = 99;     // months
// Index 0 is the blank entry for no score. showAnswers turns stored text into an index with
// indexOf, and takeSextants stores the chosen text back, so stored scores are these strings.
const QStringList BpeScores{QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("*")};
// A name's position here is the sextant index shared by m_sextants, m_markers, the assessment's
// sextant arrays and the history table's columns 1 to 6.
const QStringList SextantNames{QStringLiteral("Upper right"), QStringLiteral("Upper anterior"),
                               QStringLiteral("Upper left"), QStringLiteral("Lower left"),
                               QStringLiteral("Lower anterior"), QStringLiteral("Lower right")};

// What the window calls each answer column.
const std::map<QString, QString> &captions()
{
    // Built once, on the first call. A column missing from it is captioned by its own name, as
    // captionOfColumn shows.
    static const std::map<QString, QString> names{
        {QStringLiteral("ohatyp"), QStringLiteral("Type of Oral Assessment")},
        {QStringLiteral("patatt"), QStringLiteral("Pattern of patient attendance")},
        {QStringLiteral("patchoi"), QStringLiteral("Patient Choice")},
        {QStringLiteral("urgcasaca"), QStringLiteral("Urgent Assessment - Caries")},
        {QStringLiteral("urgcasapc"), QStringLiteral("Urgent Care Assessment - Plaque")},
        {QStringLiteral("medhist"), QStringLiteral("Medical History Taken?")},
        {QStringLiteral("asunca"), QStringLiteral("Assessment of Unerrupted Canines")},
        {QStringLiteral("sinsep"), QStringLiteral("Present of Sinus Sepsis in the mouth")},
        {QStringLiteral("edentate"), QStringLiteral("Is patient edentate?")},
        {QStringLiteral("orthoassess"), QStringLiteral("Has an Ortho Assessment been done")},
        {QStringLiteral("extexam"), QStringLiteral("Extra-oral examination done")},
        {QStringLiteral("declaration"), QStringLiteral("Declaration")},
        {QStringLiteral("softisass"), QStringLiteral("Soft tissue assessment")},
        {QStringLiteral("plaqcon"), QStringLiteral("Plaque control")},
        {QStringLiteral("reslev"), QStringLiteral("Restoration level in mouth")},
        {QStringLiteral("toosurlos"), QStringLiteral("Tooth surface loss")},
        {QStringLiteral("curprodes"), QStringLiteral("Current problems")},
        {QStringLiteral("curprodes_other"), QStringLiteral("Other problem")},
        {QStringLiteral("patfactor"), QStringLiteral("Caries patient factor")},
        {QStringLiteral("periopatfactor"), QStringLiteral("Perio patient factor")},
        {QStringLiteral("stpatfactor"), QStringLiteral("Soft tissue patient factor")},
        {QStringLiteral("tslpatfactor"), QStringLiteral("Tooth surface loss patient factor")},
        {QStringLiteral("recintovri"), QStringLiteral("Recall Interval Override")},
        {QStringLiteral("icmintovri"), QStringLiteral("ICM Interval Override")},
        {QStringLiteral("icmreq"), QStringLiteral("IC review requested")},
        {QStringLiteral("icmreqreason"), QStringLiteral("IC request reason")},
        {QStringLiteral("caplgiv"), QStringLiteral("Care plan given")},
        {QStringLiteral("trplgiv"), QStringLiteral("Treatment plan given")},
        {QStringLiteral("caretreareq"), QStringLiteral("Care and treatment required")},
        {QStringLiteral("treadat"), QStringLiteral("Treatment date")},
        {QStringLiteral("treaprob"), QStringLiteral("Treatment problem")},
        {QStringLiteral("adcareq"), QStringLiteral("Advanced care required")},
        {QStringLiteral("adcalev"), QStringLiteral("Advanced care level")},
        {QStringLiteral("adcacat"), QStringLiteral("Advanced care category")},
        {QStringLiteral("adcacat_other"), QStringLiteral("Other category")},
        {QStringLiteral("adcagdp"), QStringLiteral("By a general dental practitioner")},
        {QStringLiteral("adcagdpad"), QStringLiteral("Practitioner's details")},
        {QStringLiteral("adcaspec"), QStringLiteral("By a specialist")},
        {QStringLiteral("adcaspecrea"), QStringLiteral("Specialist reason")},
        {QStringLiteral("referral"), QStringLiteral("Referral")},
        {QStringLiteral("refreas"), QStringLiteral("Referral reason")},
        {QStringLiteral("referredto"), QStringLiteral("Referred to")},
        {QStringLiteral("referredto_txt"), QStringLiteral("Referred to (other)")},
        {QStringLiteral("referralSpecialty"), QStringLiteral("Referral specialty")},
    };
    return names;
}

QString captionOfColumn(const QString &column)
{
    const auto found = captions().find(column);
    // An unlisted column, such as "recintovri", is shown as its raw name.
    return found == captions().end() ? column : found->second;
}

// The four domains as the risk tab lists them, with their column stems.
struct DomainRow {
    Domain domain;
    const char *caption;
    const char *stem; // rag + stem + ovri, ovrireaval, ovrirea, ohr
};
// The array's order is only the row order on the risk tab. m_ratings and m_careCodeEdits are
// indexed by the domain's value instead.
constexpr std::array<DomainRow, 4> DomainRows{
    DomainRow{Domain::Caries, "Caries", "car"}, DomainRow{Domain::ToothSurfaceLoss, "Tooth surface loss", "ts"},
    DomainRow{Domain::Perio, "Periodontal", "per"}, DomainRow{Domain::SoftTissue, "Soft tissue", "st"}};

QString ragColumn(const DomainRow &row, const char *suffix)
{
    // Caries with "ovri" gives "ragcarovri"; with "ohr" it gives "ragcarohr".
    return QStringLiteral("rag") + QLatin1String(row.stem) + QLatin1String(suffix);
}

bool isOverriddenRating(const QString &column)
{
    // Matches the overridden-to column of a rating, such as "ragcarohr". editorFor asks only after
    // it finds no option list for the column.
    return column.startsWith(QLatin1String("rag")) && column.endsWith(QLatin1String("ohr"));
}

QString ragStyle(Rag rag)
{
    // Rag::None yields an empty style sheet, which clears the colour an earlier rating left on the
    // label.
    switch (rag) {
    case Rag::Red: return QStringLiteral("background: #c5221f; color: white; font-weight: bold; padding: 2px 8px");
    case Rag::Amber: return QStringLiteral("background: #f9ab00; color: black; font-weight: bold; padding: 2px 8px");
    case Rag::Green: return QStringLiteral("background: #188038; color: white; font-weight: bold; padding: 2px 8px");
    case Rag::None: break;
    }
    return {};
}

// Caries deepens from a pale to a strong red with the severity of the code.
QColor colourOf(const SectionSummary &summary)
{
    switch (summary.state) {
    case SectionState::Caries: {
        // Each channel moves from pale to strong with the severity: at 0.5, red is 252 + (224 -
        // 252) * 0.5 = 238, giving (238, 162, 157), with int() truncating.
        const auto mix = [&summary](int pale, int strong) { return int(pale + (strong - pale) * summary.severity); };
        return QColor(mix(252, 224), mix(222, 102), mix(218, 96));
    }
    case SectionState::Surface: return QColor(187, 214, 250);
    case SectionState::Noted: return QColor(226, 226, 226);
    case SectionState::Treatment: return QColor(196, 232, 200);
    case SectionState::Empty: break;
    }
    // An Empty state yields a default-constructed, invalid QColor.
    return {};
}

void fillCodeList(QListWidget *list, const std::vector<Option> &options)
{
    // Cleared first so that a refill never doubles the items. Each item carries its option code
    // under Qt::UserRole for checkCodes and checkedCodes.
    list->clear();
    for (const Option &option : options) {
        auto *item = new QListWidgetItem(option.caption, list);
        item->setData(Qt::UserRole, option.code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void checkCodes(QListWidget *list, const QString &codes)
{
    const QList<int> chosen = codesOfList(codes);
    // Every item is set, not only the chosen ones, so ticks left from another section or record
    // are removed. Chosen codes with no item are ignored.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(chosen.contains(list->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                               : Qt::Unchecked);
}

QString checkedCodes(const QListWidget *list)
{
    QList<int> codes;
    // Codes are collected in list order, whatever order they were ticked in.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            codes << list->item(i)->data(Qt::UserRole).toInt();
    return codeListText(codes);
}

void chooseData(QComboBox *box, int value)
{
    // findData gives -1 for a value with no item, and max turns that into index 0: the blank item
    // with data 0 that the callers here add first.
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold"));
    return label;
}

QString sectionCaption(const QString &tooth, int section)
{
    // For "UL6" and section 4 this reads "UL6 Mesial (section 4)". The surface name comes from the
    // designation-first surfaceName.
    return QStringLiteral("%1 %2 (section %3)").arg(tooth, surfaceName(tooth, section)).arg(section);
}

QScrollArea *scrolled(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(content);
    // Resizable, so the content takes the area's width and scrolls only when it is taller than the
    // area.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

// The heading, tab widget and care provider box exist before any tab is built, since
// buildAssessmentTab fills m_careProvider and re-parents it.
OhaWindow::OhaWindow(practice::Services &services, int course, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_course(course), m_heading(new QLabel(this)),
      m_tabs(new QTabWidget(this)), m_careProvider(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmOHA"));
    setWindowTitle(Title);
    platform::closeOnEscape(this);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setTextFormat(Qt::PlainText);

    // Loaded before the tabs are built: sectionPanel fills its lists from m_surfaceOptions, and
    // editorFor applies m_perioLimits. If the guard fails, the options stay empty and
    // m_perioLimits stays unset, so text editors are bounded only by their column width.
    guard(QStringLiteral("oral health assessment"), [this] {
        m_surfaceOptions = surfaceOptions(m_services.db);
        m_perioLimits.emplace(m_services.db, QStringLiteral("tblPerio"));
    });
    m_tabs->setObjectName(QStringLiteral("Tabs"));
    // The assessment tab is built first because buildRiskTab's mirrored patient-factor boxes find
    // the assessment tab's boxes by object name.
    m_tabs->addTab(buildAssessmentTab(), QStringLiteral("&Assessment"));
    m_tabs->addTab(buildSurfaceTab(), QStringLiteral("&Tooth surfaces"));
    m_tabs->addTab(buildBpeTab(), QStringLiteral("&BPE and perio"));
    m_tabs->addTab(buildRiskTab(), QStringLiteral("&Risk and screening"));

    auto *print = new practice::PrintButton(
        services.prompter,
        [this]() -> std::optional<practice::PrintDocument> {
            std::optional<practice::PrintDocument> document;
            // An assessment with id 0 has never been saved, so no report is read for it and no
            // document is returned.
            if (m_assessment.id == 0) {
                m_services.prompter.inform(QStringLiteral("Please save the assessment before printing its report."),
                                           Title);
                return document;
            }
            guard(QStringLiteral("print oral health report"), [&] {
                // The document stays empty if the guard's work does not complete; the report is
                // dated with the clock's current date.
                document = assessmentReport(m_services.db, m_assessment.id, m_services.clock.now().date());
            });
            return document;
        },
        this);
    print->setObjectName(QStringLiteral("Print"));
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    resize(1300, 720);
    // Called last, once every binding exists, so all editors are filled from the record.
    reload();
}

// ---- Building the tabs ------------------------------------------------------------------

QWidget *OhaWindow::editorFor(const QString &column, QWidget *parent)
{
    // The column must be one that findColumn knows. Its kind picks the editor, and its group picks
    // the change flag.
    const AssessmentColumn *found = findColumn(column);
    Q_ASSERT(found);
    QWidget *editor = nullptr;
    switch (found->kind) {
    case ColumnKind::Flag:
        editor = new QCheckBox(captionOfColumn(column), parent);
        break;
    case ColumnKind::Text: {
        auto *box = new QLineEdit(parent);
        // The column's width bounds the text; when m_perioLimits is loaded, it then applies its
        // own limit for the column.
        box->setMaxLength(found->width);
        if (m_perioLimits)
            m_perioLimits->limit(box, column);
        editor = box;
        break;
    }
    case ColumnKind::CodeList: {
        auto *list = new QListWidget(parent);
        // Options are read for each code-list column; if the read fails, the list stays empty.
        guard(QStringLiteral("oral health assessment"),
              [&] { fillCodeList(list, optionList(m_services.db, optionListOf(column))); });
        list->setMaximumHeight(110);
        editor = list;
        break;
    }
    case ColumnKind::Date:
        editor = new practice::DateBox(m_services, YearDigits::Four, parent);
        break;
    case ColumnKind::Number:
        // A number column with an option list gets a combo box, a rating override gets a Rag
        // combo, and any other number column gets a spin box.
        if (const QString list = optionListOf(column); !list.isEmpty()) {
            editor = optionBox(list, parent);
        } else if (isOverriddenRating(column)) {
            auto *box = new QComboBox(parent);
            box->addItem(QString(), 0);
            for (Rag rag : {Rag::Red, Rag::Amber, Rag::Green})
                box->addItem(ragText(rag), recordCodeOf(rag));
            editor = box;
        } else {
            auto *box = new QSpinBox(parent);
            box->setRange(0, LongestInterval);
            // The special value text shows at the minimum, so 0 appears blank rather than as "0".
            box->setSpecialValueText(QStringLiteral(" "));
            editor = box;
        }
        break;
    }
    // The object name is the column name, which patientFactors relies on when it finds the
    // original boxes with findChild.
    editor->setObjectName(column);
    m_bindings.push_back({column, editor});
    // A column of the Assessment group marks the assessment tab as changed; a column of any other
    // group marks the risk tab.
    watch(editor, found->group == ColumnGroup::Assessment ? Changes::Assessment : Changes::Risk);
    return editor;
}

QComboBox *OhaWindow::optionBox(const QString &list, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    // The blank first item has data 0, so a stored 0 selects it through chooseData, and an
    // unanswered box stores 0.
    box->addItem(QString(), 0);
    guard(QStringLiteral("oral health assessment"), [&] {
        for (const Option &option : optionList(m_services.db, list))
            box->addItem(option.caption, option.code);
    });
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    return box;
}

void OhaWindow::addRow(QGridLayout *grid, const QString &caption, QWidget *editor)
{
    // Appends below the rows used so far. A check box spans both columns and ignores the caption,
    // since it shows its own text.
    const int row = grid->rowCount();
    if (qobject_cast<QCheckBox *>(editor)) {
        grid->addWidget(editor, row, 0, 1, 2);
        return;
    }
    auto *label = new QLabel(caption, editor->parentWidget());
    // The buddy lets the caption's mnemonic move focus to the editor.
    label->setBuddy(editor);
    grid->addWidget(label, row, 0, Qt::AlignTop);
    grid->addWidget(editor, row, 1);
}

void OhaWindow::watch(QWidget *editor, Changes changes)
{
    const auto changed = [this, changes] {
        // The signals connected below also fire while showAnswers or showSection fill editors;
        // m_showing keeps those fills from counting as edits.
        if (m_showing)
            return;
        switch (changes) {
        case Changes::Assessment: m_assessmentChanged = true; break;
        case Changes::Bpe: m_bpeChanged = true; break;
        case Changes::Risk: m_riskChanged = true; break;
        case Changes::Section: m_sectionChanged = true; break;
        }
    };
    // One change signal per editor type, tested in the same order as showAnswers and takeAnswers.
    // An editor of any other type is never watched.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        connect(check, &QCheckBox::toggled, this, changed);
    else if (auto *date = qobject_cast<practice::DateBox *>(editor))
        connect(date, &practice::DateBox::dateEntered, this, changed);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        connect(line, &QLineEdit::textEdited, this, changed);
    else if (auto *list = qobject_cast<QListWidget *>(editor))
        connect(list, &QListWidget::itemChanged, this, changed);
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        connect(spin, &QSpinBox::valueChanged, this, changed);
}

// Without mirroring, the four factor boxes are bound, watched editors. With mirroring, they are
// unbound copies kept in step with those originals.
QWidget *OhaWindow::patientFactors(QWidget *parent, bool mirrored)
{
    auto *group = new QGroupBox(QStringLiteral("Patient factors"), parent);
    auto *grid = new QGridLayout(group);
    for (const char *name : {"patfactor", "periopatfactor", "stpatfactor", "tslpatfactor"}) {
        const QString column = QLatin1String(name);
        if (!mirrored) {
            addRow(grid, captionOfColumn(column), editorFor(column, group));
            continue;
        }
        // The risk tab shows the same answers: each box follows the other.
        auto *original = findChild<QComboBox *>(column);
        auto *copy = optionBox(optionListOf(column), group);
        // A different name keeps the copy apart from the bound original.
        copy->setObjectName(column + QStringLiteral("Risk"));
        // Linked index to index, which keeps the same answer only while both boxes list the same
        // options. The echo stops because setting the current index again emits nothing. A change
        // in the copy reaches the original, whose watch marks the assessment as changed.
        connect(original, &QComboBox::currentIndexChanged, copy, &QComboBox::setCurrentIndex);
        connect(copy, &QComboBox::currentIndexChanged, original, &QComboBox::setCurrentIndex);
        addRow(grid, captionOfColumn(column), copy);
    }
    return group;
}

QWidget *OhaWindow::buildAssessmentTab()
{
    auto *page = new QWidget(this);
    auto *history = new QGroupBox(QStringLiteral("History and setting"), page);
    auto *historyGrid = new QGridLayout(history);
    // Editors appear in this order; editorFor binds and watches each one.
    for (const char *name : {"ohatyp", "patatt", "patchoi", "urgcasaca", "urgcasapc", "medhist", "asunca", "sinsep",
                             "edentate", "orthoassess", "extexam"})
        addRow(historyGrid, captionOfColumn(QLatin1String(name)), editorFor(QLatin1String(name), history));

    auto *findings = new QGroupBox(QStringLiteral("Clinical findings"), page);
    auto *findingsGrid = new QGridLayout(findings);
    for (const char *name : {"softisass", "plaqcon", "reslev", "toosurlos", "curprodes", "curprodes_other"})
        addRow(findingsGrid, captionOfColumn(QLatin1String(name)), editorFor(QLatin1String(name), findings));

    auto *provider = new QGroupBox(QStringLiteral("Care provider and declaration"), page);
    auto *providerGrid = new QGridLayout(provider);
    // Made in the constructor and only placed here. It is not a bound column, so showAnswers and
    // takeAnswers handle it by hand.
    m_careProvider->setParent(provider);
    m_careProvider->setObjectName(QStringLiteral("CareProvider"));
    m_careProvider->addItem(QString(), 0);
    guard(QStringLiteral("oral health assessment"), [this] {
        // Each practitioner's payroll id is the item data that takeAnswers stores as careProvider.
        for (const claims::Practitioner &p : claims::practitioners(m_services.db))
            m_careProvider->addItem(p.showDentist, p.payrollId);
    });
    watch(m_careProvider, Changes::Assessment);
    addRow(providerGrid, QStringLiteral("Care pro&vider"), m_careProvider);
    // No caption is passed; a check box editor shows its own text across both columns.
    addRow(providerGrid, {}, editorFor(QStringLiteral("declaration"), provider));

    auto *save = practice::namedButton(QStringLiteral("&Save assessment"), QStringLiteral("SaveAssessment"), page);
    auto *remove = practice::namedButton(QStringLiteral("&Delete record"), QStringLiteral("DeleteRecord"), page);
    remove->setAutoDefault(false);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &OhaWindow::saveAssessment);
    // The assessment tab deletes with the CompleteRecord question; the risk tab uses
    // WithPerioAndRisk.
    connect(remove, &QPushButton::clicked, this, [this] { deleteRecord(DeleteQuestion::CompleteRecord); });

    auto *right = new QVBoxLayout;
    right->addWidget(findings);
    // The unmirrored call, which creates the bound factor boxes that the risk tab mirrors later.
    right->addWidget(patientFactors(page, false));
    right->addWidget(provider);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(history, 1);
    columns->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(remove);
    buttons->addWidget(save);

    auto *content = new QWidget(page);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(columns);
    contentLayout->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(scrolled(content, page), 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *OhaWindow::buildSurfaceTab()
{
    auto *page = new QWidget(this);
    m_diagram = new ToothSurfaceDiagram(page);
    // Choosing a section loads it into the panel. Activating it also moves focus to the caripres
    // list, so recording can start from the keyboard.
    connect(m_diagram, &ToothSurfaceDiagram::sectionChosen, this, &OhaWindow::showSection);
    connect(m_diagram, &ToothSurfaceDiagram::sectionActivated, this, [this] { m_caripres->setFocus(); });
    auto *hint = new QLabel(QStringLiteral("Choose a section of a tooth (click, or the arrow keys and Enter), then "
                                           "record what you find on it."),
                            page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(hint);
    layout->addWidget(m_diagram, 2);
    // The diagram gets twice the panel's share of spare height.
    layout->addWidget(sectionPanel(), 1);
    return page;
}

QWidget *OhaWindow::sectionPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("Section"), this);
    m_sectionTitle = new QLabel(QStringLiteral("No section chosen"), panel);
    m_sectionTitle->setObjectName(QStringLiteral("SectionTitle"));
    // All section editors sit in this container, so one setEnabled call can lock them until a
    // section is chosen.
    m_sectionEditors = new QWidget(panel);
    QWidget *box = m_sectionEditors;

    m_caripres = new QListWidget(box);
    m_caripres->setObjectName(QStringLiteral("caripres"));
    // Section editors are not column bindings: showSection fills them and saveSection reads them,
    // using the options the constructor loaded.
    fillCodeList(m_caripres, m_surfaceOptions.caripres);
    m_stattoosurf = new QListWidget(box);
    m_stattoosurf->setObjectName(QStringLiteral("stattoosurf"));
    fillCodeList(m_stattoosurf, m_surfaceOptions.stattoosurf);
    m_stattoo = new QComboBox(box);
    m_stattoo->setObjectName(QStringLiteral("stattoo"));
    // A blank item with data 0, which chooseData picks when the finding has no stattoo.
    m_stattoo->addItem(QString(), 0);
    for (const Option &option : m_surfaceOptions.stattoo)
        m_stattoo->addItem(option.caption, option.code);
    m_unerupted = new QCheckBox(QStringLiteral("Un&erupted"), box);
    m_unerupted->setObjectName(QStringLiteral("unerup"));
    m_restoration = new QCheckBox(QStringLiteral("Restoratio&n"), box);
    m_restoration->setObjectName(QStringLiteral("toores"));
    m_sectionNotes = new QLineEdit(box);
    m_sectionNotes->setObjectName(QStringLiteral("SectionNotes"));
    m_sectionNotes->setMaxLength(SectionNotesLength);
    // Any edit here marks the section as changed; showSection and settleChanges save it before
    // moving on or closing.
    for (QWidget *editor : std::initializer_list<QWidget *>{m_caripres, m_stattoosurf, m_stattoo, m_unerupted,
                                                           m_restoration, m_sectionNotes})
        watch(editor, Changes::Section);

    auto *saveSectionButton =
        practice::namedButton(QStringLiteral("&Save section"), QStringLiteral("SaveSection"), box);
    saveSectionButton->setAutoDefault(false);
    connect(saveSectionButton, &QPushButton::clicked, this, &OhaWindow::saveSection);

    m_treatmentCode = new QLineEdit(box);
    m_treatmentCode->setObjectName(QStringLiteral("TreatmentCode"));
    guard(QStringLiteral("oral health assessment"), [this] {
        // Bounds the code's length by the column it is stored in.
        practice::ColumnLimits(m_services.db, QStringLiteral("ToothSurfOHA")).limit(m_treatmentCode,
                                                                                 QStringLiteral("TreatmentCode"));
    });
    m_treatments = new QListWidget(box);
    m_treatments->setObjectName(QStringLiteral("Treatments"));
    auto *add = practice::namedButton(QStringLiteral("Add treat&ment"), QStringLiteral("AddTreatment"), box);
    auto *remove = practice::namedButton(QStringLiteral("Remo&ve treatment"), QStringLiteral("RemoveTreatment"), box);
    for (QPushButton *button : {add, remove})
        button->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &OhaWindow::addTreatment);
    // Return in the code field adds the treatment, just as the button does.
    connect(m_treatmentCode, &QLineEdit::returnPressed, this, &OhaWindow::addTreatment);
    connect(remove, &QPushButton::clicked, this, &OhaWindow::removeTreatment);

    auto *findings = new QGridLayout;
    const auto labelled = [box](const QString &caption, QWidget *editor) {
        auto *label = new QLabel(caption, box);
        label->setBuddy(editor);
        return label;
    };
    // Grid columns: 0 caripres, 1 stattoosurf, 2 stattoo and the two check boxes, 3 treatment
    // entry and the save button, 4 the list of proposed treatments.
    findings->addWidget(labelled(QStringLiteral("Car&ies present"), m_caripres), 0, 0);
    findings->addWidget(m_caripres, 1, 0, 3, 1);
    findings->addWidget(labelled(QStringLiteral("Surface stat&us"), m_stattoosurf), 0, 1);
    findings->addWidget(m_stattoosurf, 1, 1, 3, 1);
    findings->addWidget(labelled(QStringLiteral("T&ooth status"), m_stattoo), 0, 2);
    findings->addWidget(m_stattoo, 1, 2);
    findings->addWidget(m_unerupted, 2, 2);
    findings->addWidget(m_restoration, 3, 2);
    findings->addWidget(labelled(QStringLiteral("Notes"), m_sectionNotes), 4, 0);
    findings->addWidget(m_sectionNotes, 4, 1, 1, 2);
    findings->addWidget(saveSectionButton, 4, 3);
    findings->addWidget(labelled(QStringLiteral("Propose&d treatment"), m_treatmentCode), 0, 3);
    findings->addWidget(m_treatmentCode, 1, 3);
    auto *treatmentButtons = new QHBoxLayout;
    treatmentButtons->addWidget(add);
    treatmentButtons->addWidget(remove);
    findings->addLayout(treatmentButtons, 2, 3);
    findings->addWidget(m_treatments, 1, 4, 4, 1);
    findings->setColumnStretch(0, 2);
    findings->setColumnStretch(1, 2);
    findings->setColumnStretch(4, 2);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addLayout(findings);
    // Disabled until showSection has a tooth and section to record against.
    m_sectionEditors->setEnabled(false);

    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(m_sectionTitle);
    layout->addWidget(m_sectionEditors);
    return panel;
}

QWidget *OhaWindow::buildBpeTab()
{
    auto *page = new QWidget(this);
    auto *sextants = new QGroupBox(QStringLiteral("BPE of this assessment"), page);
    auto *grid = new QGridLayout(sextants);
    // Six sextants in two rows of three. The index i is shared with SextantNames and the
    // assessment's sextant arrays, and names the boxes Sector1 to Sector6 and SColor1 to SColor6.
    for (int i = 0; i < 6; ++i) {
        auto *score = new QComboBox(sextants);
        score->addItems(BpeScores);
        score->setObjectName(QStringLiteral("Sector%1").arg(i + 1));
        auto *marker = new QCheckBox(QStringLiteral("Marked"), sextants);
        marker->setObjectName(QStringLiteral("SColor%1").arg(i + 1));
        watch(score, Changes::Bpe);
        watch(marker, Changes::Bpe);
        auto *label = new QLabel(SextantNames[i], sextants);
        label->setBuddy(score);
        auto *cell = new QHBoxLayout;
        cell->addWidget(label);
        cell->addWidget(score);
        cell->addWidget(marker);
        grid->addLayout(cell, i / 3, i % 3);
        m_sextants[size_t(i)] = score;
        m_markers[size_t(i)] = marker;
    }
    auto *save = practice::namedButton(QStringLiteral("&Save BPE"), QStringLiteral("SaveBpe"), page);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &OhaWindow::saveBpe);
    m_bpeStatus = new QLabel(page);
    m_bpeStatus->setObjectName(QStringLiteral("BpeStatus"));

    // One date column, then one column per sextant.
    m_bpeHistory = new QTableWidget(0, 7, page);
    m_bpeHistory->setObjectName(QStringLiteral("BpeHistory"));
    QStringList headers{QStringLiteral("Date")};
    headers << SextantNames;
    m_bpeHistory->setHorizontalHeaderLabels(headers);
    m_bpeHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_bpeHistory->verticalHeader()->hide();
    // A read-only history: whole rows are selected, and nothing can be edited in place.
    m_bpeHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bpeHistory->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_bpeStatus, 1);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(sextants);
    layout->addWidget(heading(QStringLiteral("Earlier BPE of the patient (marked sextants in red)"), page));
    layout->addWidget(m_bpeHistory, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *OhaWindow::ratingsGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Rating"), this);
    auto *grid = new QGridLayout(group);
    const QStringList headers{QStringLiteral("Area"), QStringLiteral("Rating"), QStringLiteral("Override"),
                              QStringLiteral("Reason"), QStringLiteral("Reason text"), QStringLiteral("Overridden to"),
                              QString()};
    // Row 0 holds the headers; the empty last header sits over the care codes buttons.
    for (int c = 0; c < int(headers.size()); ++c)
        grid->addWidget(heading(headers[c], group), 0, c);
    for (const DomainRow &row : DomainRows) {
        const int r = grid->rowCount();
        // The domain's value, not its position in DomainRows, indexes m_ratings and
        // m_careCodeEdits.
        const int index = int(row.domain);
        grid->addWidget(new QLabel(QLatin1String(row.caption), group), r, 0);
        m_ratings[size_t(index)] = new QLabel(group);
        m_ratings[size_t(index)]->setObjectName(ratingColumn(row.domain));
        grid->addWidget(m_ratings[size_t(index)], r, 1);
        // The override column must be a Flag column, so that editorFor gives a check box here.
        auto *override = qobject_cast<QCheckBox *>(editorFor(ragColumn(row, "ovri"), group));
        override->setText(QStringLiteral("Override"));
        grid->addWidget(override, r, 2);
        grid->addWidget(editorFor(ragColumn(row, "ovrireaval"), group), r, 3);
        grid->addWidget(editorFor(ragColumn(row, "ovrirea"), group), r, 4);
        // The overridden-to column ends in "ohr", so editorFor gives it the Rag combo.
        grid->addWidget(editorFor(ragColumn(row, "ohr"), group), r, 5);
        auto *codes = practice::namedButton(QStringLiteral("Care codes..."),
                                            QStringLiteral("CareCodes") + ratingColumn(row.domain), group);
        codes->setAutoDefault(false);
        codes->setToolTip(QStringLiteral("The care codes the practice's rating table gives this rating"));
        // The domain is captured by value, so each button edits its own row.
        connect(codes, &QPushButton::clicked, this, [this, domain = row.domain] { editCareCodes(domain); });
        grid->addWidget(codes, r, 6);
        // Kept so that showRatings can enable a button only when a calculation gave that domain a
        // table row.
        m_careCodeEdits[size_t(index)] = codes;
    }
    m_overall = new QLabel(group);
    m_overall->setObjectName(QStringLiteral("OverallRating"));
    const int r = grid->rowCount();
    grid->addWidget(heading(QStringLiteral("Overall"), group), r, 0);
    grid->addWidget(m_overall, r, 1, Qt::AlignVCenter);
    grid->setColumnStretch(4, 1);
    return group;
}

QWidget *OhaWindow::intervalsGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Intervals (months)"), this);
    auto *grid = new QGridLayout(group);
    // The computed intervals are shown in labels the user cannot edit; only their override columns
    // have editors.
    m_recall = new QLabel(group);
    m_recall->setObjectName(QStringLiteral("recint"));
    m_icReview = new QLabel(group);
    m_icReview->setObjectName(QStringLiteral("icmint"));
    const std::array<std::pair<QString, QLabel *>, 2> intervals{
        std::pair{QStringLiteral("recint"), m_recall}, std::pair{QStringLiteral("icmint"), m_icReview}};
    const QStringList names{QStringLiteral("Recall"), QStringLiteral("IC Review")};
    for (int i = 0; i < 2; ++i) {
        const QString &stem = intervals[size_t(i)].first;
        grid->addWidget(heading(names[i], group), i, 0);
        grid->addWidget(intervals[size_t(i)].second, i, 1);
        // For the stem "recint" the columns are "recintovri", "recintovrireaval", "recintovrirea"
        // and "recintovriint".
        grid->addWidget(editorFor(stem + QStringLiteral("ovri"), group), i, 2);
        grid->addWidget(editorFor(stem + QStringLiteral("ovrireaval"), group), i, 3);
        grid->addWidget(editorFor(stem + QStringLiteral("ovrirea"), group), i, 4);
        auto *interval = editorFor(stem + QStringLiteral("ovriint"), group);
        interval->setToolTip(QStringLiteral("The interval overridden to, in months"));
        grid->addWidget(interval, i, 5);
    }
    grid->setColumnStretch(4, 1);
    auto *request = new QGridLayout;
    addRow(request, {}, editorFor(QStringLiteral("icmreq"), group));
    addRow(request, captionOfColumn(QStringLiteral("icmreqreason")), editorFor(QStringLiteral("icmreqreason"), group));
    // The IC review request goes on row 2, under both interval rows, spanning all six columns.
    grid->addLayout(request, 2, 0, 1, 6);
    return group;
}

QWidget *OhaWindow::buildRiskTab()
{
    auto *page = new QWidget(this);
    auto *content = new QWidget(page);

    auto *calculateButton =
        practice::namedButton(QStringLiteral("Ca&lculate rating"), QStringLiteral("Calculate"), content);
    calculateButton->setAutoDefault(false);
    connect(calculateButton, &QPushButton::clicked, this, &OhaWindow::calculate);
    m_careCodes = new QListWidget(content);
    m_careCodes->setObjectName(QStringLiteral("CareCodeList"));
    m_careCodes->setMaximumHeight(120);

    auto *factors = new QVBoxLayout;
    // The mirrored factor boxes; the assessment tab's originals must already exist.
    factors->addWidget(patientFactors(content, true));
    factors->addWidget(calculateButton);
    factors->addWidget(heading(QStringLiteral("Care codes"), content));
    factors->addWidget(m_careCodes);
    auto *top = new QHBoxLayout;
    top->addLayout(factors, 2);
    top->addWidget(ratingsGroup(), 3);

    // Each group is a column of captioned editors. The stretch after the last row keeps the rows
    // at the top when the groups differ in height.
    const auto groupOf = [this, content](const QString &title, std::initializer_list<const char *> columns) {
        auto *group = new QGroupBox(title, content);
        auto *grid = new QGridLayout(group);
        for (const char *name : columns)
            addRow(grid, captionOfColumn(QLatin1String(name)), editorFor(QLatin1String(name), group));
        grid->setRowStretch(grid->rowCount(), 1);
        return group;
    };
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        groupOf(QStringLiteral("Care plan"), {"caplgiv", "trplgiv", "caretreareq", "treadat", "treaprob"}));
    bottom->addWidget(groupOf(QStringLiteral("Advanced care"), {"adcareq", "adcalev", "adcacat", "adcacat_other",
                                                                "adcagdp", "adcagdpad", "adcaspec", "adcaspecrea"}));
    bottom->addWidget(groupOf(QStringLiteral("Referral"),
                              {"referral", "refreas", "referredto", "referredto_txt", "referralSpecialty"}));

    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addLayout(top);
    contentLayout->addWidget(intervalsGroup());
    contentLayout->addLayout(bottom);
    contentLayout->addStretch(1);

    auto *save = practice::namedButton(QStringLiteral("&Save risk and screening"), QStringLiteral("SaveRisk"), page);
    auto *remove =
        practice::namedButton(QStringLiteral("&Delete this record"), QStringLiteral("DeleteThisRecord"), page);
    for (QPushButton *button : {save, remove})
        button->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &OhaWindow::saveRisk);
    connect(remove, &QPushButton::clicked, this, [this] { deleteRecord(DeleteQuestion::WithPerioAndRisk); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(remove);
    buttons->addWidget(save);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(scrolled(content, page), 1);
    layout->addLayout(buttons);
    return page;
}

// ---- Showing and taking the record ---------------------------------------------------------

void OhaWindow::reload()
{
    guard(QStringLiteral("oral health assessment"), [this] {
        // When openAssessment yields nothing, the assessment already held is kept. Surface rows
        // are read only for a saved assessment, one with an id.
        if (auto opened = openAssessment(m_services.db, m_course))
            m_assessment = std::move(*opened);
        m_surfaceRows = m_assessment.id ? surfaceRows(m_services.db, m_assessment.id) : std::vector<SurfaceRow>{};
        // Table rows come only from calculate, so after a reload every care codes button is
        // disabled.
        m_ratingRows = {};
    });
    showHeading();
    showAnswers();
    showRatings();
    showCareCodes();
    showSurfaceRows();
    showBpeHistory();
    // Whatever the editors held before, the freshly shown record counts as unchanged.
    m_assessmentChanged = m_bpeChanged = m_riskChanged = m_sectionChanged = false;
    // Shows the chosen section again from the re-read rows. m_sectionChanged is already false, so
    // showSection saves nothing first.
    if ((m_shownSection > 0))
        showSection(m_shownTooth, m_shownSection);
}

void OhaWindow::showHeading()
{
    QString patient;
    // The name is read inside the guard; if the read fails, it stays empty.
    guard(QStringLiteral("oral health assessment"),
          [&] { patient = people::personName(m_services.db, m_assessment.patient); });
    // The heading reads "new assessment" until the first save gives the record an id.
    const QString record = m_assessment.id
                               ? QStringLiteral("assessment of %1").arg(toDisplayDate(m_assessment.created.date()))
                               : QStringLiteral("new assessment");
    m_heading->setText(QStringLiteral("%1: %2").arg(patient, record));
}

std::vector<practice::DateBox *> OhaWindow::dateBoxes() const
{
    // Every DateBox in all four tabs, so commitDates sees every date editor before either save
    // goes ahead.
    const QList<practice::DateBox *> boxes = findChildren<practice::DateBox *>();
    return {boxes.begin(), boxes.end()};
}

void OhaWindow::showAnswers()
{
    // Set for the whole fill, so no watched signal raises a change flag.
    m_showing = true;
    for (const Binding &binding : m_bindings) {
        const QString &column = binding.column;
        // The type tests run in the same order as in watch and takeAnswers, so each editor is read
        // and written as the same kind.
        if (auto *box = qobject_cast<QComboBox *>(binding.editor))
            chooseData(box, m_assessment.number(column));
        else if (auto *check = qobject_cast<QCheckBox *>(binding.editor))
            check->setChecked(m_assessment.flag(column));
        else if (auto *date = qobject_cast<practice::DateBox *>(binding.editor))
            date->setDate(m_assessment.date(column));
        else if (auto *line = qobject_cast<QLineEdit *>(binding.editor))
            line->setText(m_assessment.text(column));
        else if (auto *list = qobject_cast<QListWidget *>(binding.editor))
            checkCodes(list, m_assessment.text(column));
        else if (auto *spin = qobject_cast<QSpinBox *>(binding.editor))
            spin->setValue(m_assessment.number(column));
    }
    chooseData(m_careProvider, m_assessment.careProvider);
    for (size_t i = 0; i < m_sextants.size(); ++i) {
        // Stored text that is not in BpeScores, including empty text, selects index 0, the blank
        // score.
        m_sextants[i]->setCurrentIndex(std::max(0, int(BpeScores.indexOf(m_assessment.sextants[i]))));
        m_markers[i]->setChecked(m_assessment.sextantMarkers[i] != 0);
    }
    m_showing = false;
}

void OhaWindow::takeAnswers(ColumnGroup group)
{
    for (const Binding &binding : m_bindings) {
        const QString &column = binding.column;
        // Only the columns of the group being saved are copied into m_assessment.
        if (findColumn(column)->group != group)
            continue;
        if (auto *box = qobject_cast<QComboBox *>(binding.editor))
            m_assessment.setNumber(column, box->currentData().toInt());
        else if (auto *check = qobject_cast<QCheckBox *>(binding.editor))
            m_assessment.setFlag(column, check->isChecked());
        else if (auto *date = qobject_cast<practice::DateBox *>(binding.editor))
            m_assessment.setDate(column, date->date());
        else if (auto *line = qobject_cast<QLineEdit *>(binding.editor))
            m_assessment.setText(column, line->text());
        else if (auto *list = qobject_cast<QListWidget *>(binding.editor))
            m_assessment.setText(column, checkedCodes(list));
        else if (auto *spin = qobject_cast<QSpinBox *>(binding.editor))
            m_assessment.setNumber(column, spin->value());
    }
    // The care provider and the sextants are taken only with the assessment group.
    if (group != ColumnGroup::Assessment)
        return;
    m_assessment.careProvider = m_careProvider->currentData().toInt();
    takeSextants();
}

void OhaWindow::takeSextants()
{
    for (size_t i = 0; i < m_sextants.size(); ++i) {
        m_assessment.sextants[i] = m_sextants[i]->currentText();
        const int stored = m_assessment.sextantMarkers[i];
        // Ticked with a stored nonzero marker, the stored value is kept. Ticked with a stored 0,
        // the marker becomes MarkedSextant. Unticked, it becomes 0.
        m_assessment.sextantMarkers[i] = m_markers[i]->isChecked() ? (stored ? stored : MarkedSextant) : 0;
    }
}

void OhaWindow::showRating(QLabel *label, Rag rag)
{
    label->setText(ragText(rag));
    label->setStyleSheet(ragStyle(rag));
}

void OhaWindow::showRatings()
{
    std::vector<Rag> rated;
    for (const DomainRow &row : DomainRows) {
        // Each domain's rating is stored as a record code in its rating column and turned back
        // into a Rag here.
        const Rag rag = ragFromRecordCode(m_assessment.number(ratingColumn(row.domain)));
        showRating(m_ratings[size_t(row.domain)], rag);
        rated.push_back(rag);
        // Enabled only while m_ratingRows holds the row that a calculation found for the domain.
        m_careCodeEdits[size_t(row.domain)]->setEnabled(m_ratingRows[size_t(row.domain)].has_value());
    }
    // The overall rating comes from the four domain ratings, in DomainRows order.
    showRating(m_overall, overallRating(rated));
    // Zero or less shows as blank rather than as a number.
    const auto interval = [](int months) { return months > 0 ? QString::number(months) : QString(); };
    m_recall->setText(interval(m_assessment.number(QStringLiteral("recint"))));
    m_icReview->setText(interval(m_assessment.number(QStringLiteral("icmint"))));
}

void OhaWindow::showCareCodes()
{
    m_careCodes->clear();
    // An unsaved assessment has no care codes, so the list stays empty.
    if (m_assessment.id == 0)
        return;
    guard(QStringLiteral("oral health assessment"), [this] {
        for (const CareCode &code : careCodesOfAssessment(m_services.db, m_assessment.id))
            m_careCodes->addItem(QStringList{code.code, code.description}.join(QStringLiteral("  ")).trimmed());
    });
}

void OhaWindow::showSurfaceRows()
{
    // Cleared first, so a section whose rows are gone loses its mark.
    m_diagram->clearMarks();
    std::map<std::pair<QString, int>, std::vector<SurfaceRow>> bySection;
    for (const SurfaceRow &row : m_surfaceRows) {
        // Rows store a tooth number, while the diagram is keyed by designation, so each row's
        // number is converted before grouping.
        const QString tooth = chart::designationFromToothNumber(row.tooth);
        bySection[{tooth, row.section}].push_back(row);
        // Any unerupted row marks the whole tooth with "U".
        if (row.unerupted)
            m_diagram->setToothNote(tooth, QStringLiteral("U"));
    }
    for (const auto &[place, rows] : bySection) {
        // One summary per tooth and section, built from all of that section's finding and
        // treatment rows.
        const SectionSummary summary = summariseSection(rows, m_surfaceOptions);
        m_diagram->setMark(place.first, place.second, {summary.text, colourOf(summary), summary.toolTip});
    }
}

void OhaWindow::showBpeHistory()
{
    // Emptied before refilling; if the read fails, the table stays empty.
    m_bpeHistory->setRowCount(0);
    guard(QStringLiteral("oral health assessment"), [this] {
        for (const BpeExamination &exam : earlierBpe(m_services.db, m_assessment.patient, m_assessment.id)) {
            const int row = m_bpeHistory->rowCount();
            m_bpeHistory->insertRow(row);
            m_bpeHistory->setItem(row, 0, new QTableWidgetItem(toDisplayDate(exam.date)));
            for (int i = 0; i < 6; ++i) {
                auto *item = new QTableWidgetItem(exam.sextants[size_t(i)]);
                item->setTextAlignment(Qt::AlignCenter);
                // Marked sextants are drawn in red text, as the heading above the table says.
                if (exam.markers[size_t(i)])
                    item->setForeground(QColor(197, 34, 31));
                m_bpeHistory->setItem(row, i + 1, item);
            }
        }
    });
}

// ---- Saving, rating, deleting ---------------------------------------------------------------

bool OhaWindow::saveAssessment()
{
    // A date that cannot be committed stops the save before any answer is taken.
    if (!practice::commitDates(dateBoxes()))
        return false;
    takeAnswers(ColumnGroup::Assessment);
    SaveOutcome outcome = SaveOutcome::Failed;
    // outcome stays Failed if the guard's work does not complete.
    guard(QStringLiteral("save oral health assessment"),
          [&] { outcome = saveAssessmentTab(m_services, m_assessment); });
    if (outcome != SaveOutcome::Saved)
        return false;
    m_assessmentChanged = m_bpeChanged = false; // the sextants go with the assessment
    // The heading changes from "new assessment" once the record has an id, and the BPE history is
    // read again after the sextants are saved.
    showHeading();
    showBpeHistory();
    return true;
}

bool OhaWindow::saveBpe()
{
    // Only the sextants are taken; the other assessment answers stay in their editors.
    takeSextants();
    const bool saved = guard(QStringLiteral("save BPE"), [this] {
        saveSextants(m_services.db, m_assessment, m_services.clock.now());
    });
    if (!saved)
        return false;
    // Only the BPE flag is cleared; the assessment flag stays set if other answers were edited.
    m_bpeChanged = false;
    // Shows the clock's hours and minutes, so the user can see when the last save happened.
    const QString at = m_services.clock.now().toString(QStringLiteral("HH:mm"));
    m_bpeStatus->setText(QStringLiteral("BPE saved at %1").arg(at));
    showHeading();
    showBpeHistory();
    return true;
}

bool OhaWindow::saveRisk()
{
    if (!practice::commitDates(dateBoxes()))
        return false;
    takeAnswers(ColumnGroup::Risk);
    SaveOutcome outcome = SaveOutcome::Failed;
    guard(QStringLiteral("save oral health assessment"), [&] { outcome = saveRiskTab(m_services, m_assessment); });
    if (outcome != SaveOutcome::Saved)
        return false;
    m_riskChanged = false;
    return true;
}

void OhaWindow::calculate()
{
    // The rating reads the stored answers: what the assessment tab holds is saved first.
    if ((m_assessmentChanged || m_assessment.id == 0) && !saveAssessment())
        return;
    // Pending BPE changes are stored too; a failure of either save stops the calculation.
    if (m_bpeChanged && !saveBpe())
        return;
    guard(QStringLiteral("oral health rating"), [this] {
        const RatingResult result = calculateRating(m_services, m_assessment.id);
        for (const DomainRating &rating : result.domains) {
            // Results go into m_assessment, and each domain's table row is kept for editCareCodes;
            // no change flag is raised here.
            m_assessment.setNumber(ratingColumn(rating.domain), recordCodeOf(rating.rag));
            m_ratingRows[size_t(rating.domain)] = rating.row;
        }
        // An interval that the result leaves out keeps its previous value.
        if (result.recall)
            m_assessment.setNumber(QStringLiteral("recint"), *result.recall);
        if (result.icReview)
            m_assessment.setNumber(QStringLiteral("icmint"), *result.icReview);
    });
    showRatings();
    showCareCodes();
}

void OhaWindow::editCareCodes(Domain domain)
{
    // A reference into m_ratingRows, so the update below is seen by later calls.
    const std::optional<RagRow> &row = m_ratingRows[size_t(domain)];
    if (!row)
        return;
    const std::optional<QString> codes = m_services.prompter.askText(
        QStringLiteral("Care codes of this rating, joined by \"+\" (the practice's table, for every patient):"),
        QStringLiteral("Care codes"), row->dentaction);
    // Cancelling, or returning the text unchanged, does nothing.
    if (!codes || *codes == row->dentaction)
        return;
    guard(QStringLiteral("oral health rating table"), [&] {
        // The trimmed text is written to the table and then to the kept row, so the next prompt
        // shows what was stored. The kept row changes only once the write has completed.
        setDentistActions(m_services.db, row->idx, codes->trimmed());
        m_ratingRows[size_t(domain)]->dentaction = codes->trimmed();
    });
}

void OhaWindow::deleteRecord(DeleteQuestion question)
{
    // An unsaved assessment has nothing to delete.
    if (m_assessment.id == 0)
        return;
    bool deleted = false;
    guard(QStringLiteral("delete oral health assessment"),
          [&] { deleted = deleteAssessment(m_services, m_assessment.id, question); });
    // After a deletion, the window reads the course's assessment again.
    if (deleted)
        reload();
}

// ---- The surface tab ---------------------------------------------------------------------

QString OhaWindow::chosenToothNumber() const
{
    // The same conversion that showSection uses to match rows, so saved rows are found again.
    return chart::toothNumberFromDesignation(m_shownTooth, false);
}

void OhaWindow::showSection(const QString &tooth, int section)
{
    // Leaving a section keeps what was recorded on it.
    if (m_sectionChanged && !saveSection())
        return;
    // Reached only when there was nothing to save or the save succeeded; after a failed save, the
    // old section stays shown.
    m_shownTooth = tooth;
    m_shownSection = section;
    m_sectionTitle->setText(sectionCaption(tooth, section));
    m_sectionEditors->setEnabled(true);
    const QString number = chart::toothNumberFromDesignation(tooth, false);
    // A default row, so a section with no finding clears every editor.
    SurfaceRow finding;
    m_treatments->clear();
    for (const SurfaceRow &row : m_surfaceRows) {
        if (row.tooth != number || row.section != section)
            continue;
        // The row with FindingCode holds the findings. Every other row is a proposed treatment,
        // listed with its row id for removeTreatment.
        if (row.code == FindingCode) {
            finding = row;
            continue;
        }
        auto *item = new QListWidgetItem(QStringList{row.code, row.shortMsg}.join(QStringLiteral("  ")).trimmed(),
                                         m_treatments);
        item->setData(Qt::UserRole, row.id);
    }
    // Filling the editors must not count as an edit.
    m_showing = true;
    checkCodes(m_caripres, finding.caripres);
    checkCodes(m_stattoosurf, finding.stattoosurf);
    chooseData(m_stattoo, finding.stattoo);
    m_unerupted->setChecked(finding.unerupted);
    m_restoration->setChecked(finding.restoration != 0);
    m_sectionNotes->setText(finding.notes);
    m_showing = false;
    m_sectionChanged = false;
}

bool OhaWindow::saveSection()
{
    // Nothing is saved until a section has been chosen.
    if (!(m_shownSection > 0))
        return false;
    SurfaceEntry entry;
    entry.tooth = chosenToothNumber();
    entry.section = m_shownSection;
    entry.caripres = checkedCodes(m_caripres);
    entry.stattoosurf = checkedCodes(m_stattoosurf);
    entry.stattoo = m_stattoo->currentData().toInt();
    entry.unerupted = m_unerupted->isChecked();
    // The restoration flag is stored as StoredYes or 0.
    entry.restoration = m_restoration->isChecked() ? StoredYes : 0;
    entry.notes = m_sectionNotes->text().trimmed();
    // The rows are read again after the write, so the diagram and later showSection calls see what
    // was stored. If either step fails, saved is false and the change flag stays set.
    const bool saved = guard(QStringLiteral("save tooth surface"), [&] {
        saveToothSurface(m_services, m_assessment, entry);
        m_surfaceRows = surfaceRows(m_services.db, m_assessment.id);
    });
    if (!saved)
        return false;
    m_sectionChanged = false;
    showSurfaceRows();
    // ": saved" is added to the caption to confirm the write.
    m_sectionTitle->setText(sectionCaption(m_shownTooth, m_shownSection) + QStringLiteral(": saved"));
    return true;
}

void OhaWindow::addTreatment()
{
    if (!(m_shownSection > 0))
        return;
    const QString code = m_treatmentCode->text().trimmed();
    // An empty code is refused, and so is FindingCode, which would read as the section's finding
    // row.
    if (code.isEmpty() || code == FindingCode) {
        m_services.prompter.inform(QStringLiteral("Proposed treatment: please enter the treatment code."), Title);
        m_treatmentCode->setFocus();
        return;
    }
    SurfaceEntry entry;
    entry.tooth = chosenToothNumber();
    entry.section = m_shownSection;
    // An entry with a code and no findings, saved as a treatment row.
    entry.code = code;
    const bool saved = guard(QStringLiteral("save tooth surface"), [&] {
        saveToothSurface(m_services, m_assessment, entry);
        m_surfaceRows = surfaceRows(m_services.db, m_assessment.id);
    });
    if (!saved)
        return;
    m_treatmentCode->clear();
    showSurfaceRows();
    // Showing the section again refreshes the treatment list; it first saves any unsaved edits to
    // the section's findings.
    showSection(m_shownTooth, m_shownSection);
}

void OhaWindow::removeTreatment()
{
    // Nothing happens when no treatment is selected or the user declines.
    const QListWidgetItem *item = m_treatments->currentItem();
    if (!item || !m_services.prompter.askBeforeRemoving(
                     QStringLiteral("Remove the proposed treatment %1 from this section?").arg(item->text()), Title))
        return;
    // The row id that showSection set identifies the stored row.
    const int row = item->data(Qt::UserRole).toInt();
    // The rows are read again after the removal, so both the diagram and the list reflect it.
    guard(QStringLiteral("remove tooth surface"), [&] {
        removeSurfaceRow(m_services.db, m_assessment.id, row);
        m_surfaceRows = surfaceRows(m_services.db, m_assessment.id);
    });
    showSurfaceRows();
    // As in addTreatment, pending finding edits are saved before the section is shown again.
    showSection(m_shownTooth, m_shownSection);
}

// ---- Closing -----------------------------------------------------------------------------

bool OhaWindow::hasUnsavedChanges() const
{
    return m_assessmentChanged || m_bpeChanged || m_riskChanged || m_sectionChanged;
}

bool OhaWindow::settleChanges()
{
    if (!hasUnsavedChanges())
        return true;
    // Yes saves, No closes without saving, and Cancel keeps the window open.
    switch (m_services.prompter.askYesNoCancel(QStringLiteral("Do you want to save the changes to the assessment?"),
                                               Title)) {
    case platform::Answer::Yes:
        // Each changed part is saved in turn, and the first failure keeps the window open.
        // saveAssessment also clears m_bpeChanged, so the BPE save is skipped after it.
        return (!m_assessmentChanged || saveAssessment()) && (!m_bpeChanged || saveBpe())
               && (!m_riskChanged || saveRisk()) && (!m_sectionChanged || saveSection());
    case platform::Answer::No: return true;
    case platform::Answer::Cancel: return false;
    }
    return false;
}

void OhaWindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open after Cancel or a failed save.
    if (settleChanges())
        event->accept();
    else
        event->ignore();
}

bool OhaWindow::guard(const QString &where, const std::function<void()> &work)
{
    // Returns tryAction's result, which the save methods here treat as whether the work completed.
    return practice::tryAction(m_services, where, work);
}

} // namespace kest::oha
