/*
 * Shows one course's treatment items in a table and lets the user change a line's fee, charge or
 * quantity. The constructor builds the table and an edit form beneath it, then calls fill. Picking
 * a row copies its values into the boxes. The two buttons write the boxes back to the selected
 * item through the database and refill the table. Each row's key is its item id, so every edit
 * acts on the item behind the current row.
 */
#include "chart/ui/TreatmentCodeListWindow.h"

#include "chart/ChartItemLists.h"
#include "chart/TreatmentItems.h"
#include "chart/ui/ItemTable.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::chart {

namespace {

// Column indexes in the same order as the headers given to makeItemTable and the fields fill lists
// for each row; reordering one without the others makes the selection handler read the wrong
// cells.
enum Column { CodeColumn, TextColumn, FeeColumn, ChargeColumn, QuantityColumn, ToothColumn, FreeColumn };
// Room for one digit more than the largest quantity, so that too large a number is told, not cut.
constexpr int QuantityLength = 4;
// Ten characters fit seven digits, a point and two decimals.
constexpr int AmountLength = 10; // 9999999.99

} // namespace

TreatmentCodeListWindow::TreatmentCodeListWindow(practice::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("frmTreatmentCodeList"));
    setWindowTitle(QStringLiteral("Treatment Codes"));
    auto *layout = new QVBoxLayout(this);
    m_table = makeItemTable(QStringLiteral("Items"),
                            {QStringLiteral("Code"), QStringLiteral("Treatment"), QStringLiteral("Fee"),
                             QStringLiteral("Charge"), QStringLiteral("Qty"), QStringLiteral("Tooth"),
                             QStringLiteral("Free")},
                            this);
    layout->addWidget(m_table);
    auto *edit = new QFormLayout;
    m_fee = new QLineEdit(this);
    m_fee->setObjectName(QStringLiteral("Fee"));
    m_fee->setMaxLength(AmountLength);
    m_charge = new QLineEdit(this);
    m_charge->setObjectName(QStringLiteral("Charge"));
    m_charge->setMaxLength(AmountLength);
    edit->addRow(QStringLiteral("&Fee:"), m_fee);
    edit->addRow(QStringLiteral("C&harge:"), m_charge);
    auto *update = practice::namedButton(QStringLiteral("&Update line"), QStringLiteral("Update"), this);
    connect(update, &QPushButton::clicked, this, &TreatmentCodeListWindow::updateSelected);
    edit->addRow(QString(), update);
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(QStringLiteral("Quantity"));
    m_quantity->setMaxLength(QuantityLength);
    auto *setQuantity = practice::namedButton(QStringLiteral("Set &quantity"), QStringLiteral("SetQuantity"), this);
    connect(setQuantity, &QPushButton::clicked, this, &TreatmentCodeListWindow::setSelectedQuantity);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(setQuantity);
    auto *quantityLabel = new QLabel(QStringLiteral("&Quantity:"), this);
    quantityLabel->setBuddy(m_quantity);
    edit->addRow(quantityLabel, quantityRow);
    layout->addLayout(edit);
    // Copies the current row's fee, charge and quantity into the edit boxes; currentRow is -1 when
    // no row is current, and the boxes are then left as they are.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_table->currentRow();
        if (row < 0)
            return;
        m_fee->setText(m_table->item(row, FeeColumn)->text());
        m_charge->setText(m_table->item(row, ChargeColumn)->text());
        m_quantity->setText(m_table->item(row, QuantityColumn)->text());
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(620, 420);
    fill();
}

void TreatmentCodeListWindow::fill()
{
    // Non-free items come first and free ones after, marked Yes; keys grows alongside rows so each
    // row carries its item id for selectedKey to read back.
    practice::tryAction(m_services, QStringLiteral("treatment codes"), [&] {
        std::vector<QStringList> rows;
        std::vector<int> keys;
        for (bool free : {false, true})
            for (const TreatmentItem &item : courseItems(m_services.db, m_course, ItemTable::TreatmentNew, free)) {
                rows.push_back({item.code, item.shortMsg, item.dentistFee.toPlain(), item.patientCharges.toPlain(),
                                QString::number(item.quantity), item.tooth, free ? QStringLiteral("Yes") : QString()});
                keys.push_back(item.id);
            }
        fillItemTable(m_table, rows, keys);
    });
}

void TreatmentCodeListWindow::updateSelected()
{
    // selectedKey answers 0 when no line is selected, so the user is told and nothing is written.
    const int item = selectedKey(m_table);
    if (item == 0) {
        m_services.prompter.inform(QStringLiteral("Please select a line item first"));
        return;
    }
    const std::optional<Money> fee = amountIn(m_fee, QStringLiteral("Fee"));
    // The charge box is read only once the fee has parsed, so a bad fee gives one message and
    // keeps the focus in the fee box; either failure leaves charge empty and the method stops
    // before writing.
    const std::optional<Money> charge = fee ? amountIn(m_charge, QStringLiteral("Charge")) : std::nullopt;
    if (!charge)
        return;
    practice::tryAction(m_services, QStringLiteral("treatment codes"),
                        [&] { setItemFees(m_services.db, item, *fee, *charge); });
    // Reloading shows the stored fee and charge on the line.
    fill();
}

std::optional<Money> TreatmentCodeListWindow::amountIn(QLineEdit *box, const QString &field)
{
    // Surrounding spaces are dropped before parsing; on failure the text is selected in the
    // focused box so the user can type over it.
    const QString typed = box->text().trimmed();
    if (const std::optional<Money> amount = Money::parse(typed))
        return amount;
    m_services.prompter.inform(
        QStringLiteral("%1: \"%2\" is not an amount. Please enter it in pounds, for example 25.80.").arg(field, typed));
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

void TreatmentCodeListWindow::setSelectedQuantity()
{
    const int item = selectedKey(m_table);
    if (item == 0) {
        m_services.prompter.inform(QStringLiteral("Please select a line item first"));
        return;
    }
    bool changed = false;
    // setItemQuantity takes the raw box text and answers whether the item changed; if tryAction
    // catches a failure, changed stays false, so the box gets focus again and the table is not
    // refilled.
    practice::tryAction(m_services, QStringLiteral("treatment codes"),
                        [&] { changed = setItemQuantity(m_services, item, m_quantity->text()); });
    if (!changed) {
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    }
    fill();
}

} // namespace kest::chart
