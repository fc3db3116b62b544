/*
 * Shows a course's items in four lists with their totals and lets the user move them towards
 * billing. Each list row keeps its item's id under `Qt::UserRole` in the code column. Double
 * clicks and Bill use that id to call `completeItem`, `toggleBillingMark` or `billCourse`. Every
 * change is followed by `showItems`, which rereads the lists from the database, so the screen
 * never keeps its own state. Database work runs inside `practice::tryAction`, and the dialog
 * carries on after a failure.
 */
#include "estimates/ui/CourseEstimateNewWindow.h"

#include "claims/Courses.h"
#include "estimates/Billing.h"
#include "estimates/CoursePrintouts.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/SiblingPrograms.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/PrintButton.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::estimates {

namespace {

const QString Title = QStringLiteral("Course Estimates");
const QString Where = QStringLiteral("course estimate");
const QString PlannedHint = QStringLiteral("Double click the lines you wish to send to Completed Treatment Section");
const QString CompletedHint = QStringLiteral("Double click the lines you wish to unbilled. Remember to make "
                                             "adjustments in 'Payment Request' for any unbilled Items");
const QString PaymentRequest = QStringLiteral("Payment Request");
const QString PaymentRequestProgram = QStringLiteral("PaymentRequest.exe");
// `BillColumn` exists only on the completed list, whose column count the constructor raises.
enum Column { CodeColumn, DescriptionColumn, ToothColumn, FeeColumn, ChargeColumn, BillColumn };

// `%1` is the currency symbol, put before both amounts.
QString totalsText(const Totals &totals, const QString &currency)
{
    return QStringLiteral("Fees %1%2    Charges %1%3")
        .arg(currency, totals.dentistFee.toDisplay(), totals.patientCharge.toDisplay());
}

} // namespace

// The four lists are made in the initializer. Their totals labels are set later by `listBox`
// through its reference argument.
CourseEstimateNewWindow::CourseEstimateNewWindow(practice::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course), m_plannedNhs(itemList(QStringLiteral("PlannedNHS"))),
      m_plannedPrivate(itemList(QStringLiteral("PlannedPrivate"))), m_completed(itemList(QStringLiteral("Completed"))),
      m_billed(itemList(QStringLiteral("Billed"))), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frmCourseEstimateNew"));
    setWindowTitle(Title);
    // Adds a sixth column, "To bill", which `fill` sets to "Yes" for marked items.
    m_completed->setColumnCount(BillColumn + 1);
    m_completed->headerItem()->setText(BillColumn, QStringLiteral("To bill"));
    m_status->setObjectName(QStringLiteral("Status"));

    auto *heading = new QLabel(this);
    // When the course is not found, the heading stays blank.
    practice::tryAction(services, Where, [&] {
        practice::ensureGlobalItem(services.db, practice::EnsuredItem::InsuranceFlag);
        if (const std::optional<claims::Course> found = claims::findCourse(services.db, course))
            heading->setText(QStringLiteral("%1 (patient %2), course %3")
                                 .arg(people::personName(services.db, found->patientNo))
                                 .arg(found->patientNo)
                                 .arg(course));
    });

    auto *lists = new QGridLayout;
    // `listBox` must set the totals labels before `showItems` runs, because `fill` writes to them.
    lists->addWidget(listBox(QStringLiteral("Planned NHS treatment"), m_plannedNhs, m_plannedNhsTotals, PlannedHint), 0, 0);
    lists->addWidget(listBox(QStringLiteral("Planned private treatment"), m_plannedPrivate, m_plannedPrivateTotals), 0, 1);
    lists->addWidget(listBox(QStringLiteral("Completed treatment"), m_completed, m_completedTotals, CompletedHint), 1, 0);
    lists->addWidget(listBox(QStringLiteral("Billed treatment"), m_billed, m_billedTotals), 1, 1);
    // Planned lists pass `true`, so their double click completes the item. The billed list has no
    // double click action.
    connect(m_plannedNhs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { itemDoubleClicked(item, true); });
    connect(m_plannedPrivate, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { itemDoubleClicked(item, true); });
    connect(m_completed, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { itemDoubleClicked(item, false); });

    auto *buttons = new QDialogButtonBox(this);
    auto *print = new practice::PrintButton(services.prompter, [this] { return estimateToPrint(); }, this);
    buttons->addButton(print, QDialogButtonBox::ActionRole);
    auto *billButton = buttons->addButton(QStringLiteral("&Bill..."), QDialogButtonBox::ActionRole);
    billButton->setObjectName(QStringLiteral("Bill"));
    connect(billButton, &QPushButton::clicked, this, &CourseEstimateNewWindow::bill);
    auto *request = buttons->addButton(QStringLiteral("Payment &Request"), QDialogButtonBox::ActionRole);
    request->setObjectName(QStringLiteral("PaymentRequest"));
    connect(request, &QPushButton::clicked, this, &CourseEstimateNewWindow::startPaymentRequest);
    // Close is the default button. Bill and Payment Request are not auto-default, so focusing them
    // does not make Enter press them.
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setDefault(true);
    for (QPushButton *button : {billButton, request})
        button->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(lists, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(1100, 640);

    // After the lists are shown, the items are read again only to check whether any lacks a price.
    showItems();
    bool unpriced = false;
    practice::tryAction(services, Where, [&] { unpriced = estimateLists(services.db, course).anyUnpriced(); });
    if (unpriced)
        services.prompter.inform(QStringLiteral("Please note one of your treatment items is missing fees or charges. "
                                                "Re-enter that treatment item to fix problem"),
                                 QStringLiteral("Fees/Charges missing"));
}

// Five columns, sized to their contents, with the description taking the spare width.
QTreeWidget *CourseEstimateNewWindow::itemList(const QString &name)
{
    auto *list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Treatment"), QStringLiteral("Tooth"),
                           QStringLiteral("Fee"), QStringLiteral("Charge")});
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    list->setMinimumHeight(120);
    return list;
}

// A hint is shown under the caption and also as the list's tooltip. The totals label is named
// after the list, for example "CompletedTotals".
QWidget *CourseEstimateNewWindow::listBox(const QString &caption, QTreeWidget *list, QLabel *&totals,
                                          const QString &hint)
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("<b>%1</b>").arg(caption.toHtmlEscaped()), box);
    layout->addWidget(title);
    if (!hint.isEmpty()) {
        auto *help = new QLabel(hint, box);
        help->setWordWrap(true);
        layout->addWidget(help);
        list->setToolTip(hint);
    }
    layout->addWidget(list, 1);
    totals = new QLabel(box);
    totals->setObjectName(list->objectName() + QStringLiteral("Totals"));
    totals->setAlignment(Qt::AlignRight);
    layout->addWidget(totals);
    return box;
}

void CourseEstimateNewWindow::fill(QTreeWidget *list, QLabel *totals, const std::vector<EstimateItem> &items,
                                   const Totals &sums)
{
    list->clear();
    for (const EstimateItem &item : items) {
        // Only the first two characters of the stored tooth go to `teethList`. For example, "36P"
        // shows as "LL6".
        auto *row = new QTreeWidgetItem(list, {item.code, item.description, teethList({item.tooth.left(2)}),
                                               item.dentistFee.toDisplay(), item.patientCharge.toDisplay()});
        row->setData(CodeColumn, Qt::UserRole, item.id);
        for (int column : {FeeColumn, ChargeColumn})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        // `bill` searches for this exact text to tell whether any item is marked.
        if (item.isMarked())
            row->setText(BillColumn, QStringLiteral("Yes"));
    }
    totals->setText(totalsText(sums, m_services.session.currencySymbol));
}

void CourseEstimateNewWindow::showItems()
{
    practice::tryAction(m_services, Where, [&] {
        // Null states are set to 0 before reading, so that such items fall into the lists.
        zeroNullStates(m_services.db, m_course);
        const EstimateLists lists = estimateLists(m_services.db, m_course);
        fill(m_plannedNhs, m_plannedNhsTotals, lists.plannedNhs, sumOf(lists.plannedNhs));
        fill(m_plannedPrivate, m_plannedPrivateTotals, lists.plannedPrivate, sumOf(lists.plannedPrivate));
        // The completed list's totals cover only the items marked for billing, not every completed
        // item.
        fill(m_completed, m_completedTotals, lists.completed, markedTotals(lists.completed).all());
        fill(m_billed, m_billedTotals, lists.billed, sumOf(lists.billed));
    });
}

void CourseEstimateNewWindow::itemDoubleClicked(QTreeWidgetItem *item, bool planned)
{
    const int id = item->data(CodeColumn, Qt::UserRole).toInt();
    practice::tryAction(m_services, Where, [&] {
        if (planned)
            completeItem(m_services.db, m_course, id);
        else
            toggleBillingMark(m_services.db, m_course, id);
    });
    // The lists are reread even when the action failed or changed nothing.
    showItems();
}

void CourseEstimateNewWindow::bill()
{
    std::vector<int> chosen;
    for (QTreeWidgetItem *item : m_completed->selectedItems())
        chosen.push_back(item->data(CodeColumn, Qt::UserRole).toInt());
    // Selected items and items already marked both count. Billing goes ahead when either is
    // present.
    const bool anyMarked = !m_completed->findItems(QStringLiteral("Yes"), Qt::MatchExactly, BillColumn).isEmpty();
    if (chosen.empty() && !anyMarked) {
        m_services.prompter.inform(QStringLiteral("There are no completed items marked for billing. Double click the "
                                                  "completed items to bill first."),
                                   Title);
        return;
    }
    if (!m_services.prompter.askYesNo(QStringLiteral("Are you sure?"), QStringLiteral("Bill patient for Treatment")))
        return;
    CourseTotals billed;
    // `billed` stays zero when billing fails. The charge message is shown only when billing
    // succeeded.
    const bool done = practice::tryAction(m_services, Where, [&] {
        billed = billCourse(m_services.db, m_course, chosen, m_services.clock.today());
    });
    showItems();
    if (done)
        m_services.prompter.inform(QStringLiteral("The patient's account has been charged %1%2.")
                                       .arg(m_services.session.currencySymbol, billed.all().patientCharge.toDisplay()),
                                   Title);
}

std::optional<practice::PrintDocument> CourseEstimateNewWindow::estimateToPrint()
{
    std::optional<practice::PrintDocument> document;
    m_status->setText(statusCaption(Printout::Estimate));
    // Painted at once, because building the print-out runs before the event loop could paint it.
    m_status->repaint();
    practice::tryAction(m_services, Where, [&] {
        PrintChoice choice;
        choice.course = m_course;
        choice.source = ItemSource::PlannedItems;
        document = coursePrintout(m_services, choice);
    });
    m_status->clear();
    return document;
}

void CourseEstimateNewWindow::startPaymentRequest()
{
    // Starts the payment-request program from its default path on this workstation, with no
    // arguments.
    practice::startSiblingProgram(m_services, PaymentRequest, PaymentRequest,
                                  practice::defaultProgramPath(m_services.workstation, PaymentRequestProgram), {});
}

} // namespace kest::estimates
