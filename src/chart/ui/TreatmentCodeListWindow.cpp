#include "chart/ui/TreatmentCodeListWindow.h"

#include "chart/ChartItemLists.h"
#include "chart/TreatmentItems.h"
#include "chart/ui/ItemTable.h"
#include "platform/Prompter.h"
#include "shell/Services.h"
#include "shell/ui/DatabaseErrors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::chart {

TreatmentCodeListWindow::TreatmentCodeListWindow(shell::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("frmTreatmentCodeList"));
    setWindowTitle(QStringLiteral("Treatment Codes"));
    auto *layout = new QVBoxLayout(this);
    m_table = makeItemTable(QStringLiteral("Items"),
                            {QStringLiteral("Code"), QStringLiteral("Treatment"), QStringLiteral("Fee"),
                             QStringLiteral("Charge"), QStringLiteral("Tooth"), QStringLiteral("Free")},
                            this);
    layout->addWidget(m_table);
    auto *edit = new QFormLayout;
    m_fee = new QLineEdit(this);
    m_fee->setObjectName(QStringLiteral("Fee"));
    m_charge = new QLineEdit(this);
    m_charge->setObjectName(QStringLiteral("Charge"));
    edit->addRow(QStringLiteral("&Fee:"), m_fee);
    edit->addRow(QStringLiteral("C&harge:"), m_charge);
    auto *update = new QPushButton(QStringLiteral("&Update line"), this);
    update->setObjectName(QStringLiteral("Update"));
    connect(update, &QPushButton::clicked, this, &TreatmentCodeListWindow::updateSelected);
    edit->addRow(QString(), update);
    layout->addLayout(edit);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const int row = m_table->currentRow();
        if (row < 0)
            return;
        m_fee->setText(m_table->item(row, 2)->text());
        m_charge->setText(m_table->item(row, 3)->text());
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(620, 420);
    fill();
}

void TreatmentCodeListWindow::fill()
{
    shell::guarded(m_services, QStringLiteral("treatment codes"), [&] {
        std::vector<QStringList> rows;
        std::vector<int> keys;
        for (bool free : {false, true})
            for (const TreatmentItem &item : courseItems(m_services.db, m_course, ItemTable::TreatmentNew, free)) {
                rows.push_back({item.code, item.shortMsg, item.dentistFee.toPlain(), item.patientCharges.toPlain(),
                                item.tooth, free ? QStringLiteral("Yes") : QString()});
                keys.push_back(item.id);
            }
        fillItemTable(m_table, rows, keys);
    });
}

void TreatmentCodeListWindow::updateSelected()
{
    const int item = selectedKey(m_table);
    if (item == 0) {
        m_services.prompter.inform(QStringLiteral("Please select a line item first"));
        return;
    }
    const std::optional<Money> fee = Money::parse(m_fee->text().trimmed());
    const std::optional<Money> charge = Money::parse(m_charge->text().trimmed());
    if (!fee || !charge) {
        m_services.prompter.inform(QStringLiteral("Please enter the fee and the charge as amounts, for example 25.80"));
        return;
    }
    shell::guarded(m_services, QStringLiteral("treatment codes"),
                   [&] { setItemFees(m_services.db, item, *fee, *charge); });
    fill();
}

} // namespace kest::chart
