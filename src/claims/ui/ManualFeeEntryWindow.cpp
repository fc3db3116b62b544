#include "claims/ui/ManualFeeEntryWindow.h"

#include "claims/ManualFees.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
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

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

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
    m_items = new QTableWidget(this);
    m_items->setObjectName(QStringLiteral("Items"));
    m_items->setColumnCount(6);
    m_items->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Teeth"),
                                        QStringLiteral("Qty"), QStringLiteral("Dentist fee"),
                                        QStringLiteral("Patient charge")});
    m_items->verticalHeader()->hide();
    m_items->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_items, &QTableWidget::itemSelectionChanged, this, &ManualFeeEntryWindow::showChosen);

    m_dentistFee = amountBox(QStringLiteral("DentistFee"), this);
    m_patientCharge = amountBox(QStringLiteral("PatientCharge"), this);
    m_toFeeScale = new QCheckBox(QStringLiteral("Also change the &fee scale (not for a package price)"), this);
    m_toFeeScale->setObjectName(QStringLiteral("WriteToFeeScale"));
    auto *amounts = new QFormLayout;
    amounts->addRow(QStringLiteral("&Dentist fee"), m_dentistFee);
    amounts->addRow(QStringLiteral("&Patient charge"), m_patientCharge);
    amounts->addRow(QString(), m_toFeeScale);

    auto *saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    auto *closeButton = new QPushButton(QStringLiteral("C&lose"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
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
    m_lines.clear();
    practice::guarded(m_services, Where, [&] {
        for (const bool freeItems : {false, true})
            for (chart::TreatmentItem &line :
                 chart::courseItems(m_services.db, m_course, chart::ItemTable::Treatment, freeItems))
                m_lines.push_back(std::move(line));
    });
    const QSignalBlocker block(m_items);
    m_items->setRowCount(int(m_lines.size()));
    const QString symbol = m_services.session.currencySymbol;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < int(m_lines.size()); ++row) {
        const chart::TreatmentItem &line = m_lines[size_t(row)];
        m_items->setItem(row, 0, cell(line.code));
        m_items->setItem(row, 1, cell((line.description.isEmpty() ? line.shortMsg : line.description)
                                      + (line.freeItem ? QStringLiteral(" (free)") : QString())));
        m_items->setItem(row, 2, cell(line.teeth.join(QLatin1Char(' '))));
        m_items->setItem(row, 3, cell(QString::number(line.quantity), right));
        m_items->setItem(row, 4, cell(symbol + line.dentistFee.toDisplay(), right));
        m_items->setItem(row, 5, cell(symbol + line.patientCharges.toDisplay(), right));
    }
    m_items->resizeColumnToContents(0);
}

const chart::TreatmentItem *ManualFeeEntryWindow::chosenLine() const
{
    const QList<QTableWidgetItem *> chosen = m_items->selectedItems();
    if (chosen.isEmpty())
        return nullptr;
    const int row = chosen.first()->row();
    return row >= 0 && row < int(m_lines.size()) ? &m_lines[size_t(row)] : nullptr;
}

void ManualFeeEntryWindow::showChosen()
{
    const chart::TreatmentItem *line = chosenLine();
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
    const int row = m_items->currentRow();
    const QString code = line->code;
    ManualFeeResult result = ManualFeeResult::NoSuchItem;
    practice::guarded(m_services, Where, [&] {
        result = enterManualFee(m_services, {line->id, m_dentistFee->text(), m_patientCharge->text(),
                                             m_toFeeScale->isChecked()});
    });
    if (result == ManualFeeResult::BadEntry)
        return false;
    load();
    m_items->selectRow(row);
    if (result != ManualFeeResult::Saved)
        return false;
    m_services.prompter.inform(QStringLiteral("The fees of %1 are saved.").arg(code), Title);
    return true;
}

} // namespace kest::claims
