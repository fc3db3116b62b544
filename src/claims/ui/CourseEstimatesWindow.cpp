/*
 * Shows and processes the estimates of one course. The constructor loads the claim form of the
 * course's patient, then builds the processing entries and a read-only grid of money boxes, and
 * fills the boxes from courseMoney. The form's id says whether a form was found: at zero, Process
 * stays disabled and the money boxes stay empty. Process and each print button first run
 * readChoices, which checks the typed claim number and care-plan amount; a bad entry is refused
 * with a warning and focus goes back to that box, so only accepted choices reach processCourse or
 * a printout's build. Database work runs inside practice::tryAction, labelled with Where. The
 * print row is empty until offerPrintouts is called.
 */
#include "claims/ui/CourseEstimatesWindow.h"

#include "claims/ClaimRecords.h"
#include "claims/Courses.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/PrintButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

// Used both as the window title and as the caption of the warnings that refuseEntry shows.
const QString Title = QStringLiteral("Course Estimates");
const QString Where = QStringLiteral("course estimates");
// The FormUsed value, after trimming, that selects "Private course" (index 1) in the kind box; any
// other value selects the NHS course.
const QString PrivateFormUsed = QStringLiteral("PRI");
// The RPA number of the form that ticks "Prior approval flagged".
constexpr int PriorApprovalAsked = 1;
// `Claim id` is an INT: ten digits and three separators.
constexpr int ClaimNumberWidth = 13;
// An amount of money as typed: "1,234,567.89".
constexpr int AmountWidth = 16;

// The money lines of the screen: caption, then the control names of the dentist and patient sides.
struct MoneyLine {
    const char *caption;
    const char *dentist;
    const char *patient;
};
// The rows of the money grid, top to bottom. makeMoney uses each name as an object name and as the
// key in m_amounts, and showMoney looks the boxes up by the same names, so a name must match in
// both places.
constexpr MoneyLine MoneyLines[] = {
    {"NHS", "Dentist_Fee", "Patient_Charges"},
    {"Private", "PrvDenFees", "PrvPatChgs"},
    {"Sub total", "SubTotalD", "SubTotalP"},
    {"Sundries", "InSundries", "OutSundries"},
    {"Total", "DTotal", "PTotal"},
    {"Account balance", "ABalance2", "ABalance"},
};

} // namespace

// The widgets are parented to the dialog and so are owned by it. m_printouts has no parent until
// it is added to the layout further down.
CourseEstimatesWindow::CourseEstimatesWindow(practice::Services &services, CourseAccount &account, int course,
                                             QWidget *parent)
    : QDialog(parent), m_services(services), m_account(account), m_course(course), m_kind(new QComboBox(this)),
      m_paymentOnly(new QCheckBox(QStringLiteral("Pa&yment only"), this)),
      m_submissionOnly(new QCheckBox(QStringLiteral("&Submission only"), this)),
      m_priorApproval(new QCheckBox(QStringLiteral("Prior &approval flagged"), this)),
      m_reSend(new QLineEdit(this)), m_queryIndicator(new QComboBox(this)), m_carePlan(new QLineEdit(this)),
      m_accountHolder(new QLineEdit(this)), m_process(new QPushButton(QStringLiteral("&Process"), this)),
      m_printouts(new QHBoxLayout), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("Course_Estimates"));
    setWindowTitle(Title);
    // When the course or its form is not found, m_form stays default-constructed, and its id of
    // zero then governs Process and the money boxes.
    practice::tryAction(services, Where, [&] {
        if (const std::optional<Course> found = findCourse(services.db, course))
            if (std::optional<ClaimForm> form = loadClaimForm(services.db, found->patientNo))
                m_form = std::move(*form);
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeEntries());
    layout->addWidget(makeMoney());
    m_status->setObjectName(QStringLiteral("Status"));
    layout->addWidget(m_status);
    layout->addLayout(m_printouts);
    auto *buttons = new QDialogButtonBox(this);
    m_process->setObjectName(QStringLiteral("Process"));
    buttons->addButton(m_process, QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    // Enter in a box must never process the course.
    for (QPushButton *button : {m_process, close}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_process, &QPushButton::clicked, this, &CourseEstimatesWindow::process);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A default form has id 0, so Process is only usable when a claim form was loaded.
    m_process->setEnabled(m_form.id() != 0);
    // This runs last because it needs the boxes that makeMoney put into m_amounts.
    showMoney();
}

QWidget *CourseEstimatesWindow::makeEntries()
{
    auto *box = new QGroupBox(QStringLiteral("Processing"), this);
    m_kind->setObjectName(QStringLiteral("TntScreenOn"));
    m_kind->addItems({QStringLiteral("NHS course"), QStringLiteral("Private course")});
    // For example, a FormUsed of " PRI " trims to "PRI" and selects index 1.
    m_kind->setCurrentIndex(m_form.text(QStringLiteral("FormUsed")).trimmed() == PrivateFormUsed ? 1 : 0);
    m_paymentOnly->setObjectName(QStringLiteral("chkPayment"));
    m_submissionOnly->setObjectName(QStringLiteral("SubmissionOnly"));
    // The submission-only tick starts from the session, not from the form.
    m_submissionOnly->setChecked(m_services.session.submissionOnly);
    m_priorApproval->setObjectName(QStringLiteral("RPA_Check"));
    m_priorApproval->setChecked(m_form.number(QStringLiteral("RPA")) == PriorApprovalAsked);
    m_reSend->setObjectName(QStringLiteral("txtReSend"));
    m_reSend->setMaxLength(ClaimNumberWidth);
    m_reSend->setPlaceholderText(QStringLiteral("the course's own"));
    m_queryIndicator->setObjectName(QStringLiteral("sqind_cmb"));
    // The empty first item stands for "no query indicator"; readChoices reads item data only for
    // indexes above 0.
    m_queryIndicator->addItem(QString());
    // If reading the list fails, the box keeps only the empty item.
    practice::tryAction(m_services, Where, [&] {
        for (const practice::GlobalListEntry &entry : practice::getGlobalList(m_services.db, QStringLiteral("sqind")))
            m_queryIndicator->addItem(entry.text, entry.number);
    });
    m_carePlan->setObjectName(QStringLiteral("txtCarePlan"));
    m_carePlan->setMaxLength(AmountWidth);

    auto *ticks = new QHBoxLayout;
    for (QCheckBox *tick : {m_paymentOnly, m_submissionOnly, m_priorApproval})
        ticks->addWidget(tick);
    ticks->addStretch();
    auto *form = new QFormLayout(box);
    form->addRow(QStringLiteral("Course &kind"), m_kind);
    form->addRow(ticks);
    form->addRow(QStringLiteral("Send under claim &number"), m_reSend);
    form->addRow(QStringLiteral("&Query indicator"), m_queryIndicator);
    form->addRow(QStringLiteral("&Care plan amount"), m_carePlan);
    return box;
}

QWidget *CourseEstimatesWindow::makeMoney()
{
    auto *box = new QGroupBox(QStringLiteral("Fees and charges"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Dentist"), box), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Patient"), box), 0, 2);
    // Row 0 holds the column headings, the six money lines take rows 1 to 6, and the account
    // holder takes the row after them.
    int row = 1;
    for (const MoneyLine &line : MoneyLines) {
        grid->addWidget(new QLabel(QString::fromLatin1(line.caption), box), row, 0);
        int column = 1;
        // The dentist box goes in column 1 and the patient box in column 2.
        for (const char *name : {line.dentist, line.patient}) {
            auto *amount = new QLineEdit(box);
            amount->setObjectName(QString::fromLatin1(name));
            amount->setReadOnly(true);
            amount->setAlignment(Qt::AlignRight);
            amount->setMaxLength(AmountWidth);
            m_amounts.insert(amount->objectName(), amount);
            grid->addWidget(amount, row, column++);
        }
        ++row;
    }
    m_accountHolder->setObjectName(QStringLiteral("AccountHolder"));
    m_accountHolder->setReadOnly(true);
    // The patient number is shown only when a form was loaded.
    m_accountHolder->setText(m_form.id() ? QString::number(m_form.patientNo()) : QString());
    grid->addWidget(new QLabel(QStringLiteral("Account holder"), box), row, 0);
    grid->addWidget(m_accountHolder, row, 1);
    return box;
}

void CourseEstimatesWindow::showMoney()
{
    // Without a form there is nothing to compute, and the boxes stay empty.
    if (m_form.id() == 0)
        return;
    CourseMoney money;
    // If the work fails, this returns before any box is written, so the amounts shown before stay
    // on screen.
    if (!practice::tryAction(m_services, Where,
                             [&] { money = courseMoney(m_services, m_account, m_form, m_course); }))
        return;
    // The sundries amount is shown in both the dentist and the patient column.
    const std::pair<const char *, Money> amounts[] = {
        {"Dentist_Fee", money.nhsDentistFee},         {"Patient_Charges", money.nhsPatientCharge},
        {"PrvDenFees", money.privateDentistFee},      {"PrvPatChgs", money.privatePatientCharge},
        {"SubTotalD", money.subTotalDentist()},       {"SubTotalP", money.subTotalPatient()},
        {"InSundries", money.sundries},               {"OutSundries", money.sundries},
        {"DTotal", money.dentistTotal()},             {"PTotal", money.patientTotal()},
        {"ABalance2", money.balance.dentist},         {"ABalance", money.balance.patient},
    };
    for (const auto &[name, amount] : amounts)
        m_amounts.value(QString::fromLatin1(name))->setText(amount.toPlain());
}

// Selecting the whole text after focusing lets the user type over the refused entry at once.
void CourseEstimatesWindow::refuseEntry(QLineEdit *box, const QString &message)
{
    m_services.prompter.inform(message, Title, platform::PromptIcon::Warning);
    box->setFocus();
    box->selectAll();
}

std::optional<ProcessChoices> CourseEstimatesWindow::readChoices()
{
    ProcessChoices choices;
    // Index 1 means a private course; every other index means an NHS course.
    choices.kind = m_kind->currentIndex() == 1 ? CourseKind::Private : CourseKind::Nhs;
    choices.paymentOnly = m_paymentOnly->isChecked();
    choices.submissionOnly = m_submissionOnly->isChecked();
    choices.priorApprovalFlagged = m_priorApproval->isChecked();
    const QString reSend = m_reSend->text().trimmed();
    // A blank box, after trimming, leaves reSendClaimNo unset.
    if (!reSend.isEmpty()) {
        const std::optional<qint64> number = parseClaimNumber(reSend);
        if (!number) {
            refuseEntry(m_reSend, QStringLiteral("Send under claim number: \"%1\" is not a claim number. Type the "
                                                 "number of the claim, for example 1234, or leave it empty.")
                                      .arg(reSend));
            return std::nullopt;
        }
        choices.reSendClaimNo = *number;
    }
    // Index 0 is the empty item, so queryIndicator stays unset for it.
    if (m_queryIndicator->currentIndex() > 0)
        choices.queryIndicator = m_queryIndicator->currentData().toInt();
    const QString carePlan = m_carePlan->text().trimmed();
    if (!carePlan.isEmpty()) {
        const std::optional<Money> amount = Money::parse(carePlan);
        // Text that does not parse is refused, and so is an amount that compares below a default
        // Money, such as "-5".
        if (!amount || *amount < Money()) {
            refuseEntry(m_carePlan, QStringLiteral("Care plan amount: \"%1\" is not an amount of money. Type it "
                                                   "as 150.00, or leave it empty.")
                                        .arg(carePlan));
            return std::nullopt;
        }
        choices.carePlan = *amount;
    }
    return choices;
}

void CourseEstimatesWindow::offerPrintouts(CoursePrintouts printouts)
{
    // The printouts are moved into the member first. The print buttons capture pointers to
    // m_printers' own fields, not to the argument, so those pointers stay valid while the dialog
    // lives.
    m_printers = std::move(printouts);
    const auto addPrintButton = [this](const QString &name, const QString &text, const CoursePrintout *which) {
        auto *button = new practice::PrintButton(m_services.prompter, [this, which] { return printout(*which); }, this);
        button->setObjectName(name);
        button->setText(text);
        m_printouts->addWidget(button);
    };
    addPrintButton(QStringLiteral("PrintEstimate"), QStringLiteral("Print &Estimate..."), &m_printers.estimate);
    addPrintButton(QStringLiteral("PrintInvoice"), QStringLiteral("Print &Invoice..."), &m_printers.invoice);
    auto *screen = new QPushButton(QStringLiteral("Estimate Scree&n..."), this);
    screen->setObjectName(QStringLiteral("EstimateScreen"));
    screen->setAutoDefault(false);
    // The button only forwards to the callback supplied by the caller.
    connect(screen, &QPushButton::clicked, this, [this] { m_printers.openEstimateScreen(); });
    m_printouts->addWidget(screen);
    m_printouts->addStretch();
}

std::optional<practice::PrintDocument> CourseEstimatesWindow::printout(const CoursePrintout &printout)
{
    const std::optional<ProcessChoices> choices = readChoices();
    // A refused entry has already been reported, and returning nullopt builds and prints nothing.
    if (!choices)
        return std::nullopt;
    m_status->setText(printout.caption);
    // The build runs before control returns to the event loop, so the label is repainted now to
    // show the caption while the document is made.
    m_status->repaint();
    std::optional<practice::PrintDocument> document;
    practice::tryAction(m_services, Where, [&] { document = printout.build(choices->kind, choices->carePlan); });
    // The caption is cleared whether or not the build succeeded.
    m_status->clear();
    return document;
}

void CourseEstimatesWindow::process()
{
    const std::optional<ProcessChoices> choices = readChoices();
    if (!choices)
        return;
    // If the work fails, outcome stays default-constructed.
    ProcessOutcome outcome;
    practice::tryAction(m_services, Where,
                        [&] { outcome = processCourse(m_services, m_account, m_form, m_course, *choices); });
    // Process is disabled only after a processed outcome, so the button cannot be pressed a second
    // time.
    if (outcome.processed)
        m_process->setEnabled(false);
    // The money is shown again in every case so that it reflects whatever processing wrote.
    showMoney();
}

} // namespace kest::claims
