/*
 * Shows two tables for one ChartState: custom items from customItems, and this course's items from
 * courseItems. The user picks a custom row and presses the chart button, which calls
 * chartCustomItem as Proposed or Complete and then fills the course table again. m_state refers to
 * the caller's ChartState, so the tooth, course and free-items choice are read at each call, and
 * the caller's state must outlive the dialog. Database work goes through practice::tryAction,
 * which reports failures without closing the window.
 */
#include "chart/ui/ChartCustomWindow.h"

#include "chart/ChartItemLists.h"
#include "chart/TreatmentItems.h"
#include "chart/ui/ItemTable.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kest::chart {

ChartCustomWindow::ChartCustomWindow(practice::Services &services, const ChartState &state, QWidget *parent)
    : QDialog(parent), m_services(services), m_state(state)
{
    setObjectName(QStringLiteral("frmChartCustom"));
    setWindowTitle(QStringLiteral("Customise Chart"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Custom items"), this));
    m_custom = makeItemTable(QStringLiteral("CustomItems"),
                             {QStringLiteral("Code"), QStringLiteral("Fee"), QStringLiteral("Description")}, this);
    layout->addWidget(m_custom);
    auto *choice = new QHBoxLayout;
    auto *proposed = new QRadioButton(QStringLiteral("&Proposed"), this);
    proposed->setObjectName(QStringLiteral("Proposed"));
    proposed->setChecked(true);
    m_complete = new QRadioButton(QStringLiteral("C&omplete"), this);
    m_complete->setObjectName(QStringLiteral("Complete"));
    auto *group = new QButtonGroup(this);
    group->addButton(proposed);
    group->addButton(m_complete);
    // The caption is fixed when the dialog is built. It names the chosen tooth, or uses the word
    // "tooth" when none is chosen.
    const QString tooth = state.tooth.isEmpty() ? QStringLiteral("tooth") : state.tooth;
    auto *chart = practice::namedButton(QStringLiteral("&Chart on ") + tooth, QStringLiteral("Chart"), this);
    connect(chart, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no row is current. In that case the user is told, and nothing is
        // charted.
        if (m_custom->currentRow() < 0) {
            m_services.prompter.inform(QStringLiteral("Please select a line item first"));
            return;
        }
        // The two radio buttons are exclusive in their QButtonGroup, so checking m_complete alone
        // decides between Complete and Proposed.
        chartItem(m_custom->currentRow(), m_complete->isChecked() ? CustomStatus::Complete : CustomStatus::Proposed);
    });
    choice->addWidget(proposed);
    choice->addWidget(m_complete);
    choice->addStretch();
    choice->addWidget(chart);
    layout->addLayout(choice);
    layout->addWidget(new QLabel(QStringLiteral("Items of this course"), this));
    m_course = makeItemTable(QStringLiteral("CourseItems"),
                             {QStringLiteral("Code"), QStringLiteral("Status"), QStringLiteral("Tooth"),
                              QStringLiteral("Treatment")},
                             this);
    layout->addWidget(m_course);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(600, 520);

    practice::tryAction(m_services, QStringLiteral("custom chart"), [&] {
        std::vector<QStringList> rows;
        for (const CustomItem &item : customItems(m_services.db))
            rows.push_back({item.code, item.dentistFee.toDisplay(), item.description});
        fillItemTable(m_custom, rows);
    });
    fillCourseItems();
}

void ChartCustomWindow::fillCourseItems()
{
    practice::tryAction(m_services, QStringLiteral("custom chart"), [&] {
        std::vector<QStringList> rows;
        // Rows come from the state's course and free-items choice, read at each fill, so charting
        // a free item shows up under that same choice.
        for (const TreatmentItem &item : courseItems(m_services.db, m_state.course.id, ItemTable::TreatmentNew, m_state.freeItems))
            rows.push_back({item.code,
                            item.tooth.endsWith(QLatin1Char('X')) ? QStringLiteral("Complete") : QStringLiteral("Proposed"),
                            item.tooth.left(2), item.shortMsg});
        fillItemTable(m_course, rows);
    });
}

void ChartCustomWindow::chartItem(int row, CustomStatus status)
{
    // row must be a filled row of the custom table, since its first cell is read directly.
    const QString code = m_custom->item(row, 0)->text();
    practice::tryAction(m_services, QStringLiteral("custom chart"),
                        [&] { chartCustomItem(m_services, m_state, code, status); });
    // The course table is filled again even when charting failed, so it always mirrors the
    // database.
    fillCourseItems();
}

} // namespace kest::chart
