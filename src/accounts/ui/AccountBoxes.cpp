/*
 * Builds the line edits that the account windows share for amounts and notes. It sets their object
 * names and character limits, and gives amount boxes a right alignment, a "0.00" placeholder and a
 * width capped at 110 pixels.
 */
#include "accounts/ui/AccountBoxes.h"

#include <QLineEdit>

namespace kest::accounts {

namespace {
constexpr int AmountWidth = 20;
constexpr int NotesWidth = 255;
constexpr int AmountBoxPixels = 110;
}

QLineEdit *amountBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(AmountWidth);
    box->setAlignment(Qt::AlignRight);
    box->setPlaceholderText(QStringLiteral("0.00"));
    box->setMaximumWidth(AmountBoxPixels);
    return box;
}

QLineEdit *notesBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(NotesWidth);
    return box;
}

} // namespace kest::accounts
