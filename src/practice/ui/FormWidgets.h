#pragma once

#include "core/DateText.h"

#include <QDate>
#include <QLineEdit>
#include <vector>

class QPushButton;

namespace kest::practice {

struct Services;

// A push button with the object name that tests and the keyboard find it by.
QPushButton *namedButton(const QString &caption, const QString &name, QWidget *parent);

// A box for one date, typed over its mask ("__/__/__" or "__/__/____").
// What is typed is checked when the box is left: text that is not a date is
// refused with a message naming the field (the label whose buddy the box is)
// and the box goes back to its last date, so nothing half-typed is ever
// taken. An empty box holds no date (a null QDate).
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    DateBox(Services &services, YearDigits year, QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    // A date of birth never reads a two-digit year as one to come.
    void setTwoDigitYears(TwoDigitYears years) { m_twoDigitYears = years; }
    // Takes what is typed now; false (after telling the user) when it is not a date.
    bool commit();

signals:
    void dateEntered(const QDate &date);

private:
    QString fieldName() const;

    Services &m_services;
    YearDigits m_year;
    TwoDigitYears m_twoDigitYears = TwoDigitYears::UpToNextYear;
    QDate m_date;
    bool m_checking = false;
};

// Takes what every box holds now; false at the first that holds no date.
bool commitDates(const std::vector<DateBox *> &boxes);

} // namespace kest::practice
