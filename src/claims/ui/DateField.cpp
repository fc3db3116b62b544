#include "claims/ui/DateField.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::claims {

DateField::DateField(practice::Services &services, QString field, FormDate kind, QWidget *parent)
    : QLineEdit(parent), m_services(services), m_field(std::move(field)), m_kind(kind)
{
    const bool birth = kind == FormDate::Birth;
    // A date of birth's year takes four digits; the last two may stay empty.
    setInputMask(birth ? QStringLiteral("99/99/9900;_") : QStringLiteral("99/99/99;_"));
    setText(formDateText({}, kind));
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 18);
    setToolTip(birth ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yy"));
    connect(this, &QLineEdit::editingFinished, this, &DateField::commit);
}

void DateField::setDate(const QDate &date)
{
    m_date = date;
    setText(formDateText(date, m_kind));
}

bool DateField::commit()
{
    if (m_checking)
        return false; // the message box of the check took the focus
    const DateEntry entry = readFormDate(displayText(), m_services.clock.today(), m_kind);
    if (entry.state == DateEntry::State::Invalid) {
        m_checking = true;
        const QString example = m_kind == FormDate::Birth ? QStringLiteral("dd/mm/yyyy, for example 07/03/1958")
                                                          : QStringLiteral("dd/mm/yy, for example 07/03/25");
        m_services.prompter.inform(
            QStringLiteral("%1: \"%2\" is not a date. Please type the date as %3.").arg(m_field, displayText(), example),
            QStringLiteral("Date entry"), platform::PromptIcon::Warning);
        m_checking = false;
        setDate(m_date);
        setFocus();
        selectAll();
        return false;
    }
    if (entry.date != m_date) {
        m_date = entry.date;
        emit dateEntered(m_date);
    }
    setText(formDateText(m_date, m_kind));
    return true;
}

} // namespace kest::claims
