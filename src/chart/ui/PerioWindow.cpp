/*
 * Edits one tooth's periodontal record in a dialog. It shows six pocket-depth boxes in a buccal
 * row and a lingual row, a bleeding toggle beside each box, and free-text notes. The constructor
 * loads the stored record, or starts a new one keyed to the course's chart and patient. Marker
 * clicks change m_tooth at once, while depths and notes stay in their widgets until done copies
 * them back. done refuses to close while any depth is unreadable, then saves unless the record is
 * new and still blank.
 */
#include "chart/ui/PerioWindow.h"

#include "core/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kest::chart {

namespace {

// Sites 0 to 2 form the buccal row and 3 to 5 the lingual row; sitesFit uses the same split to
// name a site in its warning.
QString siteRow(int site)
{
    return site < 3 ? QStringLiteral("Buccal") : QStringLiteral("Lingual");
}

} // namespace

PerioWindow::PerioWindow(practice::Services &services, const ChartCourse &course, const QString &tooth, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmPerio"));
    setWindowTitle(QStringLiteral("Current Perio Tooth"));
    // When nothing is loaded, m_tooth.tooth is left empty and the block below fills in the keys,
    // so a later save has its tooth, chart and patient.
    practice::tryAction(services, QStringLiteral("perio"),
                        [&] { m_tooth = loadPerioTooth(services.db, course, tooth); });
    if (m_tooth.tooth.isEmpty()) {
        m_tooth.tooth = tooth;
        m_tooth.chart = course.id;
        m_tooth.patient = course.patient;
    }
    auto *layout = new QVBoxLayout(this);
    // An invalid created timestamp is what marks the record as never stored, shown as "(new)".
    layout->addWidget(new QLabel(QStringLiteral("Tooth %1   %2").arg(tooth, m_tooth.created.isValid()
                                                                              ? toDisplayDate(m_tooth.created.date())
                                                                              : QStringLiteral("(new)")),
                                 this));
    auto *grid = new QGridLayout;
    // Each box's object name, Sector1 to Sector6, is passed as the column name to the tblPerio
    // limits, so renaming a box changes which column bounds it.
    const practice::ColumnLimits perio(services.db, QStringLiteral("tblPerio"));
    // Site s goes to grid row s/3 and column 1 + s%3, and column 0 holds the row caption. For
    // example, site 4 lands in row 1, column 2.
    for (int site = 0; site < 6; ++site) {
        if (site % 3 == 0)
            grid->addWidget(new QLabel(siteRow(site), this), site / 3, 0);
        auto *value = new QLineEdit(m_tooth.sites[size_t(site)], this);
        value->setObjectName(QStringLiteral("Sector%1").arg(site + 1));
        perio.limit(value, value->objectName());
        value->setToolTip(QStringLiteral("Pocket depth in millimetres, 0 to %1").arg(DeepestProbeReading));
        value->setFixedWidth(44);
        value->setAlignment(Qt::AlignCenter);
        auto *marker = new QToolButton(this);
        marker->setObjectName(QStringLiteral("SColor%1").arg(site + 1));
        marker->setToolTip(QStringLiteral("Bleeding on probing"));
        marker->setCheckable(true);
        marker->setChecked(m_tooth.markers[size_t(site)] != 0);
        // The handler recomputes the stored marker and then lets showMarker set the checked state
        // from it, so the record, not the button's own toggle, decides what is shown.
        connect(marker, &QToolButton::clicked, this, [this, site] {
            m_tooth.markers[size_t(site)] = toggledMarker(m_tooth.markers[size_t(site)]);
            showMarker(site);
        });
        // Both arrays must be filled before showMarker runs, because it dereferences the box and
        // the button for this site.
        m_sites[size_t(site)] = value;
        m_markers[size_t(site)] = marker;
        showMarker(site);
        auto *cell = new QHBoxLayout;
        cell->addWidget(value);
        cell->addWidget(marker);
        grid->addLayout(cell, site / 3, 1 + site % 3);
    }
    layout->addLayout(grid);
    auto *notesLabel = new QLabel(QStringLiteral("&Notes"), this);
    layout->addWidget(notesLabel);
    m_notes = new QPlainTextEdit(m_tooth.notes, this);
    m_notes->setObjectName(QStringLiteral("Notes"));
    notesLabel->setBuddy(m_notes);
    layout->addWidget(m_notes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Re-derives the whole look of one site from m_tooth.markers: the checked state, the "B" or "-"
// text, and a red tint on the depth box.
void PerioWindow::showMarker(int site)
{
    const bool marked = m_tooth.markers[size_t(site)] != 0;
    m_markers[size_t(site)]->setChecked(marked);
    m_markers[size_t(site)]->setText(marked ? QStringLiteral("B") : QStringLiteral("-"));
    m_sites[size_t(site)]->setStyleSheet(marked ? QStringLiteral("background: #ffcdd2; color: #b71c1c;") : QString());
}

// Checks the sites in order and stops at the first box that isProbeReading rejects. That box gets
// focus with its text selected so it can be retyped at once. For example, a bad value at index 4
// is reported as "Lingual, site 2".
bool PerioWindow::sitesFit()
{
    for (int site = 0; site < 6; ++site) {
        QLineEdit *box = m_sites[size_t(site)];
        if (isProbeReading(box->text()))
            continue;
        m_services.prompter.inform(QStringLiteral("%1, site %2: \"%3\" is not a pocket depth. Enter a whole number of "
                                                  "millimetres from 0 to %4.")
                                       .arg(siteRow(site))
                                       .arg(site % 3 + 1)
                                       .arg(box->text())
                                       .arg(DeepestProbeReading),
                                   windowTitle(), platform::PromptIcon::Warning);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

// Every way of closing reaches this override, including the Close button, which goes through
// reject. Returning without calling QDialog::done keeps the dialog open.
void PerioWindow::done(int result)
{
    if (!sitesFit())
        return; // the record stays open until every site holds a depth
    // Depths are stored trimmed, so a box holding only spaces counts as empty in the blank test
    // below.
    for (int site = 0; site < 6; ++site)
        m_tooth.sites[size_t(site)] = m_sites[size_t(site)]->text().trimmed();
    m_tooth.notes = m_notes->toPlainText();
    const bool nothingTyped = std::all_of(m_tooth.sites.begin(), m_tooth.sites.end(), [](const QString &s) { return s.isEmpty(); })
        && std::all_of(m_tooth.markers.begin(), m_tooth.markers.end(), [](int m) { return m == 0; })
        && m_tooth.notes.trimmed().isEmpty();
    // An untouched new record is not an examination.
    if (m_tooth.id == 0 && nothingTyped) {
        QDialog::done(result);
        return;
    }
    // A record with a nonzero id is saved even when everything has been cleared. QDialog::done
    // follows without looking at any result from tryAction.
    practice::tryAction(m_services, QStringLiteral("perio"),
                        [&] { savePerioTooth(m_services.db, m_tooth, m_services.clock.now()); });
    QDialog::done(result);
}

} // namespace kest::chart
