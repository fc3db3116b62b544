/*
 * Implements the claim form's masked date box. The constructor fixes the dd/mm/yy mask and sends
 * editingFinished to commit(). commit() reads the shown text against today's date from the
 * services clock. A text that is not a date is refused with a warning and the box goes back to
 * m_date. A good date is stored, is announced through dateEntered only when it differs, and is
 * written back in the form's date layout.
 */
#include "claims/ui/DateField.h"

#include "claims/ClaimForm.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::claims {

DateField::DateField(practice::Services &services, QWidget *parent) : QLineEdit(parent), m_services(services)
{
    // With ";_" the positions not yet typed show as underscores.
    setInputMask(QStringLiteral("99/99/99;_"));
    setText(EmptyDateMask);
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 18);
    setToolTip(QStringLiteral("dd/mm/yy"));
    connect(this, &QLineEdit::editingFinished, this, &DateField::commit);
}

void DateField::setDate(const QDate &date)
{
    m_date = date;
    setText(formDateText(date));
}

bool DateField::commit()
{
    // Showing the message moves the focus, which can fire editingFinished again while this call is
    // still running; m_checking makes that nested call return at once, so only one warning
    // appears.
    if (m_checking)
        return false; // the message box of the check took the focus
    const DateEntry entry = readFormDate(displayText(), m_services.clock.today());
    if (entry.state == DateEntry::State::Invalid) {
        m_checking = true;
        m_services.prompter.inform(
            QStringLiteral("\"%1\" is not a date. Please type the date as dd/mm/yy, for example 07/03/25.").arg(displayText()),
            QStringLiteral("Date entry"), platform::PromptIcon::Warning);
        m_checking = false;
        // setDate rewrites the text from m_date, so the refused text is thrown away before the
        // focus goes back for retyping.
        setDate(m_date);
        setFocus();
        selectAll();
        return false;
    }
    // Leaving the box on the same date emits nothing, so listeners only hear of real changes.
    if (entry.date != m_date) {
        m_date = entry.date;
        emit dateEntered(m_date);
    }
    // Rewriting the text puts whatever was typed into the form's own layout of the date.
    setText(formDateText(m_date));
    return true;
}

} // namespace kest::claims
