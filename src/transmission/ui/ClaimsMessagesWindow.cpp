/*
 * Shows the authority's messages for one dentist's contract as a filterable list above a reader
 * pane. The constructor reads the contract and the schedule numbers once. loadLines then fetches
 * m_lines through messageLines with the one active filter, rebuilds the table and reselects a row.
 * Each change of current row feeds displayMessage through current(), which looks the row's id up
 * in m_lines. The filters, archiving and a completed delete all end in loadLines.
 */
#include "transmission/ui/ClaimsMessagesWindow.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"
#include "transmission/ResponseFile.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {
// Label passed to every practice::tryAction call in this window.
const QString Where = QStringLiteral("claims messages");
// Each row keeps its message id in column 0 under this role; current() and select() match rows by
// it.
constexpr int IdRole = Qt::UserRole;
// Claim numbers are typed as at most six digits, which matches the validator pattern below.
constexpr int ClaimDigits = 6;
// Column order of the message table, matching the captions given to setHeaderLabels.
enum Column { DateColumn, TypeColumn, ClaimColumn, ContractColumn, ScheduleColumn, MessageColumn };
} // namespace

ClaimsMessagesWindow::ClaimsMessagesWindow(practice::Services &services, int dentist, QWidget *parent)
    : QDialog(parent), m_services(services), m_type(new QComboBox(this)), m_schedule(new QComboBox(this)),
      m_claim(new QLineEdit(this)), m_list(new QTreeWidget(this)), m_heading(new QLabel(this)),
      m_patient(new QLabel(this)), m_message(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("Claims_Messages"));
    setWindowTitle(QStringLiteral("Claims Messages"));
    practice::tryAction(services, Where, [&] {
        // The contract read here is kept for every later messageLines and print call; the dentist
        // number itself is not stored.
        m_contract = dentistContract(services.db, dentist);
        m_schedule->addItems(scheduleNumbers(services.db));
    });
    m_type->setObjectName(QStringLiteral("MsgType"));
    m_type->addItems(messageTypeNames());
    m_schedule->setObjectName(QStringLiteral("Schedule"));
    for (QComboBox *box : {m_type, m_schedule}) {
        // Both boxes start with no entry chosen. activated is emitted only when the user picks an
        // entry, not when filterBy resets a box with setCurrentIndex, so clearing the other
        // filters does not start a second reload.
        box->setCurrentIndex(-1);
        connect(box, &QComboBox::activated, this, [this, box] { filterBy(box); });
    }
    m_claim->setObjectName(QStringLiteral("ClaimNo"));
    m_claim->setMaxLength(ClaimDigits);
    m_claim->setPlaceholderText(QStringLiteral("000000"));
    // The pattern allows 0 to 6 digits, so an empty field is also acceptable, and Enter on it
    // still runs filterBy, which clears the other two filters.
    m_claim->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), m_claim));
    connect(m_claim, &QLineEdit::returnPressed, this, [this] { filterBy(m_claim); });
    auto *all = practice::namedButton(QStringLiteral("Show &All"), QStringLiteral("ShowAll"), this);
    connect(all, &QPushButton::clicked, this, &ClaimsMessagesWindow::showAll);

    m_list->setObjectName(QStringLiteral("Messages"));
    m_list->setHeaderLabels({QStringLiteral("Received"), QStringLiteral("Type"), QStringLiteral("Claim No"),
                             QStringLiteral("Contract"), QStringLiteral("Schedule"), QStringLiteral("Message")});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setUniformRowHeights(true);
    // Every change of current row, including those made by clear() and by select(), refreshes the
    // reader pane.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { displayMessage(current()); });

    m_heading->setObjectName(QStringLiteral("Heading"));
    m_patient->setObjectName(QStringLiteral("Patient"));
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setReadOnly(true);

    auto *next = practice::namedButton(QStringLiteral("&Next"), QStringLiteral("Next"), this);
    connect(next, &QPushButton::clicked, this, &ClaimsMessagesWindow::nextMessage);
    auto *archive = practice::namedButton(QStringLiteral("A&rchive"), QStringLiteral("Archive"), this);
    connect(archive, &QPushButton::clicked, this, &ClaimsMessagesWindow::removeMessage);
    auto *remove = practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), this);
    connect(remove, &QPushButton::clicked, this, &ClaimsMessagesWindow::deleteMessage);
    auto *reconcile = practice::namedButton(QStringLiteral("Back to Re&concile"), QStringLiteral("Reconcile"), this);
    connect(reconcile, &QPushButton::clicked, this, &ClaimsMessagesWindow::returnClaimToReconcile);
    auto *print = new practice::PrintButton(services.prompter, [this] { return messagesToPrint(); }, this);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // These buttons do not become the default button when they have focus, which leaves Close as
    // the dialog's default.
    for (QPushButton *button : {next, archive, remove, reconcile, all})
        button->setAutoDefault(false);

    auto *filters = new QHBoxLayout;
    // Each label is made the buddy of its field, so the label's & mnemonic moves focus to that
    // field.
    const std::pair<const char *, QWidget *> boxes[] = {{"&Type", m_type}, {"&Schedule", m_schedule}, {"Cla&im", m_claim}};
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        filters->addWidget(label);
        filters->addWidget(box);
    }
    filters->addWidget(all);
    filters->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QWidget *button : std::initializer_list<QWidget *>{next, archive, remove, reconcile, print})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 3);
    layout->addWidget(m_heading);
    layout->addWidget(m_patient);
    layout->addWidget(m_message, 1);
    layout->addLayout(buttons);
    resize(960, 640);
    loadLines();
}

MessageFilter ClaimsMessagesWindow::filter() const
{
    // serialNo is empty when no schedule is chosen, and the typed claim text is turned into a
    // number by claimNumberOf.
    return {.type = messageTypeOf(m_type->currentText()),
            .serialNo = m_schedule->currentIndex() >= 0 ? m_schedule->currentText() : QString(),
            .claim = claimNumberOf(m_claim->text())};
}

// One filter at a time: choosing one clears the others.
void ClaimsMessagesWindow::filterBy(QWidget *chosen)
{
    // Passing nullptr matches none of the three fields, so all filters are cleared; this is how
    // showAll lists everything.
    if (chosen != m_type)
        m_type->setCurrentIndex(-1);
    if (chosen != m_schedule)
        m_schedule->setCurrentIndex(-1);
    if (chosen != m_claim)
        m_claim->clear();
    loadLines();
}

void ClaimsMessagesWindow::showAll()
{
    filterBy(nullptr);
}

void ClaimsMessagesWindow::loadLines()
{
    // The shown message is remembered before clear(), so the same message can be selected again
    // after the reload.
    const auto shown = current();
    m_list->clear();
    practice::tryAction(m_services, Where, [&] { m_lines = messageLines(m_services.db, m_contract, filter()); });
    for (const MessageLine &line : m_lines) {
        // The received time is shown to the minute. simplified() puts the message on one line,
        // while the full text appears in the reader pane.
        auto *item = new QTreeWidgetItem(m_list, {line.created.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                                  messageTypeName(line.type), line.claimNo, line.contract,
                                                  line.serialNo, line.message.simplified()});
        item->setData(0, IdRole, line.id);
    }
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
    // Selects the remembered message, or the first line when none was shown; select itself falls
    // back to the first row when that id has gone. With no rows, the reader pane is cleared.
    if (m_list->topLevelItemCount() > 0)
        select(shown ? shown->id : m_lines.front().id);
    else
        displayMessage(std::nullopt);
}

std::optional<MessageLine> ClaimsMessagesWindow::current() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    // Maps the row back to its MessageLine by id. If m_lines no longer holds that id, the result
    // is empty, just as when no row is current.
    const int id = item->data(0, IdRole).toInt();
    for (const MessageLine &line : m_lines)
        if (line.id == id)
            return line;
    return std::nullopt;
}

void ClaimsMessagesWindow::select(int id)
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->data(0, IdRole).toInt() == id) {
            m_list->setCurrentItem(m_list->topLevelItem(i));
            return;
        }
    // Reached when no row has the id, for example after the shown message was archived.
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

void ClaimsMessagesWindow::displayMessage(const std::optional<MessageLine> &line)
{
    m_heading->clear();
    m_patient->clear();
    m_message->clear();
    if (!line)
        return;
    // The heading is the type name, " of ", the sent date as dd/MM/yyyy and, only when the line
    // names a claim, ", claim " followed by its number.
    m_heading->setText(messageTypeName(line->type) + QStringLiteral(" of ") + line->dateSent.toString(QStringLiteral("dd/MM/yyyy"))
                       + (line->claimNo.isEmpty() ? QString() : QStringLiteral(", claim ") + line->claimNo));
    // The patient is looked up only when the claim text gives a nonzero number, so lines without a
    // claim leave the patient label blank.
    if (const int claim = claimNumberOf(line->claimNo))
        practice::tryAction(m_services, Where, [&] { m_patient->setText(claimPatientTitleName(m_services.db, claim)); });
    m_message->setPlainText(line->message);
}

void ClaimsMessagesWindow::nextMessage()
{
    const auto shown = current();
    // With no message shown, -1 is passed to nextLine as the current id.
    if (const auto next = nextLine(m_lines, shown ? shown->id : -1))
        select(next->id);
}

void ClaimsMessagesWindow::removeMessage()
{
    const auto shown = current();
    if (!shown)
        return;
    // The next line is found before archiving because the reload drops the archived line from
    // m_lines. loadLines then falls back to the first row, and select moves on to the remembered
    // next line.
    const auto next = nextLine(m_lines, shown->id);
    practice::tryAction(m_services, Where, [&] { archiveMessage(m_services.db, shown->id); });
    loadLines();
    if (next)
        select(next->id);
}

void ClaimsMessagesWindow::deleteMessage()
{
    const auto shown = current();
    bool deleted = false;
    if (shown)
        practice::tryAction(m_services, Where,
                            [&] { deleted = transmission::deleteMessage(m_services.db, m_services.prompter, shown->id); });
    // The list is reloaded only when deleteMessage reports a deletion; otherwise the list is left
    // as it was.
    if (deleted)
        loadLines();
}

void ClaimsMessagesWindow::returnClaimToReconcile()
{
    // The whole shown line is handed to returnToReconcile, and the message list is not reloaded
    // afterwards.
    if (const auto shown = current())
        practice::tryAction(m_services, Where, [&] { returnToReconcile(m_services.db, m_services.prompter, *shown); });
}

std::optional<practice::PrintDocument> ClaimsMessagesWindow::messagesToPrint()
{
    std::optional<practice::PrintDocument> document;
    practice::tryAction(m_services, Where, [&] {
        // The contract, the current message (possibly none) and the clock's present time go to
        // messagesDocumentToPrint. The document stays empty if that call does not assign it.
        document = messagesDocumentToPrint(m_services.db, m_services.prompter, m_contract, current(),
                                           m_services.clock.now());
    });
    return document;
}

} // namespace kest::transmission
