#include "people/ui/FormBoxes.h"

#include "core/DateText.h"
#include "platform/Prompter.h"

#include <QIntValidator>

namespace kest::people {

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    setMaxLength(10);
}

void DateBox::setDate(const QDate &date)
{
    setText(toDisplayDate(date));
}

std::optional<QDate> DateBox::date() const
{
    if (text().trimmed().isEmpty())
        return QDate();
    return parseUserDate(text());
}

NumberBox::NumberBox(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QIntValidator(0, 999999, this));
}

void NumberBox::setNumber(const std::optional<int> &number)
{
    setText(number ? QString::number(*number) : QString());
}

std::optional<int> NumberBox::number() const
{
    bool ok = false;
    const int value = text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool checkDates(platform::Prompter &prompter, std::initializer_list<DateBox *> boxes)
{
    for (DateBox *box : boxes) {
        if (box->date())
            continue;
        prompter.inform(QStringLiteral("Please enter the date as dd/mm/yyyy."), QStringLiteral("Kest Dental"));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

} // namespace kest::people
