#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QTreeWidget;
class QWidget;

// The claim lists of the reconciliation windows: one row per claim, ticked
// for the actions that work on several, the claim number kept on the row.
namespace kest::transmission {

QTreeWidget *claimList(const QString &name, const QStringList &captions, QWidget *parent);
// A row; the columns listed in `amounts` are right aligned.
void addClaimRow(QTreeWidget *list, int claim, const QStringList &texts, const QList<int> &amounts);
// Fits the columns to what they show, the name column taking what is left.
void fitColumns(QTreeWidget *list, int nameColumn);
QList<int> tickedClaims(const QTreeWidget *list);
QList<int> listedClaims(const QTreeWidget *list);
// The claim of the current row; 0 for none.
int currentClaim(const QTreeWidget *list);
// The ticked claims, else the current one.
QList<int> chosenClaims(const QTreeWidget *list);

QLabel *totalLabel(const QString &name, QWidget *parent);
void showTotal(QLabel *label, Money amount);

} // namespace kest::transmission
