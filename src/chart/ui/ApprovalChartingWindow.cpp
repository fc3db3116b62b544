/*
 * Lets the user pick a tooth on a 32-button grid, select rules from a list, and write the matching
 * approval notation on that tooth for one course, or clear the notation of every tooth. After each
 * write, refresh reads approvalChart back and puts the stored notation under each tooth's name.
 * The window keeps two pieces of state: m_teeth maps each tooth name to its button, and m_tooth
 * holds the chosen name, which is empty until a tooth is picked. All database work goes through
 * practice::tryAction, which reports a failure and leaves the window open.
 */
#include "chart/ui/ApprovalChartingWindow.h"

#include "chart/ApprovalCharting.h"
#include "chart/ChartCourse.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::chart {

ApprovalChartingWindow::ApprovalChartingWindow(practice::Services &services, int course, const QString &tooth,
                                               QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("Approval_Charting"));
    setWindowTitle(QStringLiteral("Approval Charting"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    // Laid out as the chart is: the patient's right on the left of the screen.
    const auto place = [&](const QString &code, int row, bool rightToLeft, int columnOffset) {
        // Each quadrant has eight positions, numbered 1 to 8.
        for (int position = 1; position <= 8; ++position) {
            const QString t = code + QString::number(position);
            auto *button = practice::namedButton(t, t, this);
            button->setCheckable(true);
            button->setMinimumSize(58, 44);
            connect(button, &QPushButton::clicked, this, [this, t] { selectTooth(t); });
            // Right-hand quadrants count backwards from the midline. UR3 goes to column 8 - 3 = 5
            // and UR8 to column 0. Left-hand quadrants start at the offset, so UL1 goes to column
            // 8 and UL3 to column 10.
            grid->addWidget(button, row, columnOffset + (rightToLeft ? 8 - position : position - 1));
            // Tooth names key the map, so any loop over m_teeth runs in name order, not in grid
            // order.
            m_teeth[t] = button;
        }
    };
    place(QStringLiteral("UR"), 0, true, 0);
    place(QStringLiteral("UL"), 0, false, 8);
    place(QStringLiteral("LR"), 1, true, 0);
    place(QStringLiteral("LL"), 1, false, 8);
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("Hold 'Ctrl' key for multiple selections..........."), this));
    m_rules = new QListWidget(this);
    m_rules->setObjectName(QStringLiteral("Rules"));
    m_rules->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are added in the order dependencyRules returns them, and the apply button passes these
    // row numbers to applyRules as the places.
    practice::tryAction(m_services, QStringLiteral("approval charting"), [&] {
        for (const DependencyRule &rule : dependencyRules(m_services.db))
            m_rules->addItem(rule.code + QStringLiteral("  ") + rule.description);
    });
    layout->addWidget(m_rules);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *apply = buttons->addButton(QStringLiteral("&Add to tooth"), QDialogButtonBox::ActionRole);
    apply->setObjectName(QStringLiteral("Apply"));
    QPushButton *remove = buttons->addButton(QStringLiteral("&Remove all approvals"), QDialogButtonBox::ActionRole);
    remove->setObjectName(QStringLiteral("RemoveAll"));
    buttons->addButton(QDialogButtonBox::Close);
    connect(apply, &QPushButton::clicked, this, [this] {
        std::vector<int> places;
        // If no rule is selected, the vector is empty, and it still goes to applyRules.
        for (const QModelIndex &index : m_rules->selectionModel()->selectedRows())
            places.push_back(index.row());
        applyRules(places);
    });
    connect(remove, &QPushButton::clicked, this, &ApprovalChartingWindow::removeAll);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A preselection happens only for a name that is on the grid. An empty or unknown name leaves
    // no tooth chosen, so applyRules will ask for one first.
    if (m_teeth.count(tooth))
        selectTooth(tooth);
    refresh();
}

void ApprovalChartingWindow::selectTooth(const QString &tooth)
{
    // The buttons are not in a group, so this loop is what keeps only one checked. Clicking the
    // chosen button again re-checks it instead of clearing it.
    m_tooth = tooth;
    for (auto &[name, button] : m_teeth)
        button->setChecked(name == tooth);
}

void ApprovalChartingWindow::applyRules(const std::vector<int> &places)
{
    // Without a chosen tooth, nothing is written.
    if (m_tooth.isEmpty()) {
        m_services.prompter.inform(QStringLiteral("Please select a Tooth first"));
        return;
    }
    // refresh still runs when the write fails, so the captions always show what the database
    // holds.
    practice::tryAction(m_services, QStringLiteral("approval charting"),
                        [&] { setApprovalNotation(m_services.db, m_course, m_tooth, approvalNotation(places)); });
    refresh();
}

void ApprovalChartingWindow::removeAll()
{
    // If the user declines, the window returns without touching the database.
    if (!m_services.prompter.askBeforeRemoving(QStringLiteral("Remove the approval notation of every tooth of this course?"),
                                               QStringLiteral("Remove all approvals")))
        return;
    practice::tryAction(m_services, QStringLiteral("approval charting"),
                        [&] { removeAllApprovals(m_services.db, m_course); });
    refresh();
}

void ApprovalChartingWindow::refresh()
{
    // If the read fails, the map stays empty and every button falls back to showing just its name.
    std::map<QString, QString> chart;
    practice::tryAction(m_services, QStringLiteral("approval charting"),
                        [&] { chart = approvalChart(m_services.db, m_course); });
    for (auto &[tooth, button] : m_teeth) {
        const auto found = chart.find(tooth);
        // A tooth with a stored notation shows two lines: its name, then the notation. A tooth
        // without one shows only its name.
        button->setText(found == chart.end() ? tooth : tooth + QLatin1Char('\n') + found->second);
    }
}

} // namespace kest::chart
