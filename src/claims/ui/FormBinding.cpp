/*
 * Builds the boxes of a window, each tied to one column of a ClaimForm held by reference. A user
 * edit goes straight into the form and emits edited(). Each factory also appends a closure to
 * m_refreshers that copies the column's value back into its box, and refresh() runs these closures
 * in the order they were added. Date boxes are also kept in m_dates so commitDates() can check
 * them together.
 */
#include "claims/ui/FormBinding.h"

#include "claims/ClaimForm.h"
#include "practice/Services.h"
#include "practice/ui/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kest::claims {

FormBinding::FormBinding(practice::Services &services, ClaimForm &form, QObject *parent)
    : QObject(parent), m_services(services), m_form(form),
      m_limits(services.db, QStringLiteral("FP17B Header"))
{
}

QLineEdit *FormBinding::text(const QString &column, QWidget *parent)
{
    kindOf(column);
    auto *box = m_limits.limit(new QLineEdit(parent), column);
    box->setObjectName(column);
    // textEdited fires only for user typing, not for setText, so refresh() showing a value neither
    // writes it back into the form nor emits edited.
    connect(box, &QLineEdit::textEdited, this, [this, column](const QString &text) {
        m_form.setText(column, text);
        emit edited();
    });
    m_refreshers.push_back([this, box, column] { box->setText(m_form.text(column)); });
    return box;
}

QCheckBox *FormBinding::tick(const QString &column, const QString &caption, QWidget *parent)
{
    kindOf(column);
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(column);
    // clicked also fires only on user action; setChecked in the refresher does not trigger it.
    connect(box, &QCheckBox::clicked, this, [this, column](bool ticked) {
        m_form.setTicked(column, ticked);
        emit edited();
    });
    m_refreshers.push_back([this, box, column] { box->setChecked(m_form.isTicked(column)); });
    return box;
}

practice::DateBox *FormBinding::date(const QString &column, QWidget *parent, YearDigits year)
{
    kindOf(column);
    auto *box = new practice::DateBox(m_services, year, parent);
    box->setObjectName(column);
    connect(box, &practice::DateBox::dateEntered, this, [this, column](const QDate &date) {
        m_form.setDate(column, date);
        emit edited();
    });
    m_refreshers.push_back([this, box, column] { box->setDate(m_form.date(column)); });
    // The box is kept so commitDates can take what is still being typed in it before a save.
    m_dates.push_back(box);
    return box;
}

QComboBox *FormBinding::choice(const QString &column, const std::vector<std::pair<QString, QString>> &entries,
                               QWidget *parent)
{
    kindOf(column);
    auto *box = new QComboBox(parent);
    box->setObjectName(column);
    for (const auto &[shown, stored] : entries)
        box->addItem(shown, stored);
    // activated is user-only, and the form gets the entry's stored value (its item data), not the
    // text shown.
    connect(box, &QComboBox::activated, this, [this, box, column](int index) {
        m_form.setText(column, box->itemData(index).toString());
        emit edited();
    });
    m_refreshers.push_back([box, this, column] {
        const QString stored = m_form.text(column);
        int index = box->findData(stored);
        // Example: the form holds "X" and no entry stores "X"; an entry shown as "X" is appended
        // and selected. An empty value that no entry stores leaves index -1, which shows no
        // selection.
        if (index < 0 && !stored.isEmpty()) {
            box->addItem(stored, stored); // a value no longer on the list still shows
            index = box->count() - 1;
        }
        box->setCurrentIndex(index);
    });
    return box;
}

void FormBinding::refresh()
{
    // The closures added by alsoOnRefresh run here too, in the order they were added.
    for (const auto &show : m_refreshers)
        show();
}

bool FormBinding::commitDates()
{
    return practice::commitDates(m_dates);
}

} // namespace kest::claims
