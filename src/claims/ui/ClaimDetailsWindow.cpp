/*
 * A dialog for one course's claim details. It shows the Part 7A boxes as ticks, level lists and
 * quantity fields, two orthodontic dates, and three tabs of course items (NHS, private and
 * charge-free), each with its own tooth grid. Each edit is written to the database at once through
 * run(), and load() then rereads everything, so the widgets always show what is stored. openCourse
 * makes a course current in the session, prepares it and loads it. Stepping to another course or
 * closing tidies the course being left.
 */
#include "claims/ui/ClaimDetailsWindow.h"

#include "claims/ClaimForm.h"
#include "claims/ClinicalData.h"
#include "claims/Courses.h"
#include "claims/ui/ClinicalDataWindow.h"
#include "claims/ui/CourseItemList.h"
#include "claims/ui/CourseToothGrid.h"
#include "claims/ui/ManualFeeEntryWindow.h"
#include "core/DateText.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("Claim Details");
// Caps the typed code at 50 characters.
constexpr int CodeWidth = 50; // `TreatmentCode`

QString patientText(const ClaimForm &form)
{
    QStringList name;
    for (const char *column : {"PTitle", "PFirst Forename", "PSurname"})
        if (const QString part = form.text(QString::fromLatin1(column)).trimmed(); !part.isEmpty())
            name << part;
    // The label shows rich text, so the names are escaped. The patient number is shown in bold
    // ahead of them.
    return QStringLiteral("<b>%1</b> &nbsp; %2").arg(form.patientNo()).arg(name.join(QLatin1Char(' ')).toHtmlEscaped());
}

} // namespace

ClaimDetailsWindow::ClaimDetailsWindow(practice::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("FP17B_Details"));
    setWindowTitle(Title);
    // These array elements are held by reference in the lambdas made by sectionPage, so they must
    // stay in place for the window's life. Their order matches the three tabs.
    m_sections[0].which = DetailSection::Part7A;
    m_sections[1].which = DetailSection::Part7B;
    m_sections[2].which = DetailSection::ChargeFree;

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(sectionPage(m_sections[0], QStringLiteral("Part7A")), QStringLiteral("Part 7&A: NHS treatment"));
    m_tabs->addTab(sectionPage(m_sections[1], QStringLiteral("Part7B")), QStringLiteral("Part 7&B: private treatment"));
    m_tabs->addTab(sectionPage(m_sections[2], QStringLiteral("ChargeFree")), QStringLiteral("Charge-&free items"));

    auto *left = new QVBoxLayout;
    left->addWidget(part7aGroup());
    left->addWidget(datesGroup());
    left->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(m_tabs, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingArea());
    layout->addLayout(columns, 1);
    layout->addWidget(buttonRow());
    // This runs last because load() fills widgets made above, such as m_patientLine and the date
    // boxes.
    openCourse(course);
}

QWidget *ClaimDetailsWindow::headingArea()
{
    auto *area = new QWidget(this);
    m_patientLine = new QLabel(area);
    m_patientLine->setObjectName(QStringLiteral("PatientLine"));
    m_courseLine = new QLabel(area);
    m_courseLine->setObjectName(QStringLiteral("CourseLine"));
    QPushButton *previous = button(QStringLiteral("<  &Previous course"), QStringLiteral("PreviousCourse"), area);
    connect(previous, &QPushButton::clicked, this, [this] { stepCourse(Step::Previous); });
    QPushButton *next = button(QStringLiteral("&Next course  >"), QStringLiteral("NextCourse"), area);
    connect(next, &QPushButton::clicked, this, [this] { stepCourse(Step::Next); });
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_patientLine);
    layout->addSpacing(20);
    layout->addWidget(m_courseLine, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    return area;
}

QGroupBox *ClaimDetailsWindow::part7aGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Part 7A"), this);
    auto *grid = new QGridLayout(group);
    int row = 0;
    // One row is added per box, in the order claimDetailBoxes gives them.
    for (const DetailBox &box : claimDetailBoxes()) {
        const QString code = box.code;
        const QString caption = QStringLiteral("%1  %2").arg(code, box.caption);
        if (box.kind == DetailBoxKind::Tick) {
            auto *tick = new QCheckBox(caption, group);
            tick->setObjectName(code);
            // clicked only fires on a user click, not on the setChecked in showBoxes, so reloading
            // never writes back. A tick stores 1 and an untick stores 0.
            connect(tick, &QCheckBox::clicked, this, [this, code](bool ticked) { changeBox(code, ticked ? 1 : 0); });
            m_ticks[code] = tick;
            grid->addWidget(tick, row++, 0, 1, 2);
            continue;
        }
        auto *label = new QLabel(caption, group);
        QWidget *entry = nullptr;
        if (box.kind == DetailBoxKind::Level) {
            auto *levels = new QComboBox(group);
            // The empty first entry makes index 0 mean no level. After it, level n sits at index
            // n, so the activated index is stored as the level.
            levels->addItem(QString());
            for (int level = 1; level <= box.largest; ++level)
                levels->addItem(levelText(level));
            // activated fires only when the user chooses, so the setCurrentIndex in showBoxes does
            // not write back.
            connect(levels, &QComboBox::activated, this, [this, code](int index) { changeBox(code, index); });
            m_levels[code] = levels;
            entry = levels;
        } else {
            auto *quantity = new QLineEdit(group);
            // Empty is a value too: it takes the item off.
            quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), quantity));
            // The length is that of the largest allowed number; for example, largest 12 allows 2
            // digits.
            quantity->setMaxLength(int(QString::number(box.largest).size()));
            quantity->setFixedWidth(quantity->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
            quantity->setAlignment(Qt::AlignRight);
            const DetailBox &shown = box;
            connect(quantity, &QLineEdit::editingFinished, this, [this, &shown, quantity] {
                // editingFinished also fires when focus leaves an untouched field. The modified
                // flag lets only typed changes through, and setText in showBoxes clears that flag.
                if (!quantity->isModified())
                    return;
                quantity->setModified(false);
                const QString typed = quantity->text().trimmed();
                const int value = typed.toInt();
                // Empty passes and stores 0, which takes the item off. "0", or any number above
                // largest, is refused, and showBoxes puts back the stored value.
                if (!typed.isEmpty() && (value < 1 || value > shown.largest)) {
                    m_services.prompter.inform(
                        QStringLiteral("%1: please type a number from 1 to %2.").arg(shown.caption).arg(shown.largest),
                        Title);
                    showBoxes();
                    return;
                }
                changeBox(shown.code, value);
                if (typed.isEmpty())
                    warnWhenLeftEmpty(m_services.prompter, shown.code);
            });
            m_quantities[code] = quantity;
            entry = quantity;
        }
        entry->setObjectName(code);
        label->setBuddy(entry);
        grid->addWidget(label, row, 0);
        grid->addWidget(entry, row++, 1, Qt::AlignLeft);
    }
    return group;
}

QGroupBox *ClaimDetailsWindow::datesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Orthodontic dates"), this);
    auto *grid = new QGridLayout(group);
    const std::pair<CourseDateKind, const char *> dates[] = {{CourseDateKind::Referral, "Referral"},
                                                             {CourseDateKind::Assessment, "Assessment"}};
    int row = 0;
    for (const auto &[kind, name] : dates) {
        const QString caption = QString::fromLatin1(name);
        auto *field = new practice::DateBox(m_services, YearDigits::Two, group);
        field->setObjectName(caption + QStringLiteral(" Date"));
        const CourseDateKind which = kind;
        // A typed date is written straight away. Unlike deletion, it is not followed by a reload.
        connect(field, &practice::DateBox::dateEntered, this, [this, which](const QDate &date) {
            run(QStringLiteral("course dates"), [&] { setCourseDate(m_services.db, m_course, which, date); });
        });
        QPushButton *remove = button(QStringLiteral("Delete"), QStringLiteral("Delete") + caption + QStringLiteral("Date"),
                                     group);
        remove->setToolTip(QStringLiteral("Delete the %1 date").arg(caption.toLower()));
        connect(remove, &QPushButton::clicked, this, [this, which] {
            run(QStringLiteral("course dates"), [&] { deleteCourseDate(m_services, m_course, which); });
            // The reload runs whether or not the delete succeeded, so the box shows the stored
            // date.
            load();
        });
        auto *label = new QLabel(caption + QStringLiteral(" date"), group);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(remove, row, 2);
        (kind == CourseDateKind::Referral ? m_referral : m_assessment) = field;
        ++row;
    }
    // The stretch in column 3 keeps the label, date and button columns packed to the left.
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget *ClaimDetailsWindow::sectionPage(Section &section, const QString &prefix)
{
    auto *page = new QWidget(this);
    section.items = makeCourseItemList(prefix + QStringLiteral("Items"), page);
    // Changing the selected item redraws the tooth grid with that item's teeth.
    connect(section.items, &QTableWidget::itemSelectionChanged, this, [this, &section] { showTeethOfSelected(section); });

    section.teeth = new CourseToothGrid(page);
    section.teeth->setObjectName(prefix + QStringLiteral("Teeth"));
    section.code = new QLineEdit(page);
    section.code->setObjectName(prefix + QStringLiteral("Code"));
    section.code->setMaxLength(CodeWidth);
    section.code->setFixedWidth(section.code->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")) + 16);
    auto *codeLabel = new QLabel(QStringLiteral("&Code"), page);
    codeLabel->setBuddy(section.code);
    QPushButton *add = button(QStringLiteral("Add on chosen teeth"), prefix + QStringLiteral("Add"), page);
    connect(add, &QPushButton::clicked, this, [this, &section] { addCode(section); });
    // Enter in the code box adds the code too. The buttons' autoDefault is off, so Enter presses
    // no button.
    connect(section.code, &QLineEdit::returnPressed, this, [this, &section] { addCode(section); });
    QPushButton *removeChosen = button(QStringLiteral("Take chosen teeth off"), prefix + QStringLiteral("RemoveTeeth"), page);
    connect(removeChosen, &QPushButton::clicked, this, [this, &section] { removeTeeth(section); });
    QPushButton *removeLine = button(QStringLiteral("Remove item"), prefix + QStringLiteral("RemoveItem"), page);
    connect(removeLine, &QPushButton::clicked, this, [this, &section] { removeItem(section); });

    auto *actions = new QHBoxLayout;
    actions->addWidget(codeLabel);
    actions->addWidget(section.code);
    actions->addWidget(add);
    actions->addStretch();
    actions->addWidget(removeChosen);
    actions->addWidget(removeLine);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(section.items, 1);
    layout->addWidget(new QLabel(QStringLiteral("Teeth of the item (click to choose):"), page));
    layout->addWidget(section.teeth, 0, Qt::AlignHCenter);
    layout->addLayout(actions);
    return page;
}

QWidget *ClaimDetailsWindow::buttonRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *data = button(QStringLiteral("Clinical &data..."), QStringLiteral("ClinicalData"), row);
    connect(data, &QPushButton::clicked, this, &ClaimDetailsWindow::openClinicalData);
    QPushButton *fees = button(QStringLiteral("&Manual fees..."), QStringLiteral("ManualFees"), row);
    connect(fees, &QPushButton::clicked, this, &ClaimDetailsWindow::openManualFees);
    QPushButton *saveButton = button(QStringLiteral("&Save"), QStringLiteral("Save"), row);
    connect(saveButton, &QPushButton::clicked, this, &ClaimDetailsWindow::save);
    QPushButton *closeButton = button(QStringLiteral("C&lose"), QStringLiteral("Close"), row);
    connect(closeButton, &QPushButton::clicked, this, &ClaimDetailsWindow::reject);
    layout->addWidget(data);
    layout->addWidget(fees);
    layout->addStretch();
    layout->addWidget(saveButton);
    layout->addWidget(closeButton);
    return row;
}

QPushButton *ClaimDetailsWindow::button(const QString &caption, const QString &name, QWidget *parent)
{
    QPushButton *b = practice::namedButton(caption, name, parent);
    b->setAutoDefault(false); // Enter in a box must not press the button last used
    return b;
}

bool ClaimDetailsWindow::run(const QString &what, const std::function<void()> &work)
{
    // Gives back tryAction's answer, which save() uses as whether the claim details were saved.
    return practice::tryAction(m_services, what, work);
}

void ClaimDetailsWindow::openCourse(int course)
{
    m_course = course;
    // Setting the session's current course lets openChartOf pick this course when charting.
    m_services.session.currentCourse = course;
    run(QStringLiteral("claim details"), [&] {
        selectCourseForConnection(m_services.db, course);
        prepareClaimDetails(m_services, course);
    });
    // The window is reloaded even if the preparation failed.
    load();
}

void ClaimDetailsWindow::load()
{
    QString courseText;
    run(QStringLiteral("claim details"), [&] {
        const std::optional<CourseForData> facts = courseForData(m_services.db, m_course);
        // With no course facts the course line ends up empty, while the patient line keeps its
        // last text.
        if (!facts)
            return;
        if (const std::optional<ClaimForm> form = loadClaimFormById(m_services.db, facts->form))
            m_patientLine->setText(patientText(*form));
        const std::vector<Course> courses = coursesOfForm(m_services.db, facts->form);
        // The position follows the order of coursesOfForm. For example, the third of four
        // processed courses reads "Course 3 of 4, started …, processed".
        for (size_t i = 0; i < courses.size(); ++i)
            if (courses[i].id == m_course)
                courseText = QStringLiteral("Course %1 of %2, started %3%4")
                                 .arg(i + 1)
                                 .arg(courses.size())
                                 .arg(maskedDateText(courses[i].created, YearDigits::Two),
                                      courses[i].processed ? QStringLiteral(", processed") : QString());
        m_referral->setDate(courseDate(m_services.db, m_course, CourseDateKind::Referral));
        m_assessment->setDate(courseDate(m_services.db, m_course, CourseDateKind::Assessment));
    });
    m_courseLine->setText(courseText);
    showBoxes();
    for (Section &section : m_sections)
        showSection(section);
}

void ClaimDetailsWindow::showBoxes()
{
    std::map<QString, int> values;
    // If the read fails, values stays empty and every box shows as unset.
    run(QStringLiteral("claim details"), [&] { values = detailBoxValues(m_services.db, m_course); });
    const auto valueOf = [&](const QString &code) {
        const auto it = values.find(code);
        // A code that has no stored value counts as 0: unticked, empty, or the blank first level.
        return it == values.end() ? 0 : it->second;
    };
    for (auto &[code, tick] : m_ticks)
        tick->setChecked(valueOf(code) > 0);
    for (auto &[code, quantity] : m_quantities)
        quantity->setText(valueOf(code) > 0 ? QString::number(valueOf(code)) : QString());
    for (auto &[code, levels] : m_levels)
        levels->setCurrentIndex(std::clamp(valueOf(code), 0, levels->count() - 1));
}

void ClaimDetailsWindow::showSection(Section &section)
{
    // The lines are cleared first, so a failed read shows an empty list rather than stale lines
    // that selectedLine would index.
    section.lines.clear();
    run(QStringLiteral("claim details"), [&] { section.lines = sectionItems(m_services.db, m_course, section.which); });
    showCourseItems(section.items, section.lines, m_services.session.currencySymbol);
    // Refilling the list can change the selection, so the grid is redrawn.
    showTeethOfSelected(section);
}

const chart::TreatmentItem *ClaimDetailsWindow::selectedLine(const Section &section) const
{
    return selectedCourseItem(section.items, section.lines);
}

void ClaimDetailsWindow::showTeethOfSelected(Section &section)
{
    const chart::TreatmentItem *line = selectedLine(section);
    section.teeth->setTeeth(line ? line->teeth : QStringList());
}

void ClaimDetailsWindow::addCode(Section &section)
{
    const QString code = section.code->text().trimmed();
    if (code.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please type the treatment code to add."), Title);
        section.code->setFocus();
        return;
    }
    chart::AddResult result = chart::AddResult::CodeNotFound;
    run(QStringLiteral("claim details"), [&] {
        // The last argument is true only on the charge-free tab. If run fails, result stays
        // CodeNotFound.
        result = addCodeOnTeeth(m_services, m_course, code, section.teeth->chosenTeeth(),
                                section.which == DetailSection::ChargeFree);
    });
    // Only a code that was added clears the typed code and chosen teeth. Any other result keeps
    // them for correcting.
    if (result == chart::AddResult::Added) {
        section.code->clear();
        section.teeth->clearChoice();
    }
    load();
}

void ClaimDetailsWindow::removeTeeth(Section &section)
{
    const chart::TreatmentItem *line = selectedLine(section);
    const QStringList chosen = section.teeth->chosenTeeth();
    if (!line || chosen.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please choose an item and the teeth to take off it."), Title);
        return;
    }
    // The item is copied so the call does not hold a pointer into section.lines, which load()
    // replaces.
    const chart::TreatmentItem taken = *line;
    run(QStringLiteral("claim details"), [&] { removeTeethFromItem(m_services, m_course, taken, chosen); });
    section.teeth->clearChoice();
    load();
}

void ClaimDetailsWindow::removeItem(Section &section)
{
    const chart::TreatmentItem *line = selectedLine(section);
    if (!line) {
        m_services.prompter.inform(QStringLiteral("Please choose the item to remove."), Title);
        return;
    }
    const QString code = line->code;
    run(QStringLiteral("claim details"), [&] { chart::removeCode(m_services.db, m_course, code); });
    load();
}

void ClaimDetailsWindow::changeBox(const QString &code, int value)
{
    // Tick and level changes, and quantity edits, all come here. The write is followed by a full
    // reload.
    run(QStringLiteral("claim details"), [&] { setDetailBox(m_services, m_course, code, value); });
    load();
}

void ClaimDetailsWindow::stepCourse(Step step)
{
    // The course stays as it is when the facts are missing, the step fails or claims::stepCourse
    // gives back the same course.
    int course = m_course;
    run(QStringLiteral("claim details"), [&] {
        const std::optional<CourseForData> facts = courseForData(m_services.db, m_course);
        if (!facts)
            return;
        course = claims::stepCourse(m_services.db, m_services.prompter, facts->form, m_course, step);
        // The course being left is tidied before the next one opens, and only when the step
        // actually moves.
        if (course != m_course)
            chart::tidyCourse(m_services.db, m_course);
    });
    if (course != m_course)
        openCourse(course);
}

bool ClaimDetailsWindow::save()
{
    // Both date boxes must commit first. If either fails, saveClaimDetails is not called.
    if (!m_referral->commit() || !m_assessment->commit())
        return false;
    const bool saved = run(QStringLiteral("claim details"), [&] { saveClaimDetails(m_services, m_course); });
    load();
    // The window reloads either way, but the confirmation only shows after a successful save.
    if (saved)
        m_services.prompter.inform(QStringLiteral("The claim details are saved."), Title);
    return saved;
}

void ClaimDetailsWindow::openClinicalData()
{
    ClinicalDataWindow window(m_services, m_course, this);
    // The child dialog is modal and can change the course, so the window reloads once it closes.
    window.exec();
    load();
}

void ClaimDetailsWindow::openManualFees()
{
    ManualFeeEntryWindow window(m_services, m_course, this);
    window.exec();
    load();
}

void ClaimDetailsWindow::reject()
{
    // The Close button and Escape both end here. The dialog closes even when tidying the course
    // fails.
    run(QStringLiteral("claim details"), [&] { chart::tidyCourse(m_services.db, m_course); });
    QDialog::reject();
}

} // namespace kest::claims
