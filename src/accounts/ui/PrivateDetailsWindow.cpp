/*
 * Shows and edits one private course on a patient's claim form. showPatient opens the form for
 * today, picks a course and hands it to showCourse. showCourse loads that course into m_course,
 * fills the dentist and date entries, then calls showItems to list the charted items, their teeth
 * and the course total. m_form and m_course are what the buttons act on: save writes the entered
 * dentist and dates through m_form, stepCourse and startCourse move to another course of the same
 * form, and openChart edits the items in a chart window. Changes made in that window appear here
 * when this window is activated again. m_itemTeeth keeps one teeth list per listed row so that the
 * grid can follow the selected row.
 */
#include "accounts/ui/PrivateDetailsWindow.h"

#include "chart/TreatmentItems.h"
#include "chart/ui/MouthWindow.h"
#include "claims/ClinicalDataCodes.h"
#include "claims/Courses.h"
#include "claims/ui/CourseToothGrid.h"
#include "core/DateText.h"
#include "people/ui/PatientPickList.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::accounts {

namespace {

// Title heads the window and its messages; Where is the context handed to tryAction.
const QString Title = QStringLiteral("Private Course");
const QString Where = QStringLiteral("private course");

} // namespace

PrivateDetailsWindow::PrivateDetailsWindow(practice::Services &services, const practice::ModuleRegistry &modules,
                                           int patient, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_modules(modules)
{
    platform::closeOnEscape(this);
    setObjectName(QStringLiteral("Private_Details"));
    setWindowTitle(Title);
    // This must run before entries(), which builds the dentist list from m_practitioners.
    practice::tryAction(services, Where, [&] {
        openPrivateScreen(services.db);
        m_practitioners = claims::practitioners(services.db);
    });

    m_pick = new people::PatientPickList(services.db, people::PatientListModel::Order::ByName, this);
    m_pick->setObjectName(QStringLiteral("Patient"));
    connect(m_pick, &people::PatientPickList::patientChosen, this, &PrivateDetailsWindow::showPatient);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("&Patient"), m_pick);

    m_items = new QTreeWidget(this);
    m_items->setObjectName(QStringLiteral("Items"));
    m_items->setRootIsDecorated(false);
    m_items->setAlternatingRowColors(true);
    m_items->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Teeth"),
                              QStringLiteral("Fee")});
    // Each change of selection redraws the tooth grid for the new row.
    connect(m_items, &QTreeWidget::currentItemChanged, this, &PrivateDetailsWindow::showTeethOfChosenItem);
    m_teeth = new claims::CourseToothGrid(this);
    m_teeth->setObjectName(QStringLiteral("CourseTeeth"));
    // The grid only displays teeth here; it cannot be used to choose them.
    m_teeth->setChoosable(false);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("CourseTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Course total"), this));
    totalRow->addWidget(m_total);

    auto *chart = practice::namedButton(QStringLiteral("C&hart..."), QStringLiteral("Chart"), this);
    connect(chart, &QPushButton::clicked, this, &PrivateDetailsWindow::openChart);
    auto *saveButton = practice::namedButton(QStringLiteral("&Save"), QStringLiteral("Save"), this);
    connect(saveButton, &QPushButton::clicked, this, &PrivateDetailsWindow::save);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chart);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // courseBar and entries create the course line, dentist list and date boxes. These must exist
    // before showPatient, at the end of the constructor, writes to them.
    layout->addWidget(courseBar());
    layout->addWidget(entries());
    layout->addWidget(m_teeth, 0, Qt::AlignHCenter);
    layout->addWidget(m_items, 1);
    layout->addLayout(totalRow);
    layout->addLayout(buttons);
    resize(820, 600);
    showPatient(patient);
}

QWidget *PrivateDetailsWindow::courseBar()
{
    auto *bar = new QWidget(this);
    m_courseLine = new QLabel(bar);
    m_courseLine->setObjectName(QStringLiteral("CourseLine"));
    auto *previous = practice::namedButton(QStringLiteral("<  Pre&vious course"), QStringLiteral("PreviousCourse"), bar);
    // Both buttons go through stepCourse, which does nothing until a claim form is open.
    connect(previous, &QPushButton::clicked, this, [this] { stepCourse(claims::Step::Previous); });
    auto *next = practice::namedButton(QStringLiteral("Ne&xt course  >"), QStringLiteral("NextCourse"), bar);
    connect(next, &QPushButton::clicked, this, [this] { stepCourse(claims::Step::Next); });
    auto *newCourse = practice::namedButton(QStringLiteral("Ne&w course"), QStringLiteral("NewCourse"), bar);
    connect(newCourse, &QPushButton::clicked, this, &PrivateDetailsWindow::startCourse);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_courseLine, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(newCourse);
    return bar;
}

QWidget *PrivateDetailsWindow::entries()
{
    auto *area = new QWidget(this);
    m_dentist = new QComboBox(area);
    m_dentist->setObjectName(QStringLiteral("Dentist"));
    // A blank first entry with data 0 stands for a course with no dentist. chosenDentist then
    // returns 0.
    m_dentist->addItem(QString(), 0);
    for (const claims::Practitioner &p : m_practitioners)
        m_dentist->addItem(p.showDentist, p.payrollId);
    m_acceptance = new practice::DateBox(m_services, YearDigits::Four, area);
    m_acceptance->setObjectName(QStringLiteral("AcceptanceDate"));
    m_completion = new practice::DateBox(m_services, YearDigits::Four, area);
    m_completion->setObjectName(QStringLiteral("CompletionDate"));
    m_examination = new practice::DateBox(m_services, YearDigits::Four, area);
    m_examination->setObjectName(QStringLiteral("ExaminationDate"));
    auto *form = new QFormLayout(area);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("&Dentist"), m_dentist);
    form->addRow(QStringLiteral("&Acceptance date"), m_acceptance);
    form->addRow(QStringLiteral("C&ompletion date"), m_completion);
    form->addRow(QStringLiteral("&Examination date"), m_examination);
    return area;
}

void PrivateDetailsWindow::showPatient(int patient)
{
    m_pick->setPayrollId(patient);
    // The form is reset so that the previous patient's form is not kept when no form opens for
    // this one.
    m_form = {};
    int course = 0;
    if (patient)
        practice::tryAction(m_services, Where, [&] {
            if (std::optional<claims::ClaimForm> form =
                    claims::openClaimForm(m_services.db, patient, m_services.clock.today())) {
                m_form = std::move(*form);
                // The form's stored course number is used only if that course exists and belongs
                // to this form. Otherwise currentCourseOfForm picks the course.
                const int current = int(m_form.number(QStringLiteral("CurrentTmntHdrIndex")));
                const std::optional<claims::Course> held = claims::findCourse(m_services.db, current);
                course = held && held->formId == m_form.id() ? current
                                                             : claims::currentCourseOfForm(m_services.db, m_form.id());
                // The session's patient changes only when a claim form actually opened.
                m_services.session.currentPatient = patient;
            }
        });
    // course is 0 when there is no patient or no form, and showCourse then shows the empty state.
    showCourse(course);
}

void PrivateDetailsWindow::showCourse(int course)
{
    // Cleared first, so that a missing or failed load shows "No course yet" and blank entries, not
    // the previous course.
    m_course = {};
    practice::tryAction(m_services, Where, [&] {
        // A course number of 0 skips the lookup altogether.
        if (const std::optional<PrivateCourse> loaded = course ? loadPrivateCourse(m_services.db, course) : std::nullopt)
            m_course = *loaded;
    });
    m_courseLine->setText(m_course.course ? QStringLiteral("Course %1").arg(m_course.course)
                                          : QStringLiteral("No course yet: start one with New course"));
    // A dentist not in the list gives -1 from findData, and std::max turns that into the blank
    // entry.
    m_dentist->setCurrentIndex(std::max(0, m_dentist->findData(m_course.dentist)));
    m_acceptance->setDate(m_course.dates.acceptance);
    m_completion->setDate(m_course.dates.completion);
    m_examination->setDate(m_course.dates.examination);
    showItems();
}

void PrivateDetailsWindow::showItems()
{
    // The list and m_itemTeeth are rebuilt together, one teeth entry per added row. Skipped codes
    // add to neither, so row indexes stay aligned for showTeethOfChosenItem.
    m_items->clear();
    m_itemTeeth.clear();
    Money total;
    practice::tryAction(m_services, Where, [&] {
        // With no course, the list stays empty, the total stays a default Money and the session's
        // course is left alone.
        if (m_course.course == 0)
            return;
        m_services.session.currentCourse = m_course.course;
        for (const chart::TreatmentItem &item :
             chart::courseItems(m_services.db, m_course.course, chart::ItemTable::Treatment, false)) {
            if (claims::isClinicalDataCode(item.code)) // the NHS data set is no treatment to show
                continue;
            auto *row = new QTreeWidgetItem(m_items, {item.code, item.shortMsg.isEmpty() ? item.description : item.shortMsg,
                                                      item.teeth.join(QLatin1Char(' ')), item.dentistFee.toDisplay()});
            row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            m_itemTeeth.push_back(item.teeth);
        }
        // The total comes from privateCourseTotal rather than being summed from the listed rows.
        total = privateCourseTotal(m_services.db, m_course.course);
    });
    m_items->header()->resizeSections(QHeaderView::ResizeToContents);
    m_total->setText(total.toDisplay());
    // Redraws the grid for whichever row is current after the rebuild.
    showTeethOfChosenItem();
}

// The chosen item's teeth on the grid; with none chosen, those of every item.
void PrivateDetailsWindow::showTeethOfChosenItem()
{
    const int row = m_items->indexOfTopLevelItem(m_items->currentItem());
    // The bounds check covers -1, meaning no current row.
    if (row >= 0 && row < int(m_itemTeeth.size())) {
        m_teeth->setTeeth(m_itemTeeth[size_t(row)]);
        return;
    }
    // Teeth are concatenated, so a tooth named by two items appears twice in the list given to the
    // grid.
    QStringList all;
    for (const QStringList &teeth : m_itemTeeth)
        all += teeth;
    m_teeth->setTeeth(all);
}

PrivateCourseDates PrivateDetailsWindow::enteredDates() const
{
    // The order matches the fields of PrivateCourseDates: acceptance, completion, examination.
    return {m_acceptance->date(), m_completion->date(), m_examination->date()};
}

void PrivateDetailsWindow::changeEvent(QEvent *event)
{
    // Back from the chart: the course's items and total as charted there.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_course.course)
        showItems();
    // The base handler still runs for every event, so Qt's own handling is kept.
    QWidget::changeEvent(event);
}

int PrivateDetailsWindow::chosenDentist() const
{
    return m_dentist->currentData().toInt();
}

// Returns false at each stop: no course, dates not committed, the check refused, or the database
// write failed. Returns true only after writing.
bool PrivateDetailsWindow::save()
{
    if (m_course.course == 0)
        return false;
    if (!practice::commitDates({m_acceptance, m_completion, m_examination}))
        return false;
    if (!isCheckOk(m_services.prompter, chosenDentist(), enteredDates(), m_services.clock.today()))
        return false;
    // Works on a copy, so m_course changes only once savePrivateCourse has completed.
    PrivateCourse entered = m_course;
    entered.dentist = chosenDentist();
    entered.dates = enteredDates();
    if (!practice::tryAction(m_services, Where, [&] { savePrivateCourse(m_services.db, m_form, entered); }))
        return false;
    m_course = entered;
    m_services.prompter.inform(QStringLiteral("The private course has been saved."), Title);
    return true;
}

// Without an open claim form there is nothing to step through.
void PrivateDetailsWindow::stepCourse(claims::Step step)
{
    if (m_form.id() == 0)
        return;
    // target starts at the current course, so a failed step leaves the display as it is.
    // showCourse runs only when the course actually changed.
    int target = m_course.course;
    practice::tryAction(m_services, Where, [&] {
        target = stepPrivateCourse(m_services.db, m_services.prompter, m_form.id(), m_course.course, step);
    });
    if (target != m_course.course)
        showCourse(target);
}

// A new course needs an open claim form to hang on.
void PrivateDetailsWindow::startCourse()
{
    if (m_form.id() == 0) {
        m_services.prompter.inform(QStringLiteral("Please choose a patient first"), Title);
        return;
    }
    int course = 0;
    practice::tryAction(m_services, Where,
                        [&] { course = claims::startNewCourse(m_services.db, m_form, m_services.clock.now()); });
    // course stays 0 if starting failed, and then the display is left unchanged.
    if (course)
        showCourse(course);
}

void PrivateDetailsWindow::openChart()
{
    if (m_course.course == 0) {
        m_services.prompter.inform(QStringLiteral("Please start a course first"), Title);
        return;
    }
    // A private course is priced item by item, never by NHS bands.
    m_services.session.bandedCharging = false;
    // Each press opens another chart window. It is parented to this window, and WA_DeleteOnClose
    // frees it when it closes.
    auto *mouth = new chart::MouthWindow(m_services, m_modules, m_course.course, this);
    mouth->setAttribute(Qt::WA_DeleteOnClose);
    mouth->setChartMode(chart::ChartMode::Private);
    mouth->show();
}

} // namespace kest::accounts
