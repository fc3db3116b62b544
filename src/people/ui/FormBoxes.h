#pragma once

#include "people/PostalAddress.h"

#include <QLineEdit>
#include <optional>

class QDialog;
class QFormLayout;
class QHBoxLayout;
class QPushButton;

namespace kest::practice {
class ColumnLimits;
class DateBox;
struct Services;
}

namespace kest::people {

// A date box (dd/mm/yyyy) with an object name.
practice::DateBox *dateBox(practice::Services &services, const QString &name, QWidget *parent);

// A box for a whole number; empty means none.
class NumberBox : public QLineEdit {
public:
    explicit NumberBox(QWidget *parent = nullptr);
    void setNumber(const std::optional<int> &number);
    std::optional<int> number() const;
};

// A text box with an object name; the window limits it to its column.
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
