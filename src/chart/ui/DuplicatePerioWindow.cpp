/*
 * Lists perio charts from perioCharts and copies the chosen chart's examination into the target
 * course through duplicatePerio. The dialog closes with accept only when copyExaminationInto
 * reports success. InsertFullPerioWindow uses the same function. Each row's first cell carries the
 * chart number as data, and duplicate reads it back from there.
 */
#include "chart/ui/DuplicatePerioWindow.h"

#include "chart/Perio.h"
#include "chart/ui/ItemTable.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::chart {

bool copyExaminationInto(practice::Services &services, int sourceChart, const ChartCourse &target)
{
    // outcome starts as Declined. If the database call fails, it leaves outcome unchanged, so the
    // failure counts as "not done" and the caller keeps its window open.
    DuplicateOutcome outcome = DuplicateOutcome::Declined;
    practice::tryAction(services, QStringLiteral("duplicate perio"),
                        [&] { outcome = duplicatePerio(services, sourceChart, target.id, target.patient); });
    // Only Copied and FullPerioStarted count as done. Any other outcome returns false.
    return outcome == DuplicateOutcome::Copied || outcome == DuplicateOutcome::FullPerioStarted;
}

DuplicatePerioWindow::DuplicatePerioWindow(practice::Services &services, const ChartCourse &target, QWidget *parent)
    : QDialog(parent), m_services(services), m_target(target)
{
    setObjectName(QStringLiteral("frmDuplicatePerio"));
    setWindowTitle(QStringLiteral("Duplicate Perio"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Which Perio Chart do you wish to Duplicate?"), this));
    m_charts = makeItemTable(QStringLiteral("Charts"), {QStringLiteral("Chart"), QStringLiteral("Date")}, this);
    layout->addWidget(m_charts);
    practice::tryAction(m_services, QStringLiteral("duplicate perio"), [&] {
        std::vector<QStringList> rows;
        std::vector<int> keys;
        for (const PerioChartChoice &chart : perioCharts(m_services.db)) {
            rows.push_back({QString::number(chart.chart), chart.date});
            // keys runs parallel to rows, so fillItemTable stores each chart number on its row's
            // first cell.
            keys.push_back(chart.chart);
        }
        fillItemTable(m_charts, rows, keys);
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *go = buttons->addButton(QStringLiteral("&Duplicate"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("Duplicate"));
    connect(go, &QPushButton::clicked, this, [this] {
        if (m_charts->currentRow() < 0) {
            m_services.prompter.inform(QStringLiteral("Please select the Perio Button before Duplicating"));
            return;
        }
        duplicate(m_charts->currentRow());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 320);
}

void DuplicatePerioWindow::duplicate(int row)
{
    // row must be a filled row. The source chart comes from that row's stored key, not from its
    // displayed text.
    if (copyExaminationInto(m_services, m_charts->item(row, 0)->data(Qt::UserRole).toInt(), m_target))
        accept();
}

} // namespace kest::chart
