/*
 * Sells sundry products to a patient. Sales belong either to one course or to the patient with no
 * course. The chosen patient and course decide m_sale: chooseCourse looks up the existing sale for
 * that choice, startNewSale creates one, and addLine starts one when needed before adding a line.
 * Every change ends in showSale, which reloads m_sale by id and refreshes the line list, totals
 * and package state from the database, so the widgets show stored values. The lower list shows, on
 * request, either the patient's whole purchase history or the sundries bought with the chosen
 * course.
 */
#include "accounts/ui/SundryWindow.h"

#include "accounts/AmountEntry.h"
#include "accounts/ui/AccountBoxes.h"
#include "core/DateText.h"
#include "people/ui/PatientPickList.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/FormWidgets.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::accounts {

namespace {

// Upper bound of the quantity spin box; the lower bound is 1.
constexpr int MostItems = 999;
// Each caption labels its box and also names it in readAmount's prompts.
const QString DiscountCaption = QStringLiteral("Discount");
const QString PackageCaption = QStringLiteral("Package price");

// The current sale's lines and the history use the same columns, which fillLines fills in this
// order.
QTreeWidget *lineList(const QString &name, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setHeaderLabels({QStringLiteral("Sale"), QStringLiteral("Code"), QStringLiteral("Description"),
                           QStringLiteral("Qty"), QStringLiteral("Discount"), QStringLiteral("Price"),
                           QStringLiteral("Date")});
    return list;
}

void fillLines(QTreeWidget *list, const std::vector<SundryLine> &lines)
{
    list->clear();
    for (const SundryLine &line : lines) {
        auto *item = new QTreeWidgetItem(list, {QString::number(line.sale), line.code, line.description,
                                                QString::number(line.quantity), line.discount.toDisplay(),
                                                line.price.toDisplay(), toDisplayDate(line.date)});
        // Columns 3, 4 and 5 are quantity, discount and price, and are right-aligned.
        for (int column : {3, 4, 5})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    list->header()->resizeSections(QHeaderView::ResizeToContents);
}

QLabel *totalLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(90);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

SundryWindow::SundryWindow(practice::Services &services, int patient, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services),
      m_pick(new people::PatientPickList(services.db, people::PatientListModel::Order::ByName, this)),
      m_course(new QComboBox(this)), m_saleLine(new QLabel(this)), m_product(new QComboBox(this)),
      m_quantity(new QSpinBox(this)), m_discount(amountBox(QStringLiteral("Discount"), this)),
      m_notes(notesBox(QStringLiteral("LineNotes"), this)),
      m_lines(lineList(QStringLiteral("Lines"), this)), m_package(new QCheckBox(QStringLiteral("Sold as a pac&kage"), this)),
      m_packagePrice(amountBox(QStringLiteral("PackagePrice"), this)), m_saleTotal(totalLabel(QStringLiteral("SaleTotal"), this)),
      m_charged(totalLabel(QStringLiteral("Charged"), this)), m_patientTotal(totalLabel(QStringLiteral("PatientTotal"), this)),
      m_historyCaption(new QLabel(this)), m_history(lineList(QStringLiteral("History"), this))
{
    platform::closeOnEscape(this);
    setObjectName(QStringLiteral("frmSundry"));
    setWindowTitle(SundryTitle);
    m_pick->setObjectName(QStringLiteral("Patient"));
    connect(m_pick, &people::PatientPickList::patientChosen, this, &SundryWindow::showPatient);
    m_course->setObjectName(QStringLiteral("Course"));
    // activated fires only on a user's choice, not on setCurrentIndex. For that reason showPatient
    // calls chooseCourse itself.
    connect(m_course, &QComboBox::activated, this, &SundryWindow::chooseCourse);
    m_saleLine->setObjectName(QStringLiteral("SaleLine"));
    auto *newSale = practice::namedButton(QStringLiteral("New &sale"), QStringLiteral("NewSale"), this);
    connect(newSale, &QPushButton::clicked, this, &SundryWindow::startNewSale);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("&Patient"), m_pick);
    top->addRow(QStringLiteral("&Course"), m_course);
    auto *saleRow = new QHBoxLayout;
    saleRow->addWidget(m_saleLine, 1);
    saleRow->addWidget(newSale);
    top->addRow(QStringLiteral("Sale"), saleRow);

    auto *totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Sale total"), this));
    totals->addWidget(m_saleTotal);
    totals->addWidget(new QLabel(QStringLiteral("Charged"), this));
    totals->addWidget(m_charged);
    totals->addWidget(new QLabel(QStringLiteral("All the patient's sundries"), this));
    totals->addWidget(m_patientTotal);

    auto *deleteAll = practice::namedButton(QStringLiteral("Delete All items"), QStringLiteral("DeleteAll"), this);
    connect(deleteAll, &QPushButton::clicked, this, &SundryWindow::deleteAllItems);
    auto *history = practice::namedButton(QStringLiteral("Show Sundry Purchase &History"), QStringLiteral("PurchaseHistory"), this);
    connect(history, &QPushButton::clicked, this, &SundryWindow::showPurchaseHistory);
    auto *courseSundries =
        practice::namedButton(QStringLiteral("Show Course &Treatment Sundries Purchased"), QStringLiteral("CourseSundries"), this);
    connect(courseSundries, &QPushButton::clicked, this, &SundryWindow::showCourseSundries);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(deleteAll);
    buttons->addStretch();
    buttons->addWidget(history);
    buttons->addWidget(courseSundries);
    buttons->addWidget(close);

    m_historyCaption->setObjectName(QStringLiteral("HistoryCaption"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lineEntry());
    layout->addWidget(m_lines, 2);
    layout->addWidget(packageEntry());
    layout->addLayout(totals);
    layout->addLayout(buttons);
    layout->addWidget(m_historyCaption);
    layout->addWidget(m_history, 1);
    resize(900, 660);

    // Combo entries are added in m_products order, so the combo index is also the m_products index
    // that addLine uses.
    practice::tryAction(services, SundryTitle, [&] { m_products = sundryProducts(services.db); });
    for (const Product &p : m_products)
        m_product->addItem(QStringLiteral("%1  (%2)").arg(p.name, p.unitPrice.toDisplay()));
    // Runs last, once every widget that showPatient and showSale write to exists.
    showPatient(patient);
}

QWidget *SundryWindow::lineEntry()
{
    auto *group = new QGroupBox(QStringLiteral("Sell"), this);
    m_product->setObjectName(QStringLiteral("Product"));
    m_quantity->setObjectName(QStringLiteral("Quantity"));
    m_quantity->setRange(1, MostItems);
    auto *add = practice::namedButton(QStringLiteral("&Add"), QStringLiteral("AddLine"), group);
    connect(add, &QPushButton::clicked, this, &SundryWindow::addLine);
    auto *row = new QHBoxLayout(group);
    row->addWidget(m_product, 3);
    auto *quantityLabel = new QLabel(QStringLiteral("&Qty"), group);
    quantityLabel->setBuddy(m_quantity);
    row->addWidget(quantityLabel);
    row->addWidget(m_quantity);
    auto *discountLabel = new QLabel(DiscountCaption, group);
    discountLabel->setBuddy(m_discount);
    row->addWidget(discountLabel);
    row->addWidget(m_discount);
    auto *notesLabel = new QLabel(QStringLiteral("N&otes"), group);
    notesLabel->setBuddy(m_notes);
    row->addWidget(notesLabel);
    row->addWidget(m_notes, 2);
    row->addWidget(add);
    return group;
}

QWidget *SundryWindow::packageEntry()
{
    auto *line = new QWidget(this);
    m_package->setObjectName(QStringLiteral("IsPackage"));
    auto *apply = practice::namedButton(QStringLiteral("Set pac&kage"), QStringLiteral("ApplyPackage"), line);
    connect(apply, &QPushButton::clicked, this, &SundryWindow::applyPackage);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_package);
    auto *priceLabel = new QLabel(PackageCaption, line);
    priceLabel->setBuddy(m_packagePrice);
    row->addWidget(priceLabel);
    row->addWidget(m_packagePrice);
    row->addWidget(apply);
    row->addStretch();
    return line;
}

int SundryWindow::course() const
{
    // Item data is the course number, and 0 for the "No course" entry.
    return m_course->currentData().toInt();
}

void SundryWindow::showPatient(int patient)
{
    m_patient = patient;
    m_pick->setPayrollId(patient);
    m_course->clear();
    m_courseRows.clear();
    // "No course" always sits at index 0 with data 0, meaning a sale kept against the patient
    // alone.
    m_course->addItem(QStringLiteral("No course"), 0);
    if (patient) {
        m_services.session.currentPatient = patient;
        practice::tryAction(m_services, SundryTitle, [&] { m_courseRows = prePayCourses(m_services.db, patient); });
    }
    for (const PrePayCourse &c : m_courseRows)
        m_course->addItem(QStringLiteral("Course %1 of %2").arg(c.course).arg(toDisplayDate(c.date)), c.course);
    const int current = m_course->findData(m_services.session.currentCourse);
    // The session's course is preferred when found beyond index 0. Otherwise the first real course
    // is chosen, or "No course" if there are none. With courses 12 and 15: session 15 gives index
    // 2, session 99 gives -1 and so index 1, and session 0 finds index 0 and also gives index 1.
    m_course->setCurrentIndex(current > 0 ? current : (m_courseRows.empty() ? 0 : 1));
    // The history belonged to the previous patient, so it is cleared rather than reloaded.
    m_history->clear();
    m_historyCaption->clear();
    // Called directly, because setting the index above does not emit activated.
    chooseCourse(m_course->currentIndex());
}

void SundryWindow::chooseCourse(int)
{
    // Reset first, so that no patient, or a failed lookup, leaves no sale.
    m_sale.reset();
    if (m_patient)
        practice::tryAction(m_services, SundryTitle, [&] {
            const int chosen = course();
            // A chosen course looks the sale up by course number; "No course" looks it up by
            // patient. A result whose patient or course differs is dropped. For example, with
            // patient 42 and no course, a patient lookup returning a sale on course 15 is not the
            // no-course sale.
            m_sale = findSale(m_services.db, chosen ? SaleKey::Course : SaleKey::Patient, chosen ? chosen : m_patient);
            if (m_sale && (m_sale->patient != m_patient || m_sale->course != chosen))
                m_sale.reset();
        });
    showSale();
}

void SundryWindow::startNewSale()
{
    if (m_patient == 0) {
        m_services.prompter.inform(QStringLiteral("Please choose a patient first"), SundryTitle);
        return;
    }
    practice::tryAction(m_services, SundryTitle, [&] {
        const int chosen = course();
        int dentist = 0;
        // The dentist is taken from the matching course row, and is 0 with no course or no match.
        for (const PrePayCourse &c : m_courseRows)
            if (c.course == chosen)
                dentist = c.dentist;
        m_sale = startSale(m_services.db, {m_patient, chosen, dentist, m_services.clock.today()});
    });
    showSale();
}

void SundryWindow::addLine()
{
    // index is -1 when no products loaded.
    const int index = m_product->currentIndex();
    if (m_patient == 0 || index < 0) {
        m_services.prompter.inform(m_patient == 0 ? QStringLiteral("Please choose a patient first")
                                                  : QStringLiteral("Please choose a product"),
                                   SundryTitle);
        return;
    }
    const std::optional<Money> discount =
        readAmount(m_services.prompter, m_discount->text(), DiscountCaption, SundryTitle);
    if (!discount) {
        m_discount->setFocus();
        return;
    }
    // A line with no sale yet starts one first. If that start fails, m_sale is still empty and
    // nothing is added.
    if (!m_sale)
        startNewSale();
    if (!m_sale)
        return;
    std::optional<int> added;
    practice::tryAction(m_services, SundryTitle, [&] {
        added = addSundryLine(m_services.db, m_services.prompter, *m_sale,
                              {m_products[size_t(index)], m_quantity->value(), *discount, m_notes->text().trimmed()},
                              m_services.clock.now());
    });
    // The entry boxes keep their input unless the line was added.
    if (!added)
        return;
    m_quantity->setValue(1);
    m_discount->clear();
    m_notes->clear();
    showSale();
}

void SundryWindow::deleteAllItems()
{
    // Without a sale there are no lines to delete.
    if (!m_sale)
        return;
    practice::tryAction(m_services, SundryTitle, [&] {
        deleteAllSundryLines(m_services.db, m_services.prompter, *m_sale, m_services.clock.today());
    });
    showSale();
}

void SundryWindow::applyPackage()
{
    if (!m_sale) {
        m_services.prompter.inform(QStringLiteral("Please add the items of the package first"), SundryTitle);
        return;
    }
    // The price is read and checked even when the package box is unchecked.
    const std::optional<Money> price =
        readAmount(m_services.prompter, m_packagePrice->text(), PackageCaption, SundryTitle);
    if (!price) {
        m_packagePrice->setFocus();
        return;
    }
    practice::tryAction(m_services, SundryTitle, [&] {
        // Both the package flag and the price go to setPackage, and showSale then shows what was
        // stored.
        setPackage(m_services.db, *m_sale, m_package->isChecked(), *price, m_services.clock.today());
    });
    showSale();
}

void SundryWindow::showPurchaseHistory()
{
    m_historyCaption->setText(QStringLiteral("Sundries purchased by the patient"));
    std::vector<SundryLine> lines;
    // With no patient, the history is emptied.
    if (m_patient)
        practice::tryAction(m_services, SundryTitle, [&] { lines = patientLines(m_services.db, m_patient); });
    showHistory(lines);
}

void SundryWindow::showCourseSundries()
{
    m_historyCaption->setText(QStringLiteral("Sundries purchased with course %1").arg(course()));
    std::vector<SundryLine> lines;
    // With "No course" chosen, course() is 0 and the list is emptied.
    if (course())
        practice::tryAction(m_services, SundryTitle, [&] { lines = courseLines(m_services.db, course()); });
    showHistory(lines);
}

void SundryWindow::showHistory(const std::vector<SundryLine> &lines)
{
    fillLines(m_history, lines);
}

void SundryWindow::showSale()
{
    std::vector<SundryLine> lines;
    Money linesTotal;
    Money patientTotal;
    practice::tryAction(m_services, SundryTitle, [&] {
        if (m_sale) {
            // The sale is reloaded by id so that its charge, package flag and package total
            // reflect what the database now holds after any change.
            m_sale = findSale(m_services.db, SaleKey::Sale, m_sale->id);
            lines = saleLines(m_services.db, m_sale->id);
            linesTotal = saleTotal(m_services.db, m_sale->id);
        }
        // The patient total is read even when there is no sale.
        if (m_patient)
            patientTotal = patientSundryTotal(m_services.db, m_patient);
    });
    fillLines(m_lines, lines);
    m_saleLine->setText(m_sale ? QStringLiteral("Sale %1 of %2").arg(m_sale->id).arg(toDisplayDate(m_sale->date))
                               : QStringLiteral("No sale yet: the first item added starts one"));
    // Both sale totals stay blank with no sale. Sale total comes from saleTotal over the lines,
    // and Charged comes from the sale record's charge().
    m_saleTotal->setText(m_sale ? linesTotal.toDisplay() : QString());
    m_charged->setText(m_sale ? m_sale->charge().toDisplay() : QString());
    m_package->setChecked(m_sale && m_sale->package);
    // The package price is shown as plain text so it can be edited, and is blank unless the sale
    // is a package.
    m_packagePrice->setText(m_sale && m_sale->package ? m_sale->packageTotal.toPlain() : QString());
    m_patientTotal->setText(patientTotal.toDisplay());
}

} // namespace kest::accounts
