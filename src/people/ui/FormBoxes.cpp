/*
 * Form-building helpers shared by the people windows: named date, number and line boxes, a six-box
 * address editor, and the New/Save/Delete/Close button row for record dialogs. AddressBoxes
 * creates its boxes parented to the given widget but does not place them. The caller adds them to
 * a form with addRowsTo and may cap their lengths with limitTo. Values move between the boxes and
 * PostalAddress untrimmed in both directions.
 */
#include "people/ui/FormBoxes.h"

#include "practice/ui/ColumnLimits.h"
#include "practice/ui/FormWidgets.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFormLayout>
#include <QIntValidator>
#include <QPushButton>

namespace kest::people {

practice::DateBox *dateBox(practice::Services &services, const QString &name, QWidget *parent)
{
    // Date boxes made here always use four-digit years.
    auto *box = new practice::DateBox(services, YearDigits::Four, parent);
    box->setObjectName(name);
    return box;
}

NumberBox::NumberBox(QWidget *parent) : QLineEdit(parent)
{
    // Accepts only 0 to 999999. The maximum length of 6 is taken from the digit count of Largest,
    // so the two limits stay in step.
    constexpr int Largest = 999999;
    setValidator(new QIntValidator(0, Largest, this));
    setMaxLength(QString::number(Largest).size());
}

void NumberBox::setNumber(const std::optional<int> &number)
{
    setText(number ? QString::number(*number) : QString());
}

std::optional<int> NumberBox::number() const
{
    bool ok = false;
    // Blank or non-numeric text gives nullopt rather than 0, so an empty box stays distinct from a
    // stored 0.
    const int value = text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QLineEdit *lineBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// The boxes are owned by parent through Qt parenting; AddressBoxes only keeps pointers to them.
AddressBoxes::AddressBoxes(QWidget *parent)
    : m_address1(lineBox(QStringLiteral("Address1"), parent)), m_address2(lineBox(QStringLiteral("Address2"), parent)),
      m_address3(lineBox(QStringLiteral("Address3"), parent)), m_town(lineBox(QStringLiteral("Town"), parent)),
      m_county(lineBox(QStringLiteral("County"), parent)), m_postCode(lineBox(QStringLiteral("PostCode"), parent))
{
    // Only the first street box gets a minimum width; in a form the other boxes follow its column.
    m_address1->setMinimumWidth(280);
}

// Column names can differ from object names. For example, the box named "PostCode" is limited by
// the column "Post Code".
void AddressBoxes::limitTo(const practice::ColumnLimits &people)
{
    people.limit(m_address1, QStringLiteral("Address1"));
    people.limit(m_address2, QStringLiteral("Address2"));
    people.limit(m_address3, QStringLiteral("Address3"));
    people.limit(m_town, QStringLiteral("Town"));
    people.limit(m_county, QStringLiteral("County"));
    people.limit(m_postCode, QStringLiteral("Post Code"));
}

void AddressBoxes::addRowsTo(QFormLayout *form)
{
    form->addRow(QStringLiteral("Street 1"), m_address1);
    form->addRow(QStringLiteral("Street 2"), m_address2);
    form->addRow(QStringLiteral("Street 3"), m_address3);
    form->addRow(QStringLiteral("Town"), m_town);
    form->addRow(QStringLiteral("County"), m_county);
    form->addRow(QStringLiteral("Post code"), m_postCode);
}

PostalAddress AddressBoxes::address() const
{
    // The order must match PostalAddress's members, address1 to postCode.
    return {m_address1->text(), m_address2->text(), m_address3->text(),
            m_town->text(),     m_county->text(),   m_postCode->text()};
}

void AddressBoxes::setAddress(const PostalAddress &address)
{
    m_address1->setText(address.address1);
    m_address2->setText(address.address2);
    m_address3->setText(address.address3);
    m_town->setText(address.town);
    m_county->setText(address.county);
    m_postCode->setText(address.postCode);
}

RecordButtons recordButtons(QDialog *dialog)
{
    // The initialiser order follows RecordButtons' members: newRecord, save, remove, row.
    RecordButtons buttons{practice::namedButton(QStringLiteral("&New"), QStringLiteral("New"), dialog),
                          practice::namedButton(QStringLiteral("&Save"), QStringLiteral("Save"), dialog),
                          practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), dialog),
                          new QHBoxLayout};
    QPushButton *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), dialog);
    // Close is not returned to the caller. It always rejects the dialog, so finished is emitted
    // with Rejected.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    // Save is the default button, so Return in a box saves. Delete never becomes the auto-default,
    // so Return never deletes.
    buttons.save->setDefault(true);
    buttons.remove->setAutoDefault(false);
    buttons.row->addWidget(buttons.newRecord);
    buttons.row->addStretch(1);
    buttons.row->addWidget(buttons.save);
    buttons.row->addWidget(buttons.remove);
    buttons.row->addWidget(close);
    return buttons;
}

} // namespace kest::people
