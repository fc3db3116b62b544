/*
 * Lists the examinations of the target course's patient and brings the chosen one into the chart
 * on show through copyExaminationInto. This is the same check-and-copy path DuplicatePerioWindow
 * uses. The dialog accepts only when that call reports success, so a declined or failed copy
 * leaves it open for another choice.
 */
#include "chart/ui/InsertFullPerioWindow.h"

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

InsertFullPerioWindow::InsertFullPerioWindow(practice::Services &services, const ChartCourse &target, QWidget *parent)
    : QDialog(parent), m_services(services), m_target(target)
{
    setObjectName(QStringLiteral("frmInsertFullPerio"));
    setWindowTitle(QStringLiteral("Insert Full Perio into Chart"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("which Examination would you like to insert?"), this));
    m_exams = makeItemTable(QStringLiteral("Examinations"),
                            {QStringLiteral("Examination"), QStringLiteral("Chart"), QStringLiteral("Date")}, this);
    layout->addWidget(m_exams);
    practice::tryAction(m_services, QStringLiteral("insert full perio"), [&] {
        std::vector<QStringList> rows;
        std::vector<int> keys;
        // Only the examinations of target.patient are listed.
        for (const PerioExamChoice &exam : patientExaminations(m_services.db, target.patient)) {
            rows.push_back({QString::number(exam.exam), QString::number(exam.chart), exam.date});
            // The stored key is the examination's chart number, not its examination number,
            // because copyExaminationInto copies by source chart.
            keys.push_back(exam.chart);
        }
        fillItemTable(m_exams, rows, keys);
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton *go = buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::AcceptRole);
    go->setObjectName(QStringLiteral("Insert"));
    connect(go, &QPushButton::clicked, this, [this] {
        // With no row chosen, the button does nothing and shows no message.
        if (m_exams->currentRow() >= 0)
            insert(m_exams->currentRow());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(380, 320);
}

void InsertFullPerioWindow::insert(int row)
{
    // row must be a filled row of the examinations table.
    if (copyExaminationInto(m_services, m_exams->item(row, 0)->data(Qt::UserRole).toInt(), m_target))
        accept();
}

} // namespace kest::chart
