/*
 * Lets the user type the dentist fee and patient charge for one item of a course. load() reads the
 * course's treatment items, with freeItems false and then true, skips clinical data codes and
 * shows the rest in m_items. m_lines keeps those items in the same order, so selectedCourseItem
 * can map a selected row back to its item. Selecting a row fills the two amount boxes through
 * showChosen. save() passes the item's id, both typed amounts and the fee-scale tick to
 * enterManualFee, then reloads.
 */
#include "claims/ui/ManualFeeEntryWindow.h"

#include "claims/ClinicalDataCodes.h"
#include "claims/ManualFees.h"
#include "claims/ui/CourseItemList.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("Manual Fee Entry");
const QString Where = QStringLiteral("manual fee entry");
constexpr int AmountWidth = 20; // "£1,000,000,000,000.00" is more than DECIMAL(19,4) holds anyway

// Each amount box takes at most AmountWidth characters, is right-aligned, and is wide enough for
// "0,000,000.00" plus a margin; longer text scrolls inside it.
QLineEdit *amountBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(AmountWidth);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0,000,000.00")) + 16);
    return box;
}

} // namespace

ManualFeeEntryWindow::ManualFeeEntryWindow(practice::Services &services, int course, QWidget *parent)
    : QDialog(parent), m_services(services), m_course(course)
{
    setObjectName(QStringLiteral("Manual_Fee_Entry"));
    setWindowTitle(Title);
    m_items = makeCourseItemList(QStringLiteral("Items"), this);
    connect(m_items, &QTableWidget::itemSelectionChanged, this, &ManualFeeEntryWindow::showChosen);

    m_dentistFee = amountBox(QStringLiteral("DentistFee"), this);
    m_patientCharge = amountBox(QStringLiteral("PatientCharge"), this);
    // The amounts go to the connection's working fee scale, which the next
    // course opened builds again from the fee year.
    m_toFeeScale = new QCheckBox(
        QStringLiteral("Also price the code so until the &fee scale is loaded again (not for a package price)"), this);
    m_toFeeScale->setObjectName(QStringLiteral("WriteToFeeScale"));
    auto *amounts = new QFormLayout;
    amounts->addRow(QStringLiteral("&Dentist fee"), m_dentistFee);
    amounts->addRow(QStringLiteral("&Patient charge"), m_patientCharge);
    amounts->addRow(QString(), m_toFeeScale);

    auto *saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    auto *closeButton = new QPushButton(QStringLiteral("C&lose"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    // Neither button is auto-default, so Enter in an amount box presses neither Save nor Close.
    for (QPushButton *b : {saveButton, closeButton})
        b->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &ManualFeeEntryWindow::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose an item, then type its fee and charge."), this));
    layout->addWidget(m_items, 1);
    layout->addLayout(amounts);
    layout->addLayout(buttons);
    resize(760, 460);
    load();
}

void ManualFeeEntryWindow::load()
{
    // m_lines is cleared before the read, so a failed read leaves an empty list rather than the
    // old one.
    m_lines.clear();
    practice::tryAction(m_services, Where, [&] {
        for (const bool freeItems : {false, true})
            for (chart::TreatmentItem &line :
                 chart::courseItems(m_services.db, m_course, chart::ItemTable::Treatment, freeItems))
                if (!isClinicalDataCode(line.code)) // data items carry no money
                    m_lines.push_back(std::move(line));
    });
    // The table is redrawn even after a failed read, so its rows always match m_lines.
    showCourseItems(m_items, m_lines, m_services.session.currencySymbol);
}

const chart::TreatmentItem *ManualFeeEntryWindow::chosenLine() const
{
    return selectedCourseItem(m_items, m_lines);
}

void ManualFeeEntryWindow::showChosen()
{
    const chart::TreatmentItem *line = chosenLine();
    // With no item selected, both boxes are emptied.
    m_dentistFee->setText(line ? line->dentistFee.toPlain() : QString());
    m_patientCharge->setText(line ? line->patientCharges.toPlain() : QString());
}

bool ManualFeeEntryWindow::save()
{
    const chart::TreatmentItem *line = chosenLine();
    if (!line) {
        m_services.prompter.inform(QStringLiteral("Please choose the item whose fees you are entering."), Title);
        return false;
    }
    // The code is copied now because load() below rebuilds m_lines, after which line no longer
    // points at a valid item.
    const QString code = line->code;
    // Starting from NoSuchItem means an action that did not complete counts as not saved: the
    // window still reloads and save returns false.
    ManualFeeResult result = ManualFeeResult::NoSuchItem;
    practice::tryAction(m_services, Where, [&] {
        result = enterManualFee(m_services, {line->id, m_dentistFee->text(), m_patientCharge->text(),
                                             m_toFeeScale->isChecked()});
    });
    // The window is not reloaded, so the typed amounts stay in the boxes to be corrected.
    if (result == ManualFeeResult::BadEntry)
        return false;
    // For any other result the table and boxes are refreshed from what is stored now; showChosen
    // fills the boxes from whatever row is selected after the reload.
    load();
    showChosen();
    if (result != ManualFeeResult::Saved)
        return false;
    m_services.prompter.inform(QStringLiteral("The fees of %1 are saved.").arg(code), Title);
    return true;
}

} // namespace kest::claims
