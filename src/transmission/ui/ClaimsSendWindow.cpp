/*
 * Shows one dentist's claims and assessments in four tick-box lists, waiting and selected for
 * each, and runs the database work that moves, selects by age, deletes and builds them. The
 * constructor creates the four lists in SendList order into m_lists, so listOf can index them by
 * the enum. start asks the opening questions and refills the send copies before the first fill.
 * Every button handler makes one database call under practice::tryAction and then calls loadLists,
 * so lists and totals are always read again from the database rather than edited in place.
 */
#include "transmission/ui/ClaimsSendWindow.h"

#include "core/DateText.h"
#include "platform/Clock.h"
#include "practice/ModuleRequest.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/ui/PrintButton.h"
#include "transmission/AssessmentBuilder.h"
#include "transmission/ClaimBuild.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {

// Top of the days box; setRange runs before setValue so a stored default above the QSpinBox
// default top of 99 is not clamped to 99.
constexpr int MostDays = 9999;
// Index of the Scale Fee column, the seventh caption set in claimList; loadLists right-aligns it
// in every row.
constexpr int FeeColumn = 6;

} // namespace

ClaimsSendWindow::ClaimsSendWindow(practice::Services &services, const practice::ModuleRegistry &modules,
                                   AssessmentBuilder &assessments, int dentist, QWidget *parent)
    : QDialog(parent), m_services(services), m_modules(modules), m_assessments(assessments), m_dentist(dentist), m_sendTotal(new QLabel(this)),
      m_buildTotal(new QLabel(this)), m_days(new QSpinBox(this))
{
    setObjectName(QStringLiteral("Claims_Send"));
    setWindowTitle(QStringLiteral("Claims Send"));
    // Made in this order so m_lists[0] to m_lists[3] match SendList::Waiting, Selected,
    // AssessmentWaiting and AssessmentSelected, which listOf relies on.
    for (const char *name : {"Waiting", "Selected", "AssessmentWaiting", "AssessmentSelected"})
        m_lists.push_back(claimList(QString::fromLatin1(name)));
    m_sendTotal->setObjectName(QStringLiteral("SendTotal"));
    m_buildTotal->setObjectName(QStringLiteral("BuildTotal"));
    m_days->setObjectName(QStringLiteral("Days"));
    m_days->setRange(0, MostDays);
    practice::tryAction(services, QStringLiteral("claims send"), [&] { m_days->setValue(defaultSelectionDays(services.db)); });

    // Makes a named button and connects its click to action with this as context, so the
    // connection ends with the window; action may be any callable.
    const auto button = [this](const char *caption, const char *name, auto action) {
        auto *made = practice::namedButton(QString::fromLatin1(caption), QString::fromLatin1(name), this);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    auto *select = button("&Select >>", "Select", [this] { move(SendList::Waiting); });
    auto *deselect = button("<< &Deselect", "Deselect", [this] { move(SendList::Selected); });
    auto *selectByAge = button("Select &older than", "SelectByAge", [this] { selectOlder(); });
    auto *assessmentSelect = button("S&elect >>", "AssessmentSelect", [this] { move(SendList::AssessmentWaiting); });
    auto *assessmentDeselect =
        button("<< Dese&lect", "AssessmentDeselect", [this] { move(SendList::AssessmentSelected); });
    auto *assessmentBuild = button("Build &Assessments", "AssessmentBuild", [this] { buildAssessments(); });
    auto *remove = button("De&lete Ticked", "Delete", [this] { deleteTicked(); });
    // Delete is not auto-default, so Enter pressed while it has focus does not delete the ticked
    // claims; Close, made the default below, takes Enter instead.
    remove->setAutoDefault(false);
    auto *buildButton = button("&Build", "Build", [this] { build(); });
    auto *print = new practice::PrintButton(services.prompter, [this] { return buildListToPrint(); }, this);
    print->setText(QStringLiteral("&Print Build List"));
    print->setObjectName(QStringLiteral("PrintBuildList"));
    auto *close = button("Close", "Close", [this] { reject(); });
    close->setDefault(true);

    auto *daysLabel = new QLabel(QStringLiteral("da&ys"), this);
    daysLabel->setBuddy(m_days);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(select);
    middle->addWidget(deselect);
    auto *age = new QHBoxLayout;
    age->addWidget(selectByAge);
    age->addWidget(m_days);
    age->addWidget(daysLabel);
    middle->addLayout(age);
    middle->addStretch();
    auto *assessmentMiddle = new QVBoxLayout;
    assessmentMiddle->addStretch();
    assessmentMiddle->addWidget(assessmentSelect);
    assessmentMiddle->addWidget(assessmentDeselect);
    assessmentMiddle->addWidget(assessmentBuild);
    assessmentMiddle->addStretch();

    // Column 0 holds the waiting lists, column 1 the move buttons and column 2 the selected lists;
    // rows 1 and 4 hold claims and assessments, stretched 3 to 1 so the claim lists get three
    // parts of any extra height.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Claims waiting"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Claims to send"), this), 0, 2);
    grid->addWidget(m_lists[0], 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_lists[1], 1, 2);
    grid->addWidget(m_sendTotal, 2, 0, Qt::AlignRight);
    grid->addWidget(m_buildTotal, 2, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Assessments waiting"), this), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Assessments to send"), this), 3, 2);
    grid->addWidget(m_lists[2], 4, 0);
    grid->addLayout(assessmentMiddle, 4, 1);
    grid->addWidget(m_lists[3], 4, 2);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(buildButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(1200, 680);
}

// Makes one flat list with seven columns in the order loadLists fills them; the root is not
// decorated because rows never have children.
QTreeWidget *ClaimsSendWindow::claimList(const QString &name)
{
    auto *list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setHeaderLabels({QStringLiteral("Claim No"), QStringLiteral("Names"), QStringLiteral("Type"),
                           QStringLiteral("RPA"), QStringLiteral("Treatment"), QStringLiteral("Reg Date"),
                           QStringLiteral("Scale Fee")});
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setMinimumWidth(420);
    return list;
}

// Casts the enum to its position in m_lists, which holds only while the constructor keeps SendList
// order.
QTreeWidget *ClaimsSendWindow::listOf(SendList list) const
{
    return m_lists[size_t(list)];
}

void ClaimsSendWindow::start()
{
    // openSent starts false, so the Claims_Sent window opens for this dentist only when
    // askOnOpening returned true, and only after the lists are loaded.
    bool openSent = false;
    practice::tryAction(m_services, QStringLiteral("claims send"), [&] {
        openSent = askOnOpening(m_services, m_dentist);
        refillSendCopies(m_services.db, m_dentist);
    });
    loadLists();
    if (openSent) {
        practice::ModuleRequest request;
        request.window = QStringLiteral("Claims_Sent");
        request.dentist = m_dentist;
        m_modules.open(m_services, this, request);
    }
}

// Clears and refills all four lists in one tryAction; m_sendTotal gets the scale fee total of the
// Waiting list and m_buildTotal that of the Selected list, and the assessment lists have no total.
void ClaimsSendWindow::loadLists()
{
    practice::tryAction(m_services, QStringLiteral("claims send"), [&] {
        for (SendList list : {SendList::Waiting, SendList::Selected, SendList::AssessmentWaiting,
                              SendList::AssessmentSelected}) {
            QTreeWidget *widget = listOf(list);
            widget->clear();
            const std::vector<SendLine> lines = sendList(m_services.db, m_dentist, list);
            for (const SendLine &line : lines) {
                auto *item = new QTreeWidgetItem(widget, {line.claimText, line.names, line.type,
                                                          QString::number(line.rpa),
                                                          line.treatmentClaimed ? QStringLiteral("Yes") : QString(),
                                                          toDisplayDate(line.regDate), line.scaleFee.toDisplay()});
                // The claim number is kept in column 0's UserRole because the shown text is
                // claimText; ticked reads it back from there. Every reload starts rows unticked.
                item->setData(0, Qt::UserRole, line.claimNo);
                item->setCheckState(0, Qt::Unchecked);
                item->setTextAlignment(FeeColumn, Qt::AlignRight | Qt::AlignVCenter);
            }
            widget->header()->resizeSections(QHeaderView::ResizeToContents);
            if (list == SendList::Waiting)
                m_sendTotal->setText(QStringLiteral("Total: ") + scaleFeeTotal(lines).toDisplay());
            if (list == SendList::Selected)
                m_buildTotal->setText(QStringLiteral("Total: ") + scaleFeeTotal(lines).toDisplay());
        }
    });
}

// Collects the UserRole claim numbers of ticked rows top to bottom: with three rows and only the
// second ticked it returns that one number, with none ticked an empty vector.
std::vector<qint64> ClaimsSendWindow::ticked(SendList list) const
{
    std::vector<qint64> claims;
    const QTreeWidget *widget = listOf(list);
    for (int i = 0; i < widget->topLevelItemCount(); ++i)
        if (widget->topLevelItem(i)->checkState(0) == Qt::Checked)
            claims.push_back(widget->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return claims;
}

// from is the list whose ticks are read: Select passes Waiting, Deselect passes Selected, and the
// assessment buttons their own lists.
void ClaimsSendWindow::move(SendList from)
{
    practice::tryAction(m_services, QStringLiteral("claims send"),
                        [&] { moveClaims(m_services.db, m_dentist, ticked(from), from); });
    loadLists();
}

// The age cut-off uses the spin box's days and today from services.clock, not the system date.
void ClaimsSendWindow::selectOlder()
{
    practice::tryAction(m_services, QStringLiteral("claims send"),
                        [&] { selectByAge(m_services.db, m_dentist, m_days->value(), m_services.clock.today()); });
    loadLists();
}

// Gathers ticks from all four lists, so claims and assessments ticked anywhere go to a single
// deleteClaims call.
void ClaimsSendWindow::deleteTicked()
{
    std::vector<qint64> claims;
    for (SendList list : {SendList::Waiting, SendList::Selected, SendList::AssessmentWaiting,
                          SendList::AssessmentSelected})
        for (qint64 claim : ticked(list))
            claims.push_back(claim);
    practice::tryAction(m_services, QStringLiteral("claims send"),
                        [&] { deleteClaims(m_services, m_dentist, claims); });
    loadLists();
}

void ClaimsSendWindow::build()
{
    practice::tryAction(m_services, QStringLiteral("claims build"), [&] { buildClaimsSend(m_services, m_dentist); });
    loadLists();
}

void ClaimsSendWindow::buildAssessments()
{
    practice::tryAction(m_services, QStringLiteral("assessment build"),
                        [&] { m_assessments.build(m_services, m_dentist); });
    loadLists();
}

std::optional<practice::PrintDocument> ClaimsSendWindow::buildListToPrint()
{
    // document stays empty unless buildListDocument's result is assigned inside tryAction, and
    // that empty optional is what the print button receives.
    std::optional<practice::PrintDocument> document;
    practice::tryAction(m_services, QStringLiteral("build list"),
                        [&] { document = buildListDocument(m_services, m_dentist); });
    return document;
}

} // namespace kest::transmission
