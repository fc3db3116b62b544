#pragma once

#include <QDate>
#include <QLineEdit>

namespace kest::practice { struct Services; }

namespace kest::claims {

// A date box of the claim form: typed as dd/mm/yy over the mask "__/__/__".
// What is typed is checked when the box is left: text that is not a date is
// refused with a message and the box goes back to its last date, so nothing
// half-typed is ever taken.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    DateField(practice::Services &services, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    // Takes what is typed now; false (after telling the user) when it is not a date.
    bool commit();

signals:
    void dateEntered(const QDate &date);

private:
    practice::Services &m_services;
    QDate m_date;
    bool m_checking = false;
};

} // namespace kest::claims
