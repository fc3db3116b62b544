/*
 * Shows a patient's NHS claim form in one window: dentist and practice, type of claim, dates,
 * exemptions, course charges and other entries, with a patient line and a course line above and
 * buttons to the course screens below. Most entries are tied to m_form through FormBinding:
 * refresh pushes the form into the widgets, and alsoOnRefresh callbacks fill the boxes the binding
 * does not own. takeForm installs a form and picks its course, then showForm, showCourse and
 * showCharges redraw in that order. Every course change goes through setCourse, which keeps the
 * session's course and claim number in step. Closing, reviewing and opening other screens first
 * settle unsaved changes through settlePendingChanges or save.
 */
#include "claims/ui/ClaimFormWindow.h"

#include "claims/Charges.h"
#include "claims/ChargesRemission.h"
#include "claims/ClaimRecords.h"
#include "claims/ClaimReview.h"
#include "claims/Courses.h"
#include "claims/ui/ClaimReviewWindow.h"
#include "claims/ui/FormBinding.h"
#include "claims/ui/ObservationsWindow.h"
#include "claims/ui/PatientInformationWindow.h"
#include "core/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("NHS Claim Form");
const QString Heading =
    QStringLiteral("National Health Service           Dental Payment Claim                      HS45");
// Form column holding the id of the course the form is on; takeForm, setCourse and reviewClaims
// read and write it.
const QString CurrentCourse = QStringLiteral("CurrentTmntHdrIndex");
const QString PartialRemission = QStringLiteral("Partial remission AG3");
// Compared with the worked-out remission code in showCharges to tell whether the stored form was
// rewritten.
const QString RemissionCode = QStringLiteral("RemissionCode");
// The amount a partial remission entry holds: up to 9999.99, within its column.
constexpr int PartialAmountLength = 7;

// A form column and the caption shown beside its checkbox.
struct Tick {
    const char *column;
    const char *caption;
};

// Tick entries laid out in `columns` columns, top to bottom.
void addTicks(QGridLayout *grid, FormBinding *binding, QWidget *parent, std::initializer_list<Tick> ticks, int columns)
{
    // Rounds up, so that every column but the last is full. For example, 6 ticks in 2 columns give
    // 3 rows: tick i goes to row i % 3 and column i / 3, so ticks 0 to 2 fill the first column and
    // 3 to 5 the second. With 1 column, every tick lands in column 0.
    const int rows = (int(ticks.size()) + columns - 1) / columns;
    int i = 0;
    for (const Tick &t : ticks) {
        grid->addWidget(binding->tick(QString::fromLatin1(t.column), QString::fromUtf8(t.caption), parent), i % rows,
                        i / rows);
        ++i;
    }
}

// A box for a value worked out elsewhere. NoFocus keeps it out of the tab order, and the object
// name lets it be found by name.
QLineEdit *readOnlyBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(110);
    return box;
}

} // namespace

// m_practitioners must be filled before dentistGroup builds the dentist list, and every group must
// exist before takeForm, because its showForm refreshes the binding and writes to m_dentist, the
// two heading lines and the charge boxes.
ClaimFormWindow::ClaimFormWindow(practice::Services &services, const practice::ModuleRegistry &modules, ClaimForm form,
                                 QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_modules(modules),
      m_binding(new FormBinding(services, m_form, this))
{
    setObjectName(QStringLiteral("FP17B_Header"));
    setWindowTitle(Title);
    // If this fails, the dentist list is built empty.
    practice::tryAction(services, QStringLiteral("claim form"), [&] { m_practitioners = practitioners(services.db); });

    // Left column: dentist and type of claim. Middle: dates and charges. Right: exemptions and
    // other entries.
    auto *left = new QVBoxLayout;
    left->addWidget(dentistGroup());
    left->addWidget(typeOfClaimGroup());
    left->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addWidget(datesGroup());
    middle->addWidget(chargesGroup());
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(exemptionsGroup());
    right->addWidget(otherEntriesGroup());
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->setSpacing(14);
    columns->addLayout(left, 1);
    columns->addLayout(middle, 1);
    columns->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    layout->addWidget(headingArea());
    layout->addLayout(columns, 1);
    layout->addWidget(buttonRow());
    takeForm(std::move(form));
    platform::closeOnEscape(this);
    // Its smallest size fits a 1366 x 768 screen; the three columns would ask for more.
    resize(minimumSizeHint());
}

// There are three paths. Patient 0 asks for a new patient in a modal PatientInformationWindow and
// takes whatever form it returns. A window already showing this patient is brought forward and
// returned, and nothing is loaded. Otherwise the patient's form is opened for today, optionally
// with the patient details brought up to date. Returns null when there is no form.
ClaimFormWindow *ClaimFormWindow::open(practice::Services &services, const practice::ModuleRegistry &modules, int patient,
                                       QWidget *parent, PatientDetails details)
{
    std::optional<ClaimForm> form;
    // Patient 0 means no patient has been chosen yet.
    if (patient == 0) {
        PatientInformationWindow details(services, std::nullopt, parent);
        details.exec();
        form = details.form();
    } else if (auto *shown = platform::openWindowOf<ClaimFormWindow>(
                   [patient](const ClaimFormWindow &w) { return w.form().patientNo() == patient; })) {
        // Only one window per patient: the one already showing is reused.
        platform::bringForward(shown);
        return shown;
    } else {
        practice::tryAction(services, QStringLiteral("claim form"), [&] {
            form = openClaimForm(services.db, patient, services.clock.today());
            if (form && details == PatientDetails::UpToDate)
                bringPatientDetailsUpToDate(services.db, *form);
        });
        // The form stays empty when the patient is not found and also when the action failed; the
        // message is shown in either case.
        if (!form)
            services.prompter.inform(QStringLiteral("Patient not found"));
    }
    if (!form)
        return nullptr;
    auto *window = new ClaimFormWindow(services, modules, std::move(*form), parent);
    // Qt deletes the window after it closes, so a caller must not keep the returned pointer past
    // that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

// The patient and course lines start empty: showForm and showCourse fill them.
QWidget *ClaimFormWindow::headingArea()
{
    auto *area = new QWidget(this);
    auto *heading = new QLabel(Heading, area);
    heading->setObjectName(QStringLiteral("Heading"));
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    // Scales the label's own size, so a 9 pt font becomes 11.7 pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("padding: 6px; background: #e6eef7; border: 1px solid #9fb6d0;"));

    m_patientLine = new QLabel(area);
    m_patientLine->setObjectName(QStringLiteral("PatientLine"));
    m_patientLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *patientRow = new QHBoxLayout;
    patientRow->addWidget(m_patientLine, 1);
    patientRow->addWidget(button(QStringLiteral("&Patient details..."), QStringLiteral("PatientDetails"),
                                 &ClaimFormWindow::openPatientDetails));

    m_courseLine = new QLabel(area);
    m_courseLine->setObjectName(QStringLiteral("CourseLine"));
    auto *courseRow = new QHBoxLayout;
    courseRow->addWidget(m_courseLine, 1);
    auto *previous =
        practice::namedButton(QStringLiteral("<  Previous course"), QStringLiteral("PreviousCourse"), area);
    // These connect directly rather than through button(), because button() takes only a member
    // function without arguments and stepCourse needs a Step.
    connect(previous, &QPushButton::clicked, this, [this] { stepCourse(Step::Previous); });
    auto *next = practice::namedButton(QStringLiteral("Next course  >"), QStringLiteral("NextCourse"), area);
    connect(next, &QPushButton::clicked, this, [this] { stepCourse(Step::Next); });
    courseRow->addWidget(previous);
    courseRow->addWidget(next);
    courseRow->addWidget(button(QStringLiteral("Ne&w course"), QStringLiteral("NewCourse"), &ClaimFormWindow::startCourse));
    courseRow->addWidget(
        button(QStringLiteral("Re&view claims..."), QStringLiteral("ReviewClaims"), &ClaimFormWindow::reviewClaims));

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading);
    layout->addLayout(patientRow);
    layout->addLayout(courseRow);
    return area;
}

// The list follows the order of m_practitioners, with each payroll id as the item data.
// chooseDentist indexes m_practitioners by row and showForm looks a dentist up by data, so both
// depend on that order.
QGroupBox *ClaimFormWindow::dentistGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Dentist and practice"), this);
    m_dentist = new QComboBox(group);
    m_dentist->setObjectName(QStringLiteral("ShowDentist"));
    for (const Practitioner &p : m_practitioners)
        m_dentist->addItem(p.showDentist, p.payrollId);
    // activated fires only when the user picks an entry, so the setCurrentIndex in showForm does
    // not write back to the form.
    connect(m_dentist, &QComboBox::activated, this, &ClaimFormWindow::chooseDentist);

    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("&Dentist"), m_dentist);
    form->addRow(QStringLiteral("Contract number"), m_binding->text(QStringLiteral("Contract Number"), group));
    form->addRow(QStringLiteral("Practice"), m_binding->text(QStringLiteral("Practice Name"), group));
    auto *address = new QGridLayout;
    address->addWidget(m_binding->text(QStringLiteral("Address 1"), group), 0, 0, 1, 3);
    address->addWidget(m_binding->text(QStringLiteral("Address 2"), group), 1, 0, 1, 3);
    address->addWidget(m_binding->text(QStringLiteral("Address 3"), group), 2, 0, 1, 3);
    address->addWidget(m_binding->text(QStringLiteral("Town"), group), 3, 0);
    address->addWidget(m_binding->text(QStringLiteral("County"), group), 3, 1, 1, 2);
    address->addWidget(m_binding->text(QStringLiteral("Postcode"), group), 4, 0);
    form->addRow(QStringLiteral("Address"), address);
    return group;
}

QGroupBox *ClaimFormWindow::typeOfClaimGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Type of claim"), this);
    auto *grid = new QGridLayout(group);
    // Six ticks in two columns give three rows.
    addTicks(grid, m_binding, group,
             {{"Initial Registration", "Inital Registration"},
              {"Re-Registration", "Re-Registration"},
              {"Other Dentist care", "Another dentist"},
              {"Occasional Treatment", "Occasional Treatment Only"},
              {"Referral Treatment", "Treatment On Referral"},
              {"Part NHS", "Part NHS/ Private"}},
             2);
    return group;
}

QGroupBox *ClaimFormWindow::datesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Dates"), this);
    auto *grid = new QGridLayout(group);
    const std::pair<const char *, const char *> dates[] = {{"Acceptance Date", "&Acceptance"},
                                                           {"Examination Date", "E&xamination"},
                                                           {"Completion Date", "C&ompletion"}};
    int row = 0;
    for (const auto &[column, caption] : dates) {
        practice::DateBox *field = m_binding->date(QString::fromLatin1(column), group);
        // Only the acceptance and completion dates can be out of order with each other, so the
        // examination date does not trigger the check.
        if (qstrcmp(column, "Examination Date") != 0)
            connect(field, &practice::DateBox::dateEntered, this, &ClaimFormWindow::warnOfDateOrder);
        auto *label = new QLabel(QString::fromLatin1(caption), group);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    // The completion ticks sit in column 2, beside the first two date rows.
    grid->addWidget(m_binding->tick(QStringLiteral("Completion"), QStringLiteral("Treatment completed"), group), 0, 2);
    grid->addWidget(
        m_binding->tick(QStringLiteral("Incomplete Treatment"), QStringLiteral("Treatment incomplete"), group), 1, 2);

    // The binding does not fill these three boxes; the refresh callback below does.
    QLineEdit *charge = readOnlyBox(QStringLiteral("Patient Charges"), group);
    QLineEdit *fee = readOnlyBox(QStringLiteral("Dentist Fees"), group);
    QLineEdit *remission = readOnlyBox(QStringLiteral("RemissionCode"), group);
    // Runs on every refresh. A null money column shows blank rather than a zero amount, and
    // remission code 0 also shows blank.
    m_binding->alsoOnRefresh([this, charge, fee, remission] {
        const QString symbol = m_services.session.currencySymbol;
        const auto shown = [&](const char *column) {
            const QString name = QString::fromLatin1(column);
            return m_form.isNull(name) ? QString() : symbol + m_form.money(name).toDisplay();
        };
        charge->setText(shown("Patient Charges"));
        fee->setText(shown("Dentist Fees"));
        const qint64 code = m_form.number(QStringLiteral("RemissionCode"));
        remission->setText(code ? QString::number(code) : QString());
    });
    auto *money = new QHBoxLayout;
    money->addWidget(charge);
    money->addSpacing(12);
    money->addWidget(new QLabel(QStringLiteral("Dentist fee"), group));
    money->addWidget(fee);
    money->addSpacing(12);
    money->addWidget(new QLabel(QStringLiteral("Remission code"), group));
    money->addWidget(remission);
    money->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Patient charge"), group), 3, 0);
    grid->addLayout(money, 3, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    return group;
}

// Fourteen ticks in one column. The partial remission amount then joins its tick, and the
// exemption details row goes below them all.
QGroupBox *ClaimFormWindow::exemptionsGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Exemptions and remission"), this);
    auto *grid = new QGridLayout(group);
    addTicks(grid, m_binding, group,
             {{"Patient under18", "Patient under 18"},
              {"Aged 18FT Education", "Aged 18 in full-time education"},
              {"Expectant mother", "Expectant mother"},
              {"Nursing mother", "Nursing mother"},
              {"Full remission AG2", "Full remission (HC2 certificate)"},
              {"Partial remission AG3", "Partial remission (HC3 certificate)"},
              {"IncomeSupport", "Income Support"},
              {"WFamilyTaxCredit", "Tax Credit exemption certificate"},
              {"DPersonTaxCredit", "Disabled Person's Tax Credit"},
              {"JobSeekerAllowance", "Income-based Jobseeker's Allowance"},
              {"PensionCredit", "Pension Credit guarantee credit"},
              {"IncomeEmpSupport", "Income-related Employment and Support Allowance"},
              {"universalcredit", "Universal Credit"},
              {"RemissionEvidence", "Evidence of exemption seen"}},
             1);
    // Must come after addTicks, because it looks the partial remission tick up by name and takes
    // over its grid cell.
    addPartialRemissionAmount(grid, group);
    auto *details = new QFormLayout;
    details->addRow(QStringLiteral("Exemption details"), m_binding->text(QStringLiteral("ExemptionTxt"), group));
    // After fourteen ticks in one column, rowCount is 14, so the details row becomes row 14.
    grid->addLayout(details, grid->rowCount(), 0);
    return group;
}

// Beside the partial remission tick: the most the patient pays, when the
// certificate names an amount. An amount ticks the entry; the tick alone
// clears the amount.
void ClaimFormWindow::addPartialRemissionAmount(QGridLayout *grid, QWidget *parent)
{
    auto *tick = parent->findChild<QCheckBox *>(PartialRemission);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Records the tick's cell so that the tick and the amount box together can take its place.
    grid->getItemPosition(grid->indexOf(tick), &row, &column, &rowSpan, &columnSpan);
    auto *amount = new QLineEdit(parent);
    amount->setObjectName(QStringLiteral("PartialRemissionAmount"));
    amount->setPlaceholderText(QStringLiteral("Amount"));
    amount->setToolTip(QStringLiteral("The most the patient pays, when the HC3 certificate names an amount"));
    amount->setMaxLength(PartialAmountLength);
    // Wide enough for the largest amount, 9999.99, plus two characters of margin.
    amount->setFixedWidth(amount->fontMetrics().horizontalAdvance(QStringLiteral("9999.99__")));
    // Allows up to four whole digits and an optional point with up to two decimals. "12.5" and ""
    // are accepted; "12345" and "1.234" are refused.
    amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}(\\.\\d{0,2})?")), amount));
    // The tick leaves the grid here and comes back inside the horizontal line in the same cell.
    grid->removeWidget(tick);
    auto *line = new QHBoxLayout;
    line->addWidget(tick);
    line->addWidget(amount);
    line->addStretch();
    grid->addLayout(line, row, column);
    // textEdited fires only on typing, not on the setText in the refresh below, so refreshing does
    // not write back to the form. Clearing the box gives an empty value, which clears the amount
    // and unticks the entry.
    connect(amount, &QLineEdit::textEdited, this, [this, tick](const QString &text) {
        const QString typed = text.trimmed();
        const std::optional<Money> value = Money::parse(typed);
        if (!typed.isEmpty() && !value)
            return; // not a whole amount yet
        setPartialRemissionAmount(m_form, value);
        tick->setChecked(value.has_value());
    });
    connect(tick, &QCheckBox::clicked, amount, &QLineEdit::clear);
    // A stored amount forces the tick on. Without an amount, the tick is left as the binding set
    // it.
    m_binding->alsoOnRefresh([this, tick, amount] {
        const std::optional<Money> value = partialRemissionAmount(m_form);
        amount->setText(value ? value->toPlain() : QString());
        if (value)
            tick->setChecked(true);
    });
}

// Two boxes per row: entry i goes to row i / 2, with its label in column (i % 2) * 2 and its box
// in the column after. For example, i = 3, "Private charge", has its label at row 1, column 2 and
// its box at column 3. The order of m_charges must match the amounts in showCharges.
QGroupBox *ClaimFormWindow::chargesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Course charges"), this);
    auto *grid = new QGridLayout(group);
    const std::pair<const char *, const char *> boxes[] = {
        {"Dentist_Fee", "NHS fee"},          {"Patient_Charges", "NHS charge"},
        {"PrvDenFees", "Private fee"},       {"PrvPatChgs", "Private charge"},
        {"TotalDentistFee", "Total fee"},    {"TotalPatientCharge", "Patient total"}};
    int i = 0;
    for (const auto &[name, caption] : boxes) {
        QLineEdit *box = readOnlyBox(QString::fromLatin1(name), group);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), group), i / 2, (i % 2) * 2);
        grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
        m_charges.push_back(box);
        ++i;
    }
    m_banded = new QLabel(group);
    m_banded->setObjectName(QStringLiteral("BandedCharging"));
    grid->addWidget(m_banded, 3, 0, 1, 3);
    // Made without an action because it must call showCharges with warn set, which a member
    // function without arguments cannot do.
    grid->addWidget(button(QStringLiteral("Wor&k out charges"), QStringLiteral("WorkOutCharges"), nullptr), 3, 3);
    connect(group->findChild<QPushButton *>(QStringLiteral("WorkOutCharges")), &QPushButton::clicked, this,
            [this] { showCharges(true); });
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox *ClaimFormWindow::otherEntriesGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Other entries"), this);
    auto *grid = new QGridLayout(group);
    addTicks(grid, m_binding, group,
             {{"TContCareAt18", "Continuing care at 18"},
              {"OrthoStudycasts", "Orthodontic study casts"},
              {"Trauma", "Trauma"},
              {"Item41B", "Item 4.1(b)"},
              {"Capitation", "Capitation"},
              {"Declaration", "Declaration signed"}},
             2);
    // Prior approval is a number on the form: 1 when it is asked for.
    auto *priorApproval = new QCheckBox(QStringLiteral("Prior approval requested"), group);
    // Prior approval is not bound like the other ticks: it is stored as the number 1 or 0. clicked
    // fires only on the user's click.
    priorApproval->setObjectName(QStringLiteral("RPA"));
    connect(priorApproval, &QCheckBox::clicked, this,
            [this](bool ticked) { m_form.setNumber(QStringLiteral("RPA"), ticked ? 1 : 0); });
    // Ticked only when the stored number is exactly 1.
    m_binding->alsoOnRefresh([this, priorApproval] { priorApproval->setChecked(m_form.number(QStringLiteral("RPA")) == 1); });
    // After six ticks in two columns, rowCount is 3, so this box goes below them.
    grid->addWidget(priorApproval, grid->rowCount(), 0);
    return group;
}

QWidget *ClaimFormWindow::buttonRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button(QStringLiteral("&Chart"), QStringLiteral("Chart"), &ClaimFormWindow::openChart));
    layout->addWidget(button(QStringLiteral("&Treatment"), QStringLiteral("Treatment"), &ClaimFormWindow::openTreatment));
    layout->addWidget(button(QStringLiteral("&Medical History"), QStringLiteral("MedicalHistory"),
                             &ClaimFormWindow::openMedicalHistory));
    layout->addWidget(button(QStringLiteral("&Estimate"), QStringLiteral("Estimate"), &ClaimFormWindow::openEstimate));
    m_observations = button(QStringLiteral("O&bservations"), QStringLiteral("Observations"),
                            &ClaimFormWindow::openObservations);
    // Observations can be used only when the session's region is Northern Ireland.
    m_observations->setEnabled(m_services.session.region == practice::region::NorthernIreland);
    layout->addWidget(m_observations);
    layout->addStretch();
    m_status = new QLabel(row);
    m_status->setObjectName(QStringLiteral("Status"));
    // Any edit clears the "saved at" message, so it never describes a form that has changed since.
    connect(m_binding, &FormBinding::edited, m_status, &QLabel::clear);
    layout->addWidget(m_status);
    // Connected by hand because save returns bool and button() takes only void member functions.
    QPushButton *saveButton = button(QStringLiteral("&Save"), QStringLiteral("Save"), nullptr);
    connect(saveButton, &QPushButton::clicked, this, &ClaimFormWindow::save);
    layout->addWidget(saveButton);
    layout->addWidget(button(QStringLiteral("C&lose"), QStringLiteral("Close"), nullptr));
    // close() goes through closeEvent, so unsaved changes are settled there as well.
    connect(row->findChild<QPushButton *>(QStringLiteral("Close")), &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// With a null action, the caller connects the button itself.
QPushButton *ClaimFormWindow::button(const QString &caption, const QString &name, void (ClaimFormWindow::*action)())
{
    auto *b = practice::namedButton(caption, name, this);
    if (action)
        connect(b, &QPushButton::clicked, this, action);
    return b;
}

// Uses the course the form names, if that course belongs to this form, and otherwise the form's
// current course. Whatever opening changed, that course number and the region's form kind, is
// saved straight away. If the action fails, course stays 0 and the window shows no course.
void ClaimFormWindow::takeForm(ClaimForm form)
{
    m_form = std::move(form);
    int course = 0;
    practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        // The course the form names, else the newest; what opening sets is saved at once.
        std::optional<Course> named = findCourse(m_services.db, int(m_form.number(CurrentCourse)));
        // The formId check keeps a course id that belongs to another form from being used.
        course = named && named->formId == m_form.id() ? named->id : currentCourseOfForm(m_services.db, m_form.id());
        if (course != 0)
            m_form.setNumber(CurrentCourse, course);
        setFormKindOnOpening(m_form, m_services.session.region);
        if (!m_form.changedColumns().isEmpty())
            saveClaimForm(m_services.db, m_form);
    });
    // The session always follows the shown form, even when the action above failed.
    m_services.session.currentPatient = m_form.patientNo();
    m_services.session.currentClaimForm = m_form.id();
    setCourse(course);
    showForm();
}

void ClaimFormWindow::showForm()
{
    m_binding->refresh();
    const int dentist = int(m_form.number(QStringLiteral("Dentist Name")));
    // "Dentist Name" holds a payroll id. 0 leaves the list blank (index -1), as does an id not in
    // the list, because findData then returns -1.
    m_dentist->setCurrentIndex(dentist == 0 ? -1 : m_dentist->findData(dentist));
    const QString name = patientName(m_form);
    setWindowTitle(QStringLiteral("%1 - %2").arg(Title, name));
    const QDate born = m_form.date(QStringLiteral("PDOB"));
    // The label renders HTML because of the <b> tag, so the name and NHS number are escaped to
    // show as typed.
    m_patientLine->setText(QStringLiteral("<b>%1</b> &nbsp; %2 &nbsp;&nbsp; born %3 &nbsp;&nbsp; NHS number %4")
                               .arg(m_form.patientNo())
                               .arg(name.toHtmlEscaped(), born.isValid() ? toDisplayDate(born) : QStringLiteral("-"),
                                    m_form.text(QStringLiteral("PNHS Number")).toHtmlEscaped()));
    showCourse();
}

// Finds m_course among the form's courses to give its position; the third of four courses reads
// "Course 3 of 4". If m_course is 0 or not among them, the default text stays.
void ClaimFormWindow::showCourse()
{
    QString text = QStringLiteral("No course of treatment yet: start one with New course.");
    practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        const std::vector<Course> courses = coursesOfForm(m_services.db, m_form.id());
        for (size_t i = 0; i < courses.size(); ++i) {
            if (courses[i].id != m_course)
                continue;
            const CourseClaim claim = claimOfCourse(m_services.db, m_course);
            text = QStringLiteral("Course %1 of %2, started %3, %4%5")
                       .arg(i + 1)
                       .arg(courses.size())
                       .arg(maskedDateText(courses[i].created, YearDigits::Two),
                            courses[i].processed ? QStringLiteral("processed") : QStringLiteral("not processed"),
                            claim.claimNo ? QStringLiteral(", claim %1").arg(claimNumberText(claim.claimNo)) : QString());
        }
    });
    m_courseLine->setText(text);
    // Every course redraw also redraws the charges, without the cap warnings.
    showCharges(false);
}

// The boxes are cleared first, so no course or a failed calculation leaves them blank instead of
// showing stale figures.
void ClaimFormWindow::showCharges(bool warn)
{
    for (QLineEdit *box : m_charges)
        box->clear();
    m_banded->clear();
    if (m_course == 0)
        return;
    std::optional<FormCharges> shown;
    practice::tryAction(m_services, QStringLiteral("course charges"), [&] {
        // warn is true only from the Work out charges button.
        shown = workOutFormCharges(m_services, m_form, m_course, warn ? CapWarnings::Show : CapWarnings::Quiet);
        // The region's rules may have written the form's remission code (and Part NHS with it).
        if (shown->charges.remissionCode != m_form.number(RemissionCode)) {
            // Takes the rewritten columns from storage only where the user has no unsaved change,
            // so typed values survive.
            if (const std::optional<ClaimForm> stored = loadClaimFormById(m_services.db, m_form.id()))
                for (const QString &column : {RemissionCode, QStringLiteral("Part NHS")})
                    if (!m_form.changedColumns().contains(column))
                        m_form.acceptStored(column, stored->value(column));
            m_binding->refresh();
        }
    });
    // Empty when the action failed.
    if (!shown)
        return;
    // The chart and treatment screens read this flag from the session.
    m_services.session.bandedCharging = shown->banded;
    const CourseTotals &totals = shown->charges.totals;
    // Same order as the boxes in chargesGroup: NHS fee, NHS charge, private fee, private charge,
    // then the two totals.
    const Money amounts[] = {totals.nhsDentistFee,        totals.nhsPatientCharge, totals.privateDentistFee,
                             totals.privatePatientCharge, totals.dentistTotal(),   totals.patientTotal()};
    for (size_t i = 0; i < m_charges.size(); ++i)
        m_charges[i]->setText(m_services.session.currencySymbol + amounts[i].toDisplay());
    m_banded->setText(shown->banded ? QStringLiteral("Banded charging: the highest band is charged")
                                    : QStringLiteral("Charged item by item"));
}

// Keeps the form, the session's course and claim number, and the database connection's selected
// course in step.
void ClaimFormWindow::setCourse(int course)
{
    m_course = course;
    // Writes CurrentCourse only when it differs, so the same value is never written twice, and
    // course 0 never overwrites it.
    if (course != 0 && m_form.number(CurrentCourse) != course)
        m_form.setNumber(CurrentCourse, course);
    practice::Session &session = m_services.session;
    session.currentCourse = course;
    practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        // Claim number 0 when there is no course.
        session.currentClaimNo = int(course ? claimOfCourse(m_services.db, course).claimNo : 0);
        if (course)
            selectCourseForConnection(m_services.db, course);
    });
}

void ClaimFormWindow::chooseDentist(int index)
{
    // An index out of range leaves the form as it is, but the widgets are still refreshed.
    if (index >= 0 && index < int(m_practitioners.size()))
        assignDentist(m_form, m_practitioners[size_t(index)]);
    m_binding->refresh();
}

bool ClaimFormWindow::save()
{
    // When a typed date cannot be committed, nothing is saved.
    if (!m_binding->commitDates())
        return false;
    const bool saved = practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        saveClaimForm(m_services.db, m_form);
        // The remission code is set after the form is written, inside the same action, so a
        // failure in either reports the save as failed.
        setRemissionCode(m_services, m_form);
    });
    if (saved) {
        showForm();
        // For example, "Claim form saved at 14:05", taken from the clock's current time.
        m_status->setText(QStringLiteral("Claim form saved at %1")
                              .arg(m_services.clock.now().time().toString(QStringLiteral("HH:mm"))));
    }
    return saved;
}

void ClaimFormWindow::warnOfDateOrder()
{
    if (completionBeforeAcceptance(m_form))
        m_services.prompter.inform(CompletionBeforeAcceptance, Title, platform::PromptIcon::Warning);
}

// Returns true when the caller may go on. Yes saves, and goes on only if the save worked. No
// reloads the stored form, dropping the edits. Cancel stops.
bool ClaimFormWindow::settlePendingChanges()
{
    if (!m_binding->commitDates())
        return false;
    if (m_form.changedColumns().isEmpty())
        return true;
    switch (m_services.prompter.askYesNoCancel(QStringLiteral("Do you want to save the changes to the claim form?"),
                                               Title)) {
    case platform::Answer::Yes: return save();
    case platform::Answer::No: {
        std::optional<ClaimForm> stored;
        practice::tryAction(m_services, QStringLiteral("claim form"),
                            [&] { stored = loadClaimFormById(m_services.db, m_form.id()); });
        if (stored) {
            // If the reload fails, the edits stay in m_form, but the caller still goes on.
            m_form = std::move(*stored);
            showForm();
        }
        return true;
    }
    case platform::Answer::Cancel: return false;
    }
    return false;
}

void ClaimFormWindow::openPatientDetails()
{
    if (!m_binding->commitDates())
        return;
    PatientInformationWindow details(m_services, m_form, this);
    details.exec();
    // A returned form replaces this one wholesale through takeForm, including the choice of
    // course.
    if (details.form())
        takeForm(*details.form());
}

void ClaimFormWindow::startCourse()
{
    if (!m_services.prompter.askYesNo(QStringLiteral("Start a new course of treatment for this patient?"),
                                      QStringLiteral("New Course")))
        return;
    practice::tryAction(m_services, QStringLiteral("new course"), [&] {
        // The new course becomes the current one, and showForm runs whether or not it was made.
        setCourse(startNewCourse(m_services.db, m_form, m_services.clock.now()));
    });
    showForm();
}

void ClaimFormWindow::stepCourse(Step step)
{
    practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        // The course step may return the same course, for example at either end, and only a
        // different course is set.
        const int course = claims::stepCourse(m_services.db, m_services.prompter, m_form.id(), m_course, step);
        if (course != m_course)
            setCourse(course);
    });
    showCourse();
}

// Settles changes first, because the review callback replaces m_form with the stored form. The
// course shown before the review is put back afterwards through setCourse.
void ClaimFormWindow::reviewClaims()
{
    if (!settlePendingChanges())
        return;
    const int course = m_course;
    practice::tryAction(m_services, QStringLiteral("claim review"), [&] {
        auto review = std::make_unique<ClaimReview>(m_services, m_form.patientNo());
        if (review->claims().empty()) {
            m_services.prompter.inform(QStringLiteral("There are no claims for this patient yet."),
                                       QStringLiteral("Review Claims"));
            return;
        }
        const auto showStoredForm = [this] {
            if (std::optional<ClaimForm> shown = loadClaimFormById(m_services.db, m_form.id())) {
                m_form = std::move(*shown);
                // The review callback sets m_course directly; the session follows only in the
                // setCourse call after the dialog closes.
                m_course = int(m_form.number(CurrentCourse));
                showForm();
            }
        };
        ClaimReviewWindow window(m_services, std::move(review), showStoredForm, this);
        window.exec();
    });
    setCourse(course);
    showCourse();
}

void ClaimFormWindow::openObservations()
{
    ObservationsWindow window(m_form, this);
    window.exec();
}

// Unsaved changes are saved first, and the screen does not open if that save fails. The screen is
// opened for this patient.
void ClaimFormWindow::openCourseWindow(const QString &window)
{
    if (!m_form.changedColumns().isEmpty() && !save())
        return;
    m_modules.open(m_services, this, {window, m_form.patientNo(), 0});
}

void ClaimFormWindow::openChart()
{
    openCourseScreen(QStringLiteral("frmMouth"));
}

// The banded flag is set before the screen opens, so the screen reads the current value from the
// session.
void ClaimFormWindow::openCourseScreen(const QString &window)
{
    // The chart and the treatment screen charge the course as the form says.
    m_services.session.bandedCharging = bandedChargingForForm(m_services, m_form);
    openCourseWindow(window);
}

void ClaimFormWindow::openTreatment()
{
    // The treatment screen needs a dentist chosen on the form.
    if (m_dentist->currentIndex() < 0) {
        m_services.prompter.inform(QStringLiteral("Please select a Practitioner"));
        return;
    }
    // The treatment screen opens only if this step succeeded.
    if (!practice::tryAction(m_services, QStringLiteral("claim form"),
                             [&] { markTreatmentDetailsShown(m_services.db, m_form); }))
        return;
    openCourseScreen(QStringLiteral("FP17B_Details"));
    // The details may have stepped to another course of the form.
    if (const int shown = m_services.session.currentCourse; shown != m_course) {
        std::optional<Course> course;
        practice::tryAction(m_services, QStringLiteral("claim form"), [&] { course = findCourse(m_services.db, shown); });
        // A course from another form is ignored.
        if (course && course->formId == m_form.id()) {
            setCourse(shown);
            showCourse();
        }
    }
}

void ClaimFormWindow::openMedicalHistory()
{
    openCourseWindow(QStringLiteral("frmMedicalHistory"));
}

void ClaimFormWindow::openEstimate()
{
    // If changes are still unsaved here, the save failed, so the stored form is not loaded over
    // them.
    openCourseWindow(QStringLiteral("Course_Estimates"));
    if (!m_form.changedColumns().isEmpty())
        return;
    // Processing on the course screen writes the form: show it as it is stored now.
    practice::tryAction(m_services, QStringLiteral("claim form"), [&] {
        if (std::optional<ClaimForm> stored = loadClaimFormById(m_services.db, m_form.id()))
            m_form = std::move(*stored);
    });
    showForm();
}

// Charges are worked out again each time this window becomes active.
void ClaimFormWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back from the chart or the treatment screen: the course may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showCharges(false);
}

// Ignoring the event keeps the window open with its edits.
void ClaimFormWindow::closeEvent(QCloseEvent *event)
{
    if (settlePendingChanges())
        event->accept();
    else
        event->ignore();
}

} // namespace kest::claims
