/*
 * Builds and reads the checkable claim tables of the reconciliation windows. claimList makes the
 * empty tree, addClaimRow stores each claim number in column 0 under ClaimRole beside its shown
 * texts, and fitColumns sizes the columns once the rows are in. The readers recover claim numbers
 * from that role, taking the ticked rows, every row or the current row, and chosenClaims falls
 * back from ticks to the current row. totalLabel and showTotal give a right-aligned money figure.
 */
#include "transmission/ui/ClaimLists.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace kest::transmission {

namespace {
constexpr int ClaimRole = Qt::UserRole;

// A null item and a row with no stored data both give 0, which callers treat as no claim.
int claimOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, ClaimRole).toInt() : 0;
}

// Walks the top-level rows in display order, so claims come back in the order their rows were
// added.
template <typename Keep>
QList<int> claimsWhere(const QTreeWidget *list, Keep keep)
{
    QList<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (keep(list->topLevelItem(i)))
            out += claimOf(list->topLevelItem(i));
    return out;
}
} // namespace

QTreeWidget *claimList(const QString &name, const QStringList &captions, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setUniformRowHeights(true);
    // The last column must not stretch, so that fitColumns can give the spare width to the name
    // column instead.
    list->header()->setStretchLastSection(false);
    return list;
}

void addClaimRow(QTreeWidget *list, int claim, const QStringList &texts, const QList<int> &amounts)
{
    auto *item = new QTreeWidgetItem(list, texts);
    item->setData(0, ClaimRole, claim);
    // Rows are made user-checkable and start unticked; tickedClaims reads this tick state back.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    for (const int column : amounts)
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void fitColumns(QTreeWidget *list, int nameColumn)
{
    // Sizes every column once to its present contents. Rows added later do not widen the columns
    // until this runs again.
    list->header()->resizeSections(QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
}

QList<int> tickedClaims(const QTreeWidget *list)
{
    return claimsWhere(list, [](const QTreeWidgetItem *item) { return item->checkState(0) == Qt::Checked; });
}

QList<int> listedClaims(const QTreeWidget *list)
{
    return claimsWhere(list, [](const QTreeWidgetItem *) { return true; });
}

int currentClaim(const QTreeWidget *list)
{
    return claimOf(list->currentItem());
}

QList<int> chosenClaims(const QTreeWidget *list)
{
    QList<int> claims = tickedClaims(list);
    // With no ticks and a current row holding claim 42, the result is {42}. With no ticks and no
    // current row, currentClaim gives 0 and the result stays empty.
    if (claims.isEmpty() && currentClaim(list) > 0)
        claims += currentClaim(list);
    return claims;
}

QLabel *totalLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

void showTotal(QLabel *label, Money amount)
{
    label->setText(amount.toDisplay());
}

} // namespace kest::transmission
