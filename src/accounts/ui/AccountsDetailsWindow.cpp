/*
 * Shows one patient's account. A picker chooses the patient, and showPatient then reloads the
 * account names, both lists and both totals lines, and records the patient for the session. The
 * lower list is backed by m_postings in the same row order, so a double click maps a row straight
 * to its posting for ManualAdjustmentWindow; an accepted adjustment reloads everything. Choosing a
 * course in the upper list recomputes its subtotal from the database. Print either starts a
 * program named in the workstation settings or builds the statement, and the other buttons open
 * further windows for the same patient through the module registry.
 */
#include "accounts/ui/AccountsDetailsWindow.h"

#include "accounts/Statement.h"
#include "accounts/ui/ManualAdjustmentWindow.h"
#include "core/DateText.h"
#include "people/ui/PatientPickList.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/AccessLevel.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/ui/PrintButton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::accounts {

namespace {

const QString Title = QStringLiteral("Patient's Accounts Details");
const QString Where = QStringLiteral("patient's account");
// Workstation settings: when the flag reads 1, the program named by the second setting produces
// the statement instead of this window.
const QString OwnProgramFlag = QStringLiteral("AccountsDetailsFlg");
const QString OwnProgram = QStringLiteral("AccountsDetails");

// A flat, single-selection list with no tree decoration, used for both lists.
QTreeWidget *grid(const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// Fills a list whose last `amounts` columns before `trailing` hold money.
void addRow(QTreeWidget *list, const QStringList &cells, std::initializer_list<int> moneyColumns)
{
    auto *item = new QTreeWidgetItem(list, cells);
    for (int column : moneyColumns)
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// Sizes every column to its contents, then lets only column `stretch` take the spare width.
void fitColumns(QTreeWidget *list, int stretch)
{
    list->header()->resizeSections(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(stretch, QHeaderView::Stretch);
}

} // namespace

AccountsDetailsWindow::AccountsDetailsWindow(practice::Services &services, const practice::ModuleRegistry &modules,
                                             int patient, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_modules(modules)
{
    platform::closeOnEscape(this);
    setObjectName(QStringLiteral("frmAccountsDetails"));
    setWindowTitle(Title);

    m_pick = new people::PatientPickList(services.db, people::PatientListModel::Order::ByName, this);
    m_pick->setObjectName(QStringLiteral("Patient"));
    // The pick list reports a chosen patient through patientChosen, which reloads the whole
    // window.
    connect(m_pick, &people::PatientPickList::patientChosen, this, &AccountsDetailsWindow::showPatient);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("&Patient"), m_pick);

    m_courses = grid(QStringLiteral("DataGrid1"), this);
    // Any change of the current course, including to none, recomputes the subtotal line.
    connect(m_courses, &QTreeWidget::currentItemChanged, this, [this] { getSubTotals(); });
    m_postingList = grid(QStringLiteral("DataGrid2"), this);
    connect(m_postingList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { adjustPosting(m_postingList->indexOfTopLevelItem(item)); });
    m_postingList->setToolTip(QStringLiteral("Double click a posting to adjust it"));

    // The button asks statementToPrint for the document each time it is pressed.
    auto *print = new practice::PrintButton(services.prompter, [this] { return statementToPrint(); }, this);
    auto *prePay = new QPushButton(QStringLiteral("Pre P&ay..."), this);
    prePay->setObjectName(QStringLiteral("PrePay"));
    connect(prePay, &QPushButton::clicked, this, [this] { openWindow(QStringLiteral("frmPrePaid")); });
    auto *sundries = new QPushButton(QStringLiteral("&Sundry Sales..."), this);
    sundries->setObjectName(QStringLiteral("Sundries"));
    connect(sundries, &QPushButton::clicked, this, [this] { openWindow(QStringLiteral("frmSundry")); });
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(prePay);
    buttons->addWidget(sundries);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Courses with a balance"), this));
    layout->addWidget(m_courses, 2);
    // totalsLine sets the two subtotal labels through its reference parameters, so they exist
    // before showPatient below fills them.
    layout->addWidget(totalsLine(QStringLiteral("Course totals"), QStringLiteral("SubTotals"), m_patientSubTotal,
                                 m_dentistSubTotal));
    layout->addWidget(new QLabel(QStringLiteral("Transactions"), this));
    layout->addWidget(m_postingList, 3);
    layout->addWidget(totalsLine(QStringLiteral("Account totals"), QStringLiteral("PatTotals"), m_patientTotal,
                                 m_dentistTotal));
    layout->addLayout(buttons);
    resize(900, 620);
    // Called last, once every list and label it fills has been created; a patient of 0 shows an
    // empty window.
    showPatient(patient);
}

// Builds a row with a caption and two right aligned, selectable amount labels, and hands the
// labels back through the references.
QWidget *AccountsDetailsWindow::totalsLine(const QString &caption, const QString &name, QLabel *&patientTotal,
                                           QLabel *&dentistTotal)
{
    auto *line = new QWidget(this);
    line->setObjectName(name);
    patientTotal = new QLabel(line);
    patientTotal->setObjectName(name + QStringLiteral("Patient"));
    dentistTotal = new QLabel(line);
    dentistTotal->setObjectName(name + QStringLiteral("Dentist"));
    for (QLabel *label : {patientTotal, dentistTotal}) {
        label->setMinimumWidth(110);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(new QLabel(caption + QStringLiteral(":  Patient"), line));
    row->addWidget(patientTotal);
    row->addWidget(new QLabel(QStringLiteral("Dentist"), line));
    row->addWidget(dentistTotal);
    return line;
}

void AccountsDetailsWindow::showPatient(int patient)
{
    m_patient = patient;
    // Keeps the picker showing the same patient when the window is loaded by code rather than
    // through the picker.
    m_pick->setPayrollId(patient);
    // Order matters: names come first, since both lists' headers show them, and the postings list
    // is loaded before getPatTotals, which sums m_postings. Database errors inside are handled by
    // tryAction with `Where` as their context.
    practice::tryAction(m_services, Where, [&] {
        m_names = patient ? accountNames(m_services.db, patient) : AccountNames{};
        loadDataGrid1();
        loadDataGrid2();
        getPatTotals();
        getSubTotals();
    });
    // Only a real patient becomes the session's current patient; showing 0 leaves the session as
    // it was.
    if (patient)
        m_services.session.currentPatient = patient;
}

void AccountsDetailsWindow::loadDataGrid1()
{
    m_courses->clear();
    // Headers are set even with no patient, so the columns stay labelled in an empty window.
    m_courses->setHeaderLabels({QStringLiteral("AcctNo"), QStringLiteral("Course Ref"), QStringLiteral("Trans Ref"),
                                QStringLiteral("Patient (%1)").arg(m_names.patient),
                                QStringLiteral("Dentist (%1)").arg(m_names.dentist)});
    if (m_patient == 0)
        return;
    for (const CourseBalance &c : courseBalances(m_services.db, m_patient)) {
        addRow(m_courses,
               {QString::number(c.accountHolder), referenceText(c.course), referenceText(c.typeRef),
                c.balance.patient.toDisplay(), c.balance.dentist.toDisplay()},
               {3, 4});
        // The course id is kept on the row's first column, so getSubTotals can query that course
        // without parsing the shown text.
        m_courses->topLevelItem(m_courses->topLevelItemCount() - 1)->setData(0, Qt::UserRole, c.course);
    }
    // Column 2, Trans Ref, takes the spare width.
    fitColumns(m_courses, 2);
}

void AccountsDetailsWindow::loadDataGrid2()
{
    m_postingList->clear();
    m_postingList->setHeaderLabels({QStringLiteral("AcctNo"), QStringLiteral("Course Ref"), QStringLiteral("Trans Ref"),
                                    QStringLiteral("Item Description"),
                                    QStringLiteral("Patient (%1)").arg(m_names.patient),
                                    QStringLiteral("Dentist (%1)").arg(m_names.dentist),
                                    QStringLiteral("Transaction Date ")});
    // m_postings and the rows are filled in the same order, which adjustPosting relies on.
    m_postings = m_patient ? postingsOf(m_services.db, m_patient) : std::vector<Posting>{};
    for (const Posting &p : m_postings)
        addRow(m_postingList,
               {QString::number(p.accountHolder), referenceText(p.course), referenceText(p.typeRef), p.item,
                p.patient.toDisplay(), p.dentist.toDisplay(), toDisplayDate(p.date)},
               {4, 5});
    fitColumns(m_postingList, 3);
}

void AccountsDetailsWindow::getPatTotals()
{
    const Balance total = balanceOf(m_postings); // the postings shown, read just before
    m_patientTotal->setText(total.patient.toDisplay());
    m_dentistTotal->setText(total.dentist.toDisplay());
}

void AccountsDetailsWindow::getSubTotals()
{
    QTreeWidgetItem *chosen = m_courses->currentItem();
    // With no course chosen, or no patient, the subtotal labels are emptied rather than left
    // showing an older course's figures.
    if (!chosen || m_patient == 0) {
        m_patientSubTotal->clear();
        m_dentistSubTotal->clear();
        return;
    }
    practice::tryAction(m_services, Where, [&] {
        // Read from the database for the course stored in the row's UserRole, not taken from the
        // shown cells.
        const Balance sub = courseBalance(m_services.db, m_patient, chosen->data(0, Qt::UserRole).toInt());
        m_patientSubTotal->setText(sub.patient.toDisplay());
        m_dentistSubTotal->setText(sub.dentist.toDisplay());
    });
}

void AccountsDetailsWindow::adjustPosting(int row)
{
    // Ignores row indexes outside m_postings.
    if (row < 0 || row >= int(m_postings.size()))
        return;
    // Below practice-management level the user is told so and nothing opens.
    if (practice::getAccessLevel(m_services.workstation) < practice::access::PracticeManagement) {
        m_services.prompter.inform(QStringLiteral("Access Denied. Permission level not high enough - please contact "
                                                  "your System Administrator"),
                                   Title, platform::PromptIcon::Warning);
        return;
    }
    // The dialog gets its own copy of the posting, since its constructor takes it by value.
    ManualAdjustmentWindow adjustment(m_services, m_postings[size_t(row)], this);
    // Only an accepted adjustment reloads the patient, so the new posting and totals appear; a
    // cancel changes nothing.
    if (adjustment.exec() == QDialog::Accepted)
        showPatient(m_patient);
}

std::optional<practice::PrintDocument> AccountsDetailsWindow::statementToPrint()
{
    // With the flag at 1 the external program is started and nothing is printed here, whether or
    // not it started; an empty program name or a failed start is reported to the user.
    if (m_services.workstation.getLocalNumber(OwnProgramFlag, 0) == 1) {
        const QString program = m_services.workstation.getLocalText(OwnProgram);
        if (program.isEmpty() || !m_services.desktop.startProgram(program, {}, platform::WindowState::Normal))
            m_services.prompter.inform(QStringLiteral("The statement program \"%1\" could not be started. Please check "
                                                      "the workstation setting AccountsDetails.")
                                           .arg(program),
                                       Title, platform::PromptIcon::Warning);
        return std::nullopt;
    }
    // Without a patient there is no statement to build.
    if (m_patient == 0) {
        m_services.prompter.inform(QStringLiteral("Please choose a patient first"), Title);
        return std::nullopt;
    }
    std::optional<practice::PrintDocument> statement;
    // If building fails, tryAction handles the error and statement stays empty, so nothing is
    // printed.
    practice::tryAction(m_services, Where, [&] {
        statement = accountStatement(m_services.db, m_patient, m_services.clock.today(),
                                     m_services.session.currencySymbol);
    });
    return statement;
}

void AccountsDetailsWindow::openWindow(const QString &window)
{
    // Opens the named window for the patient on show, with 0 as the third value.
    m_modules.open(m_services, this, {window, m_patient, 0});
}

} // namespace kest::accounts
