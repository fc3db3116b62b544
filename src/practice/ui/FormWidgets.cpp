/*
 * Builds named buttons and the masked date box. A DateBox keeps its last accepted date in m_date.
 * On editingFinished, or when commitDates calls it, commit parses the shown text against today's
 * date. Text that is not a date is refused with a message and the last date is restored. Otherwise
 * the date is stored and dateEntered is emitted when it changed. m_checking stops the focus change
 * caused by the message box from re-entering commit.
 */
#include "practice/ui/FormWidgets.h"

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <QLabel>
#include <QPushButton>

namespace kest::practice {

namespace {

QString patternOf(YearDigits year)
{
    return year == YearDigits::Two ? QStringLiteral("dd/mm/yy") : QStringLiteral("dd/mm/yyyy");
}

} // namespace

QPushButton *namedButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

DateBox::DateBox(Services &services, YearDigits year, QWidget *parent)
    : QLineEdit(parent), m_services(services), m_year(year)
{
    // A four-digit year may stop at two digits ("07/03/25__"), read as a two-digit year.
    setInputMask(year == YearDigits::Two ? QStringLiteral("99/99/99;_") : QStringLiteral("99/99/9900;_"));
    // Starts from the text for no date, so the box opens showing its empty mask.
    setText(maskedDateText(QDate(), year));
    // One width for both masks: a four-digit-year date plus 18 pixels of room.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 18);
    setToolTip(patternOf(year));
    connect(this, &QLineEdit::editingFinished, this, &DateBox::commit);
}

void DateBox::setDate(const QDate &date)
{
    m_date = date;
    setText(maskedDateText(date, m_year));
}

bool DateBox::commit()
{
    if (m_checking)
        return false; // the message box of the check took the focus
    // displayText keeps the mask's blanks, and today's date with the two-digit-year rule decides
    // the century of a short year.
    const DateEntry entry = readDateEntry(displayText(), m_services.clock.today(), m_twoDigitYears);
    if (entry.state == DateEntry::State::Invalid) {
        m_checking = true;
        const QString field = fieldName();
        m_services.prompter.inform((field.isEmpty() ? QString() : field + QStringLiteral(": "))
                                       + QStringLiteral("\"%1\" is not a date. Please type the date as %2, for example %3.")
                                             .arg(displayText(), patternOf(m_year),
                                                  maskedDateText(QDate(2025, 3, 7), m_year)),
                                   QStringLiteral("Date entry"), platform::PromptIcon::Warning);
        m_checking = false;
        // Puts back the last accepted date and selects it, so the user types straight over it.
        setDate(m_date);
        setFocus();
        selectAll();
        return false;
    }
    // Emits only on a real change, so leaving an untouched box fires no dateEntered.
    if (entry.date != m_date) {
        m_date = entry.date;
        emit dateEntered(m_date);
    }
    // Rewrites the text from the stored date, putting what was typed back into the box's own form.
    setText(maskedDateText(m_date, m_year));
    return true;
}

QString DateBox::fieldName() const
{
    for (const QLabel *label : window()->findChildren<QLabel *>())
        if (label->buddy() == this) {
            // Strips mnemonic ampersands, then trailing colons and asterisks: "&Date of birth: *"
            // becomes "Date of birth".
            QString name = label->text().remove(QLatin1Char('&')).trimmed();
            while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')))
                name = name.chopped(1).trimmed();
            return name;
        }
    // With no label buddied to the box, its accessible name is used; if that is empty, the message
    // has no field prefix.
    return accessibleName();
}

bool commitDates(const std::vector<DateBox *> &boxes)
{
    // Stops at the first refused box; later boxes are not committed.
    for (DateBox *box : boxes)
        if (!box->commit())
            return false;
    return true;
}

} // namespace kest::practice
