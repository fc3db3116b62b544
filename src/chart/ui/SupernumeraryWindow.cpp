/*
 * Shows the course's items on the four supernumerary positions in a three-column table, and lets
 * the user add one by treatment code or delete the selected one. The constructor builds the table,
 * an entry row (tick box, quadrant list, code field, Add and Delete) and a Close button, then
 * fills the table. addItem and deleteItem each run their database call through practice::tryAction
 * and then call fill unconditionally, so the table is always rebuilt from the database after an
 * attempt. The dialog holds references to the services and chart state, so both must outlive it.
 */
#include "chart/ui/SupernumeraryWindow.h"

#include "chart/ChartItemLists.h"
#include "chart/TreatmentItems.h"
#include "chart/ui/ItemTable.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::chart {

SupernumeraryWindow::SupernumeraryWindow(practice::Services &services, const ChartState &state, QWidget *parent)
    : QDialog(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("frmSupernumerary"));
    setWindowTitle(QStringLiteral("Supernumerary"));
    auto *layout = new QVBoxLayout(this);
    m_table = makeItemTable(QStringLiteral("Items"),
                            {QStringLiteral("Tooth"), QStringLiteral("Code"), QStringLiteral("Treatment")}, this);
    layout->addWidget(m_table);
    auto *entry = new QHBoxLayout;
    m_supernumerary = new QCheckBox(QStringLiteral("&Supernumerary"), this);
    m_supernumerary->setObjectName(QStringLiteral("Supernumerary"));
    m_quadrant = new QComboBox(this);
    m_quadrant->setObjectName(QStringLiteral("Quadrant"));
    // The blank first entry means no quadrant is chosen until the user picks one; addItem refuses
    // while the current text is empty.
    m_quadrant->addItem(QString());
    for (const char *tooth : {"UR9", "UL9", "LL9", "LR9"})
        m_quadrant->addItem(QLatin1String(tooth));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Code"));
    m_code->setPlaceholderText(QStringLiteral("Treatment code"));
    practice::ColumnLimits(services.db, QStringLiteral("TreatmentNew")).limit(m_code, QStringLiteral("TreatmentCode"));
    auto *add = practice::namedButton(QStringLiteral("&Add"), QStringLiteral("Add"), this);
    // Add is the default button, so Enter in the code field adds the item; Delete is kept from
    // becoming the auto default so that focusing it never makes Enter delete.
    add->setDefault(true);
    auto *remove = practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), this);
    remove->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &SupernumeraryWindow::addItem);
    connect(remove, &QPushButton::clicked, this, &SupernumeraryWindow::deleteItem);
    entry->addWidget(m_supernumerary);
    auto *quadrantLabel = new QLabel(QStringLiteral("&Quadrant:"), this);
    quadrantLabel->setBuddy(m_quadrant);
    entry->addWidget(quadrantLabel);
    entry->addWidget(m_quadrant);
    entry->addWidget(m_code, 1);
    entry->addWidget(add);
    entry->addWidget(remove);
    layout->addLayout(entry);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 340);
    // Filled last, once m_table exists.
    fill();
}

void SupernumeraryWindow::fill()
{
    practice::tryAction(m_services, QStringLiteral("supernumerary"), [&] {
        std::vector<QStringList> rows;
        std::vector<int> keys;
        // Each row's item id is kept as its key, in step with the rows, so deleteItem can tell a
        // keyed row from no selection through selectedKey.
        for (const SupernumeraryItem &item : supernumeraryItems(m_services.db, m_state.course.id)) {
            rows.push_back({item.quadrantTooth, item.code, item.shortText});
            keys.push_back(item.id);
        }
        fillItemTable(m_table, rows, keys);
    });
}

void SupernumeraryWindow::addItem()
{
    // Both checks come before any database work; either one failing shows a message and leaves the
    // table as it was.
    if (!m_supernumerary->isChecked()) {
        m_services.prompter.inform(QStringLiteral("Please tick Supernumerary first"));
        return;
    }
    if (m_quadrant->currentText().isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please select a quadrant"));
        return;
    }
    practice::tryAction(m_services, QStringLiteral("supernumerary"), [&] {
        // Only the code is taken from the field, trimmed; the tooth number comes from the chosen
        // designation such as UR9, and an empty code is not rejected here.
        addItemByCode(m_services, {m_state.course.id, m_code->text().trimmed(),
                                   toothNumberFromDesignation(m_quadrant->currentText(), false), 1, m_state.freeItems,
                                   {}});
    });
    fill();
}

void SupernumeraryWindow::deleteItem()
{
    const int row = m_table->currentRow();
    // Needs a current row and a non-zero key; a key of 0 counts as nothing selected.
    if (selectedKey(m_table) == 0 || row < 0) {
        m_services.prompter.inform(QStringLiteral("Please select a line item first"));
        return;
    }
    // Column 1 holds the code and column 0 the designation, in the order fill writes them.
    const QString code = m_table->item(row, 1)->text();
    // The designation is turned back into a tooth number because removeItem is called with course,
    // code and tooth, not with the row's id key.
    const QString tooth = toothNumberFromDesignation(m_table->item(row, 0)->text(), false);
    // If the user declines, nothing is removed and the table is not refilled.
    if (!m_services.prompter.askBeforeRemoving(
            QStringLiteral("Remove item %1 on %2?").arg(code, m_table->item(row, 0)->text()), windowTitle()))
        return;
    practice::tryAction(m_services, QStringLiteral("supernumerary"),
                        [&] { removeItem(m_services, m_state.course.id, code, tooth); });
    fill();
}

} // namespace kest::chart
