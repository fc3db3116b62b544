/*
 * A dialog for editing one course's clinical data set: tick boxes, count boxes, per-position ticks
 * and BPE sextant scores on one tab, and the course's items on another. Each widget is stored
 * under its code in m_ticks, m_counts or m_sextants while the groups are built, and load walks
 * those maps. Every change is written at once through write, which runs the store call and then
 * reloads the whole dialog from the database, so the widgets always show what is stored. Count
 * boxes are written when editing ends with a change, on Save, or removed with the Delete key.
 * Closing is refused while any count box holds an edit that has not been written.
 */
#include "claims/ui/ClinicalDataWindow.h"

#include "chart/TreatmentItems.h"
#include "claims/ClaimForm.h"
#include "claims/ClinicalData.h"
#include "claims/ClinicalDataCodes.h"
#include "claims/ui/CourseItemList.h"
#include "core/DateText.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("Clinical Data Set");
const QString Where = QStringLiteral("clinical data");
// Also sets the count boxes' maximum length: three characters, from the three digits of 999.
constexpr int LargestCount = 999;

// Codes are laid out in this order, filling the treatment group column by column.
const QStringList TreatmentCodes{"9301", "9302", "9303", "9304", "9305", "9306", "9307", "9308", "9309", "9310",
                                 "9311", "9312", "9313", "9314", "9315", "9316", "9317", "9318", "9319", "9399"};
const QStringList OrthodonticCodes{"9401", "9402", "9403", "9404", "9405", "9406", "9407"};
const QStringList ExaminationCodes{"9501", "9502", "9506", "9507", "9509", "9511", "9512", "9513", "9515"};
const QString RecallCode = QStringLiteral("9172");
const QString PreventionCode = QStringLiteral("9173");
const QStringList QuadrantCaptions{"UR", "UL", "LL", "LR"};
const QStringList PlaqueCaptions{"1", "2", "3", "4"};
const QStringList SextantCaptions{"UR", "UA", "UL", "LL", "LA", "LR"};
const QStringList SextantNames{"upper right", "upper anterior", "upper left", "lower left", "lower anterior",
                               "lower right"};

// Callers pass only codes that findClinicalDataCode knows; the result is used without a check.
const ClinicalDataCode &dataCode(const QString &code)
{
    return *findClinicalDataCode(code);
}

// A caption as a label shows it: "&" is no shortcut.
QString shown(const QString &caption)
{
    // "A & B" becomes "A && B", which a label or box shows as "A & B" rather than as a shortcut on
    // the space.
    return QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// positionKey("X", "Y") gives "X/Y". It serves as both the object name and the m_ticks key, and
// load builds the same key to find the box.
QString positionKey(const QString &code, const QString &position)
{
    return code + QLatin1Char('/') + position;
}

QString patientLine(const std::optional<ClaimForm> &form, const std::optional<CourseForData> &course)
{
    // The heading is left empty when the course or its claim form could not be read.
    if (!form || !course)
        return {};
    QStringList name;
    for (const char *column : {"PTitle", "PFirst Forename", "PSurname"})
        if (const QString part = form->text(QString::fromLatin1(column)).trimmed(); !part.isEmpty())
            name << part;
    // The label shows rich text, so the name is HTML-escaped. A missing acceptance date gets a
    // placeholder instead of a masked date.
    return QStringLiteral("<b>%1</b> &nbsp; %2 &nbsp;&nbsp; accepted %3")
        .arg(form->patientNo())
        .arg(name.join(QLatin1Char(' ')).toHtmlEscaped(),
             course->acceptance.isValid() ? maskedDateText(course->acceptance, YearDigits::Two) : QStringLiteral("- (no acceptance date)"));
}

} // namespace

ClinicalDataWindow::ClinicalDataWindow(practice::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("frmPTClinicalData"));
    setWindowTitle(Title);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("PatientLine"));

    auto *pages = new QTabWidget(this);
    pages->addTab(dataPage(), QStringLiteral("&Clinical data"));
    pages->addTab(itemsPage(), QStringLiteral("&Items of the course"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(pages, 1);
    layout->addWidget(buttonRow());
    // Called last, because load fills the widgets that the pages above registered in the maps.
    load();
}

QWidget *ClinicalDataWindow::dataPage()
{
    auto *page = new QWidget(this);
    auto *main = new QVBoxLayout;
    main->addWidget(treatmentGroup());
    main->addWidget(examinationGroup());
    main->addStretch();
    auto *side = new QVBoxLayout;
    side->addWidget(teethGroup());
    side->addWidget(recallGroup());
    side->addWidget(orthodonticGroup());
    side->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(main, 3);
    layout->addLayout(side, 1);
    return page;
}

QGroupBox *ClinicalDataWindow::treatmentGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Treatment"), this);
    auto *grid = new QGridLayout(group);
    constexpr int Columns = 3;
    // With 20 codes and 3 columns this gives 7 rows. Code i goes to row i % 7 and column pair i /
    // 7, so the eighth code starts the second pair at row 0.
    const int rows = int(TreatmentCodes.size() + Columns - 1) / Columns;
    for (int i = 0; i < TreatmentCodes.size(); ++i)
        addEntry(grid, i % rows, 2 * (i / rows), TreatmentCodes[i]);
    // Each entry takes a label column and a box column; only the box columns 1, 3 and 5 stretch.
    for (int column = 1; column < 2 * Columns; column += 2)
        grid->setColumnStretch(column, 1);
    return group;
}

QGroupBox *ClinicalDataWindow::teethGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Decayed, missing and filled teeth"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Permanent"), group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Deciduous"), group), 0, 2);
    const std::pair<DmfCount, const char *> counts[] = {
        {DmfCount::Decayed, "Decayed"}, {DmfCount::Missing, "Missing"}, {DmfCount::Filled, "Filled"}};
    int row = 1;
    for (const auto &[count, caption] : counts) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), row, 0);
        // Each count has a permanent box in column 1 and a deciduous box in column 2, each with
        // its own code from dmfCode.
        for (const bool deciduous : {false, true}) {
            QLineEdit *box = countBox(dmfCode(count, deciduous), group);
            box->setToolTip(dataCode(dmfCode(count, deciduous)).caption);
            grid->addWidget(box, row, deciduous ? 2 : 1);
        }
        ++row;
    }
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox *ClinicalDataWindow::recallGroup()
{
    auto *group = new QGroupBox(shown(dataCode(RecallCode).caption), this);
    auto *row = new QHBoxLayout(group);
    auto *label = new QLabel(QStringLiteral("Number of Months"), group);
    QLineEdit *box = countBox(RecallCode, group);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
    row->addStretch();
    return group;
}

QGroupBox *ClinicalDataWindow::orthodonticGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Orthodontic"), this);
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (const QString &code : OrthodonticCodes)
        addEntry(grid, row++, 0, code);
    // The quadrant caption and its ticks go below the last orthodontic entry and span both
    // columns; the stretch under them holds the rows at the top.
    grid->addWidget(new QLabel(shown(dataCode(OrthodonticQuadrantsCode).caption), group), row++, 0, 1, 2);
    grid->addWidget(positionTicks(OrthodonticQuadrantsCode, QuadrantCaptions, group), row, 0, 1, 2);
    grid->setRowStretch(row + 1, 1);
    return group;
}

QGroupBox *ClinicalDataWindow::examinationGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Examination"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(shown(dataCode(BpeCode).caption), group), 0, 0);
    grid->addWidget(sextantScores(group), 0, 1, 1, 3);
    grid->addWidget(new QLabel(shown(dataCode(VisiblePlaqueCode).caption), group), 1, 0);
    grid->addWidget(positionTicks(VisiblePlaqueCode, PlaqueCaptions, group), 1, 1, 1, 3);
    // With 9 codes this gives 5 rows, placed from grid row 2 under the BPE and plaque rows. Code 5
    // starts the second pair at row 2, and the prevention tick lands at row 7.
    const int rows = int(ExaminationCodes.size() + 1) / 2;
    for (int i = 0; i < ExaminationCodes.size(); ++i)
        addEntry(grid, 2 + i % rows, 2 * (i / rows), ExaminationCodes[i]);
    grid->addWidget(tickBox(dataCode(PreventionCode), group), 2 + rows, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

void ClinicalDataWindow::addEntry(QGridLayout *grid, int row, int column, const QString &code)
{
    QWidget *parent = grid->parentWidget();
    const ClinicalDataCode &entry = dataCode(code);
    // A tick entry spans both columns of its pair; any other kind gets a label and a count box.
    if (entry.kind == DataItemKind::Tick) {
        grid->addWidget(tickBox(entry, parent), row, column, 1, 2);
        return;
    }
    auto *label = new QLabel(shown(entry.caption), parent);
    QLineEdit *box = countBox(code, parent);
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1, Qt::AlignLeft);
}

QCheckBox *ClinicalDataWindow::tickBox(const ClinicalDataCode &code, QWidget *parent)
{
    auto *box = new QCheckBox(shown(code.caption), parent);
    box->setObjectName(code.code);
    const QString which = code.code;
    // clicked comes only from the user, so the checks set by load do not write back.
    connect(box, &QCheckBox::clicked, this, [this, which](bool ticked) {
        // Because write reloads afterwards, a tick the store refuses springs back to its stored
        // state.
        write([&] { return setTickEntry(m_services, m_course, which, ticked); });
    });
    m_ticks[which] = box;
    return box;
}

QLineEdit *ClinicalDataWindow::countBox(const QString &code, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(code);
    box->setAccessibleName(dataCode(code).caption);
    // Empty is a value too: it takes the item off.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    box->setMaxLength(int(QString::number(LargestCount).size()));
    // Wide enough for four zeros plus 16 pixels of frame and padding.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    box->setAlignment(Qt::AlignRight);
    // Lets eventFilter catch the Delete key in this box.
    box->installEventFilter(this);
    connect(box, &QLineEdit::editingFinished, this, [this, code, box] {
        // editingFinished also fires on Enter or focus loss with nothing changed. The modified
        // flag, which setText and clear in load reset, keeps those cases from writing.
        if (box->isModified())
            writeCount(code);
    });
    m_counts[code] = box;
    return box;
}

QWidget *ClinicalDataWindow::positionTicks(const QString &code, const QStringList &captions, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The code's positions decide how many ticks there are; captions is indexed alongside, so it
    // needs at least as many entries.
    const QStringList &positions = positionsOf(code);
    for (int i = 0; i < positions.size(); ++i) {
        auto *box = new QCheckBox(captions[i], row);
        const QString position = positions[i];
        box->setObjectName(positionKey(code, position));
        connect(box, &QCheckBox::clicked, this, [this, code, position](bool ticked) {
            write([&] { return setPositionTick(m_services, m_course, code, position, ticked); });
        });
        m_ticks[positionKey(code, position)] = box;
        layout->addWidget(box);
    }
    layout->addStretch();
    return row;
}

QWidget *ClinicalDataWindow::sextantScores(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QStringList &sextants = positionsOf(BpeCode);
    for (int i = 0; i < sextants.size(); ++i) {
        const QString sextant = sextants[i];
        auto *label = new QLabel(SextantCaptions[i], row);
        auto *scores = new QComboBox(row);
        scores->setObjectName(positionKey(BpeCode, sextant));
        scores->setToolTip(QStringLiteral("Score of the %1 sextant").arg(SextantNames[i]));
        // The blank first item stands for no score; load falls back to it when nothing is stored.
        scores->addItem(QString());
        scores->addItems(bpeScores());
        label->setBuddy(scores);
        // activated fires only on a user's choice, not on setCurrentIndex from load. Choosing the
        // blank item passes an empty score.
        connect(scores, &QComboBox::activated, this, [this, sextant, scores] {
            const QString score = scores->currentText();
            write([&] { return setBpeScore(m_services, m_course, sextant, score); });
        });
        m_sextants[sextant] = scores;
        layout->addWidget(label);
        layout->addWidget(scores);
    }
    layout->addStretch();
    return row;
}

QWidget *ClinicalDataWindow::itemsPage()
{
    m_items = makeCourseItemList(QStringLiteral("Items"), this);
    return m_items;
}

QWidget *ClinicalDataWindow::buttonRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    auto *saveButton = new QPushButton(QStringLiteral("&Save"), row);
    saveButton->setObjectName(QStringLiteral("Save"));
    auto *closeButton = new QPushButton(QStringLiteral("C&lose"), row);
    closeButton->setObjectName(QStringLiteral("Close"));
    for (QPushButton *button : {saveButton, closeButton})
        button->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &ClinicalDataWindow::save);
    // Close goes through the reject override, as Escape does, so unwritten counts are caught
    // either way.
    connect(closeButton, &QPushButton::clicked, this, &ClinicalDataWindow::reject);
    layout->addWidget(saveButton);
    layout->addWidget(closeButton);
    return row;
}

void ClinicalDataWindow::load()
{
    std::vector<ClinicalDataItem> items;
    std::vector<chart::TreatmentItem> courseItems;
    std::optional<CourseForData> course;
    std::optional<ClaimForm> form;
    // All reads run under one tryAction. The claim form is read only when the course was found,
    // and unpaid items come before free ones.
    practice::tryAction(m_services, Where, [&] {
        items = clinicalDataItems(m_services.db, m_course);
        course = courseForData(m_services.db, m_course);
        if (course)
            form = loadClaimFormById(m_services.db, course->form);
        for (const bool freeItems : {false, true})
            for (chart::TreatmentItem &item :
                 chart::courseItems(m_services.db, m_course, chart::ItemTable::TreatmentNew, freeItems))
                courseItems.push_back(std::move(item));
    });
    m_heading->setText(patientLine(form, course));

    // Every widget is reset before the stored items are applied, so entries removed in the
    // database are cleared. Signals are blocked so the resets write nothing.
    for (auto &[key, box] : m_ticks) {
        const QSignalBlocker block(box);
        box->setChecked(false);
    }
    for (auto &[code, box] : m_counts)
        box->clear();
    for (auto &[sextant, scores] : m_sextants) {
        const QSignalBlocker block(scores);
        scores->setCurrentIndex(0);
    }
    // BPE items go to their sextant's box. Others are looked up as ticks first, under the position
    // key when they have a position, then as counts by code. Items that match no widget are not
    // shown.
    for (const ClinicalDataItem &item : items) {
        if (item.code == BpeCode) {
            if (auto it = m_sextants.find(item.position); it != m_sextants.end())
                it->second->setCurrentIndex(std::max(0, it->second->findText(item.value)));
        } else if (auto tick = m_ticks.find(item.position.isEmpty() ? item.code : positionKey(item.code, item.position));
                   tick != m_ticks.end()) {
            const QSignalBlocker block(tick->second);
            tick->second->setChecked(true);
        } else if (auto count = m_counts.find(item.code); count != m_counts.end()) {
            count->second->setText(QString::number(item.quantity));
        }
    }

    showCourseItems(m_items, courseItems, m_services.session.currencySymbol);
}

bool ClinicalDataWindow::write(const std::function<bool()> &work)
{
    bool written = false;
    // Returns false when the work throws or reports failure; the reload always runs, so the
    // widgets drop any value that was not stored.
    practice::tryAction(m_services, Where, [&] { written = work(); });
    load();
    return written;
}

bool ClinicalDataWindow::writeCount(const QString &code)
{
    QLineEdit *box = m_counts.at(code);
    // Taken before writing: a message shown on the way takes the focus and
    // would end the editing a second time.
    box->setModified(false);
    // An emptied box removes the entry; otherwise the digits are stored as the count.
    const QString typed = box->text().trimmed();
    return write([&] {
        if (typed.isEmpty()) {
            deleteEntry(m_services.db, m_course, code);
            return true;
        }
        return setCountEntry(m_services, m_course, code, typed.toInt());
    });
}

bool ClinicalDataWindow::hasUnwrittenCounts() const
{
    // Any one box still marked modified counts as unwritten.
    return std::any_of(m_counts.begin(), m_counts.end(), [](const auto &entry) { return entry.second->isModified(); });
}

void ClinicalDataWindow::save()
{
    bool saved = true;
    for (auto &[code, box] : m_counts)
        if (box->isModified())
            saved = writeCount(code) && saved;
    if (saved)
        m_services.prompter.inform(QStringLiteral("The clinical data set is saved."), Title);
}

void ClinicalDataWindow::reject()
{
    if (hasUnwrittenCounts()) {
        m_services.prompter.inform(
            QStringLiteral("Please save changes and wait for changes to take effect before exiting"),
            QStringLiteral("Save First"));
        return;
    }
    QDialog::reject();
}

bool ClinicalDataWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in a count box removes the stored entry outright, whatever the box holds or where the
    // cursor is.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        for (auto &[code, box] : m_counts)
            if (box == watched) {
                const QString which = code;
                // The flag is cleared first so the reload and a later end of editing do not write
                // the box again.
                box->setModified(false);
                write([&] {
                    deleteEntry(m_services.db, m_course, which);
                    return true;
                });
                // Consumes the key, so the line edit does not also delete a character.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kest::claims
