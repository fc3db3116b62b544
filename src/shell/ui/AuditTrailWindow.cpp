/*
 * A dialog of filter fields above a list of audit entries. The constructor fills the area choice
 * from auditAreas() and the user choice from the database, sets From to 30 days before today and
 * shows entries at once. showEntries builds an AuditFilter from the fields, reads at most
 * ShownEntries rows through readAuditTrail and fills the tree and the count label. Database reads
 * run inside practice::tryAction, so a failure leaves the dialog open.
 */
#include "shell/ui/AuditTrailWindow.h"

#include "core/DateText.h"
#include "platform/Clock.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "shell/AuditTrail.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::shell {

namespace {

// The name each practice::tryAction call here is given for its reports.
const QString Where = QStringLiteral("audit trail");
// Enough for any question a practice asks of it; narrow the filter for more.
constexpr int ShownEntries = 2000;

} // namespace

AuditTrailWindow::AuditTrailWindow(practice::Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_from(new practice::DateBox(services, YearDigits::Four, this)),
      m_to(new practice::DateBox(services, YearDigits::Four, this)), m_area(new QComboBox(this)),
      m_user(new QComboBox(this)), m_patient(new QLineEdit(this)), m_text(new QLineEdit(this)),
      m_entries(new QTreeWidget(this)), m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("frmAuditTrail"));
    setWindowTitle(QStringLiteral("Audit Trail"));
    m_from->setObjectName(QStringLiteral("From"));
    m_to->setObjectName(QStringLiteral("To"));
    // Only From gets a default; To keeps whatever its DateBox starts with.
    m_from->setDate(services.clock.today().addDays(-30));
    m_area->setObjectName(QStringLiteral("Area"));
    // The "(all)" entries carry a null QString as their data, while each named entry carries its
    // own name.
    m_area->addItem(QStringLiteral("(all)"), QString());
    for (const QString &area : auditAreas())
        m_area->addItem(area, area);
    m_user->setObjectName(QStringLiteral("User"));
    m_user->addItem(QStringLiteral("(all)"), QString());
    // A failed read of the users leaves only "(all)" in the choice, and the window still opens.
    practice::tryAction(services, Where, [&] {
        for (const QString &user : auditUsers(services.db))
            m_user->addItem(user, user);
    });
    m_patient->setObjectName(QStringLiteral("Patient"));
    // Nine digits at most (0 to 999999999) stays inside int range, so toInt() in showEntries
    // cannot overflow.
    m_patient->setValidator(new QIntValidator(0, 999999999, m_patient));
    m_patient->setMaxLength(9);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setMaxLength(100);
    m_entries->setObjectName(QStringLiteral("Entries"));
    m_entries->setHeaderLabels({QStringLiteral("When"), QStringLiteral("User"), QStringLiteral("Workstation"),
                                QStringLiteral("Area"), QStringLiteral("Record"), QStringLiteral("Patient"),
                                QStringLiteral("Change")});
    m_entries->setRootIsDecorated(false);
    m_entries->setAlternatingRowColors(true);
    m_count->setObjectName(QStringLiteral("Count"));

    auto *filters = new QFormLayout;
    const auto labelled = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        filters->addRow(label, field);
    };
    labelled(QStringLiteral("&From"), m_from);
    labelled(QStringLiteral("&To"), m_to);
    labelled(QStringLiteral("&Area"), m_area);
    labelled(QStringLiteral("&User"), m_user);
    labelled(QStringLiteral("&Patient No"), m_patient);
    labelled(QStringLiteral("&Wording"), m_text);
    auto *show = practice::namedButton(QStringLiteral("&Show"), QStringLiteral("Show"), this);
    show->setDefault(true);
    connect(show, &QPushButton::clicked, this, &AuditTrailWindow::showEntries);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_entries, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
    showEntries();
}

void AuditTrailWindow::showEntries()
{
    // If either date box's commit() answers false, nothing is read and the list keeps its old
    // rows.
    if (!m_from->commit() || !m_to->commit())
        return;
    // An empty patient box converts to 0. The wording is trimmed, so spaces alone count as empty.
    const AuditFilter filter{m_from->date(), m_to->date(), m_area->currentData().toString(),
                             m_user->currentData().toString(), m_patient->text().toInt(), m_text->text().trimmed()};
    // The list is cleared before the read, so a failed read leaves it empty, while the count label
    // keeps its old text.
    m_entries->clear();
    practice::tryAction(m_services, Where, [&] {
        const std::vector<AuditEntry> entries = readAuditTrail(m_services.db, filter, ShownEntries);
        for (const AuditEntry &entry : entries) {
            // Giving m_entries as the parent adds the item to the tree. A patient of 0 is shown
            // blank.
            new QTreeWidgetItem(m_entries, {entry.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), entry.user,
                                            entry.workstation, entry.area, QString::number(entry.record),
                                            entry.patient ? QString::number(entry.patient) : QString(), entry.change});
        }
        // The read asks for ShownEntries rows, so fewer means every match is shown. For example,
        // 150 rows gives "150 changes", while 2000 rows may hide more and gives the narrowing
        // hint.
        m_count->setText(entries.size() < size_t(ShownEntries)
                             ? QStringLiteral("%1 changes").arg(entries.size())
                             : QStringLiteral("The latest %1 changes: narrow the choice to see earlier ones").arg(ShownEntries));
    });
    // The columns are fitted to their contents after every show, including an empty one.
    m_entries->header()->resizeSections(QHeaderView::ResizeToContents);
}

} // namespace kest::shell
