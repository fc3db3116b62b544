#pragma once

#include <QDate>
#include <QLineEdit>
#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::people {

// A box for a date typed as dd/mm/yyyy; empty means no date.
class DateBox : public QLineEdit {
public:
    explicit DateBox(QWidget *parent = nullptr);
    void setDate(const QDate &date);
    // A null date when empty; nullopt when the text is not a date.
    std::optional<QDate> date() const;
};

// A box for a whole number; empty means none.
class NumberBox : public QLineEdit {
public:
    explicit NumberBox(QWidget *parent = nullptr);
    void setNumber(const std::optional<int> &number);
    std::optional<int> number() const;
};

// Tells the user about the first date box that holds no date and puts the
// cursor there; true when every box is fine.
bool checkDates(platform::Prompter &prompter, std::initializer_list<DateBox *> boxes);

} // namespace kest::people
