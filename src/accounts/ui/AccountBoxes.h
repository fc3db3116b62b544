#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace kest::accounts {

// An amount box of the account windows: right aligned, "0.00" when empty.
QLineEdit *amountBox(const QString &name, QWidget *parent);
// A notes box, as long as the `Notes` columns it fills.
QLineEdit *notesBox(const QString &name, QWidget *parent);

} // namespace kest::accounts
