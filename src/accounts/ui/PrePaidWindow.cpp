/*
 * Builds a window that takes a payment against one of a patient's courses before the course is
 * charged, and passes it to postPrePayment. Choosing a patient, from the pick list or through the
 * constructor argument, runs showPatient. showPatient reloads m_courseRows and adds one tree row
 * per entry in the same order, so a tree row index is also an index into m_courseRows. fillLists
 * fills the cost-pool and method lists once, at construction. process reads and checks both
 * amounts and builds a PrePayment from the current choices; only when posting returns a value does
 * it clear the entry boxes for the next payment.
 */
#include "accounts/ui/PrePaidWindow.h"

#include "accounts/AmountEntry.h"
#include "accounts/PaymentLists.h"
#include "accounts/ui/AccountBoxes.h"
#include "core/DateText.h"
#include "people/ui/PatientPickList.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::accounts {

namespace {

// The same caption labels the form row and, with plainCaption, names the box in readAmount's
// prompts.
const QString PaidCaption = QStringLiteral("Amount &paid");
const QString ShareCaption = QStringLiteral("Of which to the &dentist");

// The caption is taken by value, so remove strips every ampersand from a local copy only: "Amount
// &paid" becomes "Amount paid".
QString plainCaption(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

PrePaidWindow::PrePaidWindow(practice::Services &services, int patient, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services),
      m_pick(new people::PatientPickList(services.db, people::PatientListModel::Order::ByName, this)),
      m_courses(new QTreeWidget(this)), m_costPool(new QComboBox(this)), m_method(new QComboBox(this)),
      m_paid(amountBox(QStringLiteral("Paid"), this)), m_dentistShare(amountBox(QStringLiteral("DentistShare"), this)),
      m_notes(notesBox(QStringLiteral("Notes"), this))
{
    platform::closeOnEscape(this);
    setObjectName(QStringLiteral("frmPrePaid"));
    setWindowTitle(PrePayTitle);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    m_pick->setObjectName(QStringLiteral("Patient"));
    connect(m_pick, &people::PatientPickList::patientChosen, this, &PrePaidWindow::showPatient);
    m_courses->setObjectName(QStringLiteral("Courses"));
    m_courses->setRootIsDecorated(false);
    m_courses->setHeaderLabels({QStringLiteral("Course No"), QStringLiteral("Date"), QStringLiteral("Dentist Fee"),
                                QStringLiteral("Patient Charges")});
    m_costPool->setObjectName(QStringLiteral("CostPool"));
    m_method->setObjectName(QStringLiteral("Method"));
    // The dentist's share follows the amount paid until it is typed itself.
    connect(m_paid, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Typing in the share box sets isModified. process clears that flag after each posting, so
        // the share follows the paid amount again for the next payment.
        if (!m_dentistShare->isModified())
            m_dentistShare->setText(text);
    });
    fillLists();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Patient"), m_pick);
    form->addRow(QStringLiteral("&Course"), m_courses);
    form->addRow(QStringLiteral("Cost c&entre"), m_costPool);
    form->addRow(QStringLiteral("&Method"), m_method);
    form->addRow(PaidCaption, m_paid);
    form->addRow(ShareCaption, m_dentistShare);
    form->addRow(QStringLiteral("&Notes"), m_notes);
    auto *processButton = new QPushButton(QStringLiteral("P&rocess"), this);
    processButton->setObjectName(QStringLiteral("Process"));
    connect(processButton, &QPushButton::clicked, this, &PrePaidWindow::process);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(processButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(560, 460);
    // Runs last, once every widget it writes to exists. A patient of 0 leaves the course list
    // empty and the session unchanged.
    showPatient(patient);
}

void PrePaidWindow::fillLists()
{
    practice::tryAction(m_services, PrePayTitle, [&] {
        for (const CostPool &pool : costPools(m_services.db))
            m_costPool->addItem(pool.code + QStringLiteral("  ") + pool.description, pool.code);
        // findData gives -1 when the private payment pool is not listed. std::max turns that into
        // 0, the first pool.
        m_costPool->setCurrentIndex(std::max(0, m_costPool->findData(PrivatePaymentPool)));
        // A blank first entry lets the method be left unchosen, in which case payment.method is
        // empty text.
        m_method->addItem(QString());
        m_method->addItems(paymentMethods(m_services.db));
    });
}

void PrePaidWindow::showPatient(int patient)
{
    m_patient = patient;
    m_pick->setPayrollId(patient);
    // The tree and m_courseRows are cleared together so that their rows stay aligned for process.
    m_courses->clear();
    m_courseRows.clear();
    // No patient: stop before touching the session or the database.
    if (patient == 0)
        return;
    m_services.session.currentPatient = patient;
    // m_courseRows is replaced only if prePayCourses returns; otherwise it stays cleared and the
    // tree stays empty.
    practice::tryAction(m_services, PrePayTitle, [&] { m_courseRows = prePayCourses(m_services.db, patient); });
    for (const PrePayCourse &c : m_courseRows) {
        auto *item = new QTreeWidgetItem(m_courses, {QString::number(c.course), toDisplayDate(c.date),
                                                     c.dentistFee.toDisplay(), c.patientCharges.toDisplay()});
        // Columns 2 and 3 hold money and are right-aligned.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_courses->header()->resizeSections(QHeaderView::ResizeToContents);
    const int current = m_services.session.currentCourse;
    // Row 0 is always selected first, and a later row whose course equals the session's course
    // replaces it. With courses 12, 15, 18 and session course 15, row 1 ends up current; with
    // session course 99, row 0 stays.
    for (int row = 0; row < int(m_courseRows.size()); ++row)
        if (m_courseRows[size_t(row)].course == current || row == 0)
            m_courses->setCurrentItem(m_courses->topLevelItem(row));
}

void PrePaidWindow::process()
{
    platform::Prompter &prompter = m_services.prompter;
    const std::optional<Money> paid = readAmount(prompter, m_paid->text(), plainCaption(PaidCaption), PrePayTitle);
    // An empty amount result stops processing and puts focus back in the box that failed.
    if (!paid) {
        m_paid->setFocus();
        return;
    }
    const std::optional<Money> share =
        readAmount(prompter, m_dentistShare->text(), plainCaption(ShareCaption), PrePayTitle);
    if (!share) {
        m_dentistShare->setFocus();
        return;
    }
    PrePayment payment;
    payment.patient = m_patient;
    // With nothing selected, indexOfTopLevelItem gives -1 and payment.course keeps its default.
    // Otherwise the row matches m_courseRows because both were built together.
    if (const int row = m_courses->indexOfTopLevelItem(m_courses->currentItem()); row >= 0)
        payment.course = m_courseRows[size_t(row)];
    payment.costPool = m_costPool->currentData().toString();
    payment.method = m_method->currentText();
    payment.paid = *paid;
    payment.dentistShare = *share;
    payment.notes = m_notes->text().trimmed();
    // posted stays empty unless postPrePayment returns, and then the boxes keep their text for
    // correction.
    std::optional<int> posted;
    practice::tryAction(m_services, PrePayTitle,
                        [&] { posted = postPrePayment(m_services.db, prompter, payment, m_services.clock.today()); });
    if (!posted)
        return;
    // Clearing the modified flag re-arms the share box to follow the paid amount.
    for (QLineEdit *box : {m_paid, m_dentistShare, m_notes}) {
        box->clear();
        box->setModified(false);
    }
}

} // namespace kest::accounts
