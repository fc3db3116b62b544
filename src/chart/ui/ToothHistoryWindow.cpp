/*
 * A read-only dialog listing every history item toothHistory returns for one patient and one tooth
 * designation, one row each with date, tooth, code, dentist fee, patient charge and short text.
 * The table is filled once in the constructor through practice::tryAction; nothing in the dialog
 * refreshes it later.
 */
#include "chart/ui/ToothHistoryWindow.h"

#include "chart/ChartItemLists.h"
#include "chart/ui/ItemTable.h"
#include "core/DateText.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kest::chart {

ToothHistoryWindow::ToothHistoryWindow(practice::Services &services, int patient, const QString &tooth, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmToothHistory"));
    setWindowTitle(QStringLiteral("Tooth Treatment History"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Treatment on %1, all courses").arg(tooth), this));
    QTableWidget *table = makeItemTable(QStringLiteral("History"),
                                        {QStringLiteral("Date"), QStringLiteral("Tooth"), QStringLiteral("Code"),
                                         QStringLiteral("Fee"), QStringLiteral("Charge"), QStringLiteral("Treatment")},
                                        this);
    layout->addWidget(table);
    practice::tryAction(services, QStringLiteral("tooth history"), [&] {
        std::vector<QStringList> rows;
        // Rows keep the order toothHistory returns; nothing here sorts them.
        for (const HistoryItem &item : toothHistory(services.db, patient, tooth))
            rows.push_back({toDisplayDate(item.created), item.tooth, item.code, item.dentistFee.toDisplay(),
                            item.patientCharges.toDisplay(), item.shortText});
        // No row keys are passed, as nothing in this dialog acts on a selected row.
        fillItemTable(table, rows);
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 380);
}

} // namespace kest::chart
