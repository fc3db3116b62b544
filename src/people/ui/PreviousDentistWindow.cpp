#include "people/ui/PreviousDentistWindow.h"

#include "people/People.h"
#include "shell/Services.h"
#include "shell/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kest::people {

namespace {

QLineEdit *box(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QString listText(const PreviousDentist &dentist)
{
    return dentist.fullName.isEmpty() ? dentist.surname : dentist.fullName;
}

} // namespace

PreviousDentistWindow::PreviousDentistWindow(shell::Services &services, int patientId, QWidget *parent)
    : QDialog(parent), m_services(services), m_patientId(patientId), m_list(new QListWidget(this)),
      m_linked(new QLabel(this)), m_title(box(QStringLiteral("Title"), 20, this)),
      m_forenames(box(QStringLiteral("Forenames"), 100, this)), m_surname(box(QStringLiteral("Surname"), 100, this)),
      m_fullName(box(QStringLiteral("FullName"), 150, this)), m_address1(box(QStringLiteral("Address1"), 100, this)),
      m_address2(box(QStringLiteral("Address2"), 100, this)), m_address3(box(QStringLiteral("Address3"), 100, this)),
      m_town(box(QStringLiteral("Town"), 100, this)), m_county(box(QStringLiteral("County"), 100, this)),
      m_postCode(box(QStringLiteral("PostCode"), 20, this)), m_telephone(box(QStringLiteral("Telephone"), 40, this))
{
    setObjectName(QStringLiteral("frmPrevDentist"));
    setWindowTitle(QStringLiteral("Previous Dentist"));
    m_list->setObjectName(QStringLiteral("Dentists"));
    m_list->setMinimumWidth(240);
    m_linked->setObjectName(QStringLiteral("LinkedDentist"));
    m_title->setMaximumWidth(80);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Title"), m_title);
    form->addRow(QStringLiteral("&Forenames"), m_forenames);
    form->addRow(QStringLiteral("&Surname *"), m_surname);
    form->addRow(QStringLiteral("&Name/Practice *"), m_fullName);
    form->addRow(QStringLiteral("Street &1"), m_address1);
    form->addRow(QStringLiteral("Street &2"), m_address2);
    form->addRow(QStringLiteral("Street &3"), m_address3);
    form->addRow(QStringLiteral("T&own"), m_town);
    form->addRow(QStringLiteral("Co&unty"), m_county);
    form->addRow(QStringLiteral("&Post code"), m_postCode);
    form->addRow(QStringLiteral("Te&lephone"), m_telephone);
    auto *note = new QLabel(QStringLiteral("Items marked * require data"), this);
    note->setEnabled(false);
    form->addRow(QString(), note);

    auto *columns = new QHBoxLayout;
    columns->addWidget(m_list);
    columns->addLayout(form, 1);

    auto *newButton = new QPushButton(QStringLiteral("Ne&w"), this);
    auto *save = new QPushButton(QStringLiteral("S&ave"), this);
    auto *remove = new QPushButton(QStringLiteral("&Delete"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    newButton->setObjectName(QStringLiteral("New"));
    save->setObjectName(QStringLiteral("Save"));
    remove->setObjectName(QStringLiteral("Delete"));
    close->setObjectName(QStringLiteral("Close"));
    connect(newButton, &QPushButton::clicked, this, &PreviousDentistWindow::newDentist);
    connect(save, &QPushButton::clicked, this, &PreviousDentistWindow::save);
    connect(remove, &QPushButton::clicked, this, &PreviousDentistWindow::deleteDentist);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_linked);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(720, 420);

    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            chooseDentist(item->data(Qt::UserRole).toInt());
    });
    shell::guarded(m_services, QStringLiteral("previous dentist"), [this] {
        const int linked = previousDentistOf(m_services.db, m_patientId);
        fillList(linked);
        showDentist(previousDentist(m_services.db, linked).value_or(PreviousDentist{}));
        showLinked();
    });
}

void PreviousDentistWindow::fillList(int selectedId)
{
    QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const PreviousDentist &dentist : previousDentists(m_services.db)) {
        auto *item = new QListWidgetItem(listText(dentist), m_list);
        item->setData(Qt::UserRole, dentist.payrollId);
        if (dentist.payrollId == selectedId)
            m_list->setCurrentItem(item);
    }
}

void PreviousDentistWindow::showDentist(const PreviousDentist &d)
{
    m_shownId = d.payrollId;
    m_title->setText(d.title);
    m_forenames->setText(d.forenames);
    m_surname->setText(d.surname);
    m_fullName->setText(d.fullName);
    m_address1->setText(d.address1);
    m_address2->setText(d.address2);
    m_address3->setText(d.address3);
    m_town->setText(d.town);
    m_county->setText(d.county);
    m_postCode->setText(d.postCode);
    m_telephone->setText(d.telephone);
}

PreviousDentist PreviousDentistWindow::dentistFromBoxes() const
{
    return {m_shownId, m_title->text(), m_forenames->text(), m_surname->text(), m_fullName->text(),
            m_address1->text(), m_address2->text(), m_address3->text(), m_town->text(), m_county->text(),
            m_postCode->text(), m_telephone->text()};
}

void PreviousDentistWindow::showLinked()
{
    const int linked = previousDentistOf(m_services.db, m_patientId);
    const std::optional<PreviousDentist> dentist = previousDentist(m_services.db, linked);
    m_linked->setText(QStringLiteral("Previous dentist of <b>%1</b>: %2")
                          .arg(personName(m_services.db, m_patientId).toHtmlEscaped(),
                               dentist ? listText(*dentist).toHtmlEscaped() : QStringLiteral("none")));
}

void PreviousDentistWindow::chooseDentist(int payrollId)
{
    shell::guarded(m_services, QStringLiteral("choose previous dentist"), [&] {
        const std::optional<PreviousDentist> dentist = previousDentist(m_services.db, payrollId);
        if (!dentist)
            return;
        showDentist(*dentist);
        linkPreviousDentist(m_services.db, m_patientId, payrollId);
        showLinked();
    });
}

void PreviousDentistWindow::newDentist()
{
    {
        QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(nullptr);
    }
    showDentist({});
    m_title->setFocus();
}

void PreviousDentistWindow::save()
{
    shell::guarded(m_services, QStringLiteral("save previous dentist"), [this] {
        const std::optional<int> saved = savePreviousDentist(m_services, dentistFromBoxes());
        if (!saved)
            return;
        fillList(*saved);
        chooseDentist(*saved);
    });
}

void PreviousDentistWindow::deleteDentist()
{
    if (m_shownId == 0)
        return;
    shell::guarded(m_services, QStringLiteral("delete previous dentist"), [this] {
        if (!deletePreviousDentist(m_services, m_shownId))
            return;
        fillList(0);
        showDentist({});
        showLinked();
    });
}

} // namespace kest::people
