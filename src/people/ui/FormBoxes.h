#pragma once

#include "people/PostalAddress.h"

#include <QDate>
#include <QLineEdit>
#include <optional>

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QPushButton;

namespace kest::platform { class Prompter; }
namespace kest::practice { class ColumnLimits; }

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

// A date box and the name of its field as the window shows it.
struct DateEntry {
    DateBox *box;
    QString field;
};
// Tells the user about the first date box that holds no date, naming its
// field, and puts the cursor there; true when every box is fine.
bool checkDates(platform::Prompter &prompter, std::initializer_list<DateEntry> boxes);

// A text box with an object name.
QLineEdit *lineBox(const QString &name, QWidget *parent);

// The six boxes of a postal address (Address1, Address2, Address3, Town,
// County, PostCode), as rows of a form.
class AddressBoxes {
public:
    explicit AddressBoxes(QWidget *parent);
    // Limits the boxes to their columns of `Employee Data`.
    void limitTo(const practice::ColumnLimits &people);
    void addRowsTo(QFormLayout *form);
    PostalAddress address() const;
    void setAddress(const PostalAddress &address);
    QLineEdit *firstLine() const { return m_address1; }

private:
    QLineEdit *m_address1;
    QLineEdit *m_address2;
    QLineEdit *m_address3;
    QLineEdit *m_town;
    QLineEdit *m_county;
    QLineEdit *m_postCode;
};

// The buttons of a small record window: New on the left; Save (what Enter
// presses), Delete and Close (which rejects the dialog) on the right.
struct RecordButtons {
    QPushButton *newRecord;
    QPushButton *save;
    QPushButton *remove;
    QHBoxLayout *row;
};
RecordButtons recordButtons(QDialog *dialog);

} // namespace kest::people
