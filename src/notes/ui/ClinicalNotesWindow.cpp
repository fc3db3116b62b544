/*
 * The notes window for one patient and, optionally, one course. Templates on the left feed the
 * current session, the right-hand pane holds either the course's treatment summary or a
 * read-through of all notes, and the grid lists the saved entries. Save goes through writeSession,
 * which builds the entry with sessionEntry and inserts it; fillNotes then rebuilds the grid from
 * the database. Appending and voiding act on the grid's selected row in the same way, and each
 * database step runs inside guard. Unsaved text is checked when the window closes and when it is
 * reactivated with another patient current; in that case the patient's treatment windows are
 * closed before the notes are saved.
 */
#include "notes/ui/ClinicalNotesWindow.h"

#include "chart/ui/MouthWindow.h"
#include "claims/ui/ClaimFormWindow.h"
#include "core/DateText.h"
#include "notes/ClinicalNotes.h"
#include "notes/NoteTemplates.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>

namespace kest::notes {

namespace {

// Setting the buddy lets the caption's & mnemonic move focus to that widget.
QLabel *labelFor(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

ClinicalNotesWindow::ClinicalNotesWindow(practice::Services &services, int patient, int course, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_patient(patient), m_course(course),
      m_alert(new QLabel(this)), m_practitioner(new QComboBox(this)), m_templates(new QListWidget(this)),
      m_session(new QPlainTextEdit(this)), m_notesText(new QPlainTextEdit(this)), m_allNotes(new QPlainTextEdit(this)),
      m_right(new QStackedWidget(this)), m_grid(new QTableWidget(0, 2, this)),
      m_viewAll(practice::namedButton(QStringLiteral("View all patient notes so far."), QStringLiteral("ViewAll"), this)),
      m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frmClinicalTreatmentNotesNHS"));
    platform::closeOnEscape(this);
    m_alert->setObjectName(QStringLiteral("Alert"));
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    m_status->setObjectName(QStringLiteral("Status"));

    auto *startButton = practice::namedButton(QStringLiteral("Start &session (F5)"), QStringLiteral("StartSession"), this);
    auto *append = practice::namedButton(QStringLiteral("&Add to selected entry"), QStringLiteral("Append"), this);
    auto *saveButton = practice::namedButton(QStringLiteral("Sa&ve"), QStringLiteral("Save"), this);
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    // The print callback answers nullopt when building the printout failed inside guard, because
    // document is assigned only on success.
    auto *print = new practice::PrintButton(
        services.prompter,
        [this]() -> std::optional<practice::PrintDocument> {
            std::optional<practice::PrintDocument> document;
            guard(QStringLiteral("print clinical notes"),
                  [&] { document = clinicalNotesPrintOut(m_services, m_patient); });
            return document;
        },
        this);
    m_viewAll->setCheckable(true);
    for (QPushButton *button : {startButton, append, saveButton, close, m_viewAll})
        button->setAutoDefault(false);
    connect(startButton, &QPushButton::clicked, this, &ClinicalNotesWindow::startSession);
    connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, &ClinicalNotesWindow::startSession);
    connect(append, &QPushButton::clicked, this, &ClinicalNotesWindow::appendToSelectedEntry);
    connect(saveButton, &QPushButton::clicked, this, &ClinicalNotesWindow::save);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_viewAll, &QPushButton::clicked, this, &ClinicalNotesWindow::showAllNotes);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(m_viewAll);
    buttons->addWidget(append);
    buttons->addWidget(m_status, 1);
    buttons->addWidget(print);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *top = new QWidget(splitter);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(buildLists());
    topRow->addWidget(buildTexts(), 1);
    splitter->addWidget(top);
    splitter->addWidget(buildGrid());
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_alert);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1100, 700);

    // The combo is filled before fillTemplates, which reads its current data. The index signal is
    // connected only afterwards, so filling the combo and choosing the user's row do not reload
    // the list again.
    guard(QStringLiteral("clinical notes"), [this] {
        setWindowTitle(captionFor(m_services.db, m_patient));
        m_alert->setText(alertText(m_services.db, m_patient));
        m_alert->setVisible(!m_alert->text().trimmed().isEmpty());
        // Data 0 makes noteTemplates list every practitioner's templates.
        m_practitioner->addItem(QStringLiteral("(every practitioner)"), 0);
        for (const Practitioner &p : practitioners(m_services.db))
            m_practitioner->addItem(p.shown, p.payrollId);
        const int user = m_practitioner->findData(m_services.session.userPayrollId);
        // findData gives -1 when the logged-in user is not listed, and std::max then picks the
        // every-practitioner row.
        m_practitioner->setCurrentIndex(std::max(0, user));
        fillTemplates();
        fillNotes();
        if (m_course)
            m_notesText->setPlainText(treatmentSummary(m_services, m_course));
        // The flag is cleared after the treatment summary is loaded, so the prefilled text alone
        // does not count as unsaved notes.
        m_notesText->document()->setModified(false);
    });
    connect(m_practitioner, &QComboBox::currentIndexChanged, this, [this] { fillTemplates(); });
}

QWidget *ClinicalNotesWindow::buildLists()
{
    auto *box = new QWidget(this);
    m_practitioner->setObjectName(QStringLiteral("Practitioner"));
    m_templates->setObjectName(QStringLiteral("Templates"));
    // A single click or an activation inserts the template's text; the template id is kept in the
    // item's UserRole.
    connect(m_templates, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { insertTemplate(item->data(Qt::UserRole).toInt()); });
    connect(m_templates, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { insertTemplate(item->data(Qt::UserRole).toInt()); });
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(labelFor(QStringLiteral("&Practitioner"), m_practitioner, box));
    layout->addWidget(m_practitioner);
    layout->addWidget(labelFor(QStringLiteral("&Templates"), m_templates, box));
    layout->addWidget(m_templates, 1);
    box->setMaximumWidth(260);
    return box;
}

QWidget *ClinicalNotesWindow::buildTexts()
{
    auto *box = new QWidget(this);
    m_session->setObjectName(QStringLiteral("CurrentSession"));
    m_notesText->setObjectName(QStringLiteral("NotesText"));
    m_allNotes->setObjectName(QStringLiteral("AllNotes"));
    m_allNotes->setReadOnly(true);
    // Page 0, the editable notes, stays current until showAllNotes switches to the read-only pane
    // of all notes.
    m_right->addWidget(m_notesText);
    m_right->addWidget(m_allNotes);
    auto *left = new QVBoxLayout;
    left->addWidget(labelFor(QStringLiteral("C&urrent session"), m_session, box));
    left->addWidget(m_session, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(labelFor(QStringLiteral("&Notes"), m_notesText, box));
    right->addWidget(m_right, 1);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return box;
}

QWidget *ClinicalNotesWindow::buildGrid()
{
    m_grid->setObjectName(QStringLiteral("NotesGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Notes")});
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The window filters the grid's key presses so that Delete can void the selected entry.
    m_grid->installEventFilter(this);
    return m_grid;
}

bool ClinicalNotesWindow::guard(const QString &where, const std::function<void()> &work)
{
    return practice::tryAction(m_services, where, work);
}

bool ClinicalNotesWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Delete is consumed and never reaches the grid; other events go to the base filter.
    if (watched == m_grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        voidSelectedEntry();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ClinicalNotesWindow::fillTemplates()
{
    guard(QStringLiteral("clinical notes"), [this] {
        m_templates->clear();
        for (const NoteTemplate &note : noteTemplates(m_services.db, m_practitioner->currentData().toInt())) {
            auto *item = new QListWidgetItem(note.title, m_templates);
            item->setData(Qt::UserRole, note.id);
        }
    });
}

void ClinicalNotesWindow::fillNotes()
{
    guard(QStringLiteral("clinical notes"), [this] {
        m_grid->setRowCount(0);
        const std::vector<NoteEntry> entries = patientNotes(m_services.db, m_patient);
        for (const NoteEntry &entry : entries) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            auto *date = new QTableWidgetItem(toDisplayDate(entry.date));
            // The entry id sits on the date cell, where selectedEntry looks for it.
            date->setData(Qt::UserRole, entry.id);
            m_grid->setItem(row, 0, date);
            m_grid->setItem(row, 1, new QTableWidgetItem(QString(entry.text).replace(LineBreak, QStringLiteral("\n"))));
        }
        // The all-notes pane is refilled only while its button is checked. showAllNotes calls this
        // after checking the button, so the pane is current when it is switched to.
        if (m_viewAll->isChecked())
            m_allNotes->setPlainText(allNotesText(entries).replace(LineBreak, QStringLiteral("\n")));
    });
}

bool ClinicalNotesWindow::hasUnsavedNotes() const
{
    // The session counts when it holds anything but whitespace; the right-hand text counts once it
    // has been edited since the last load or save.
    return !m_session->toPlainText().trimmed().isEmpty() || m_notesText->document()->isModified();
}

QString ClinicalNotesWindow::practitionerName() const
{
    const int chosen = m_practitioner->currentData().toInt();
    // Falls back to the logged-in user's payroll id, then to the login name: with the
    // every-practitioner row chosen and a user id of 0, the login name signs the entry.
    const int who = chosen ? chosen : m_services.session.userPayrollId;
    const QString name = who ? people::personName(m_services.db, who) : QString();
    return name.isEmpty() ? m_services.session.loginName : name;
}

int ClinicalNotesWindow::selectedEntry() const
{
    // With no current row, currentRow is -1, item gives null and the answer is 0, which the
    // callers treat as no selection.
    const QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ClinicalNotesWindow::choosePractitioner(int payrollId)
{
    // An id that is not in the list falls back to the every-practitioner row.
    m_practitioner->setCurrentIndex(std::max(0, m_practitioner->findData(payrollId)));
}

void ClinicalNotesWindow::insertTemplate(int templateId)
{
    guard(QStringLiteral("clinical notes"), [&] {
        // Templates always go to the end of the session, wherever the cursor is; an id with no row
        // adds only a newline.
        m_session->moveCursor(QTextCursor::End);
        m_session->insertPlainText(templateText(m_services.db, templateId) + QLatin1Char('\n'));
    });
}

void ClinicalNotesWindow::startSession()
{
    // The marker goes into the right-hand text at its cursor, not into the session box, and marks
    // that text as modified.
    m_notesText->insertPlainText(SessionMarker + QLatin1Char('\n'));
}

bool ClinicalNotesWindow::writeSession()
{
    bool written = false;
    guard(QStringLiteral("save clinical notes"), [&] {
        const std::optional<QString> entry =
            sessionEntry(m_services, m_session->toPlainText(), m_notesText->toPlainText(), practitionerName());
        // Nothing is written when both the session and the right-hand text are blank; sessionEntry
        // has already told the user.
        if (!entry)
            return;
        // The session is cleared only after the insert returns, so the typed text survives a
        // failed write.
        addNotesEntry(m_services, m_patient, *entry);
        m_session->clear();
        m_notesText->document()->setModified(false);
        m_status->setText(QStringLiteral("Notes saved at %1").arg(m_services.clock.now().toString(QStringLiteral("HH:mm"))));
        written = true;
    });
    // The grid is rebuilt even after a failure, so it shows what the database holds.
    fillNotes();
    return written;
}

void ClinicalNotesWindow::save()
{
    // The window closes only when a write happened and the practice setting asks for it. The
    // cleared session and the reset modified flag then let closeEvent pass without asking.
    if (writeSession() && saveClosesWindow(m_services.db))
        close();
}

void ClinicalNotesWindow::appendToSelectedEntry()
{
    const int entry = selectedEntry();
    const QString text = m_session->toPlainText().trimmed();
    // Both a selected entry and non-blank session text are needed; otherwise nothing happens and
    // no message is shown.
    if (entry == 0 || text.isEmpty())
        return;
    guard(QStringLiteral("clinical notes"), [&] {
        // LF from the editor becomes CRLF to match the stored entries; appendPatientNotes adds the
        // date line.
        appendPatientNotes(m_services, entry, QString(text).replace(QLatin1Char('\n'), LineBreak));
        m_session->clear();
        m_status->setText(QStringLiteral("Notes added at %1").arg(m_services.clock.now().toString(QStringLiteral("HH:mm"))));
    });
    fillNotes();
}

void ClinicalNotesWindow::voidSelectedEntry()
{
    const int entry = selectedEntry();
    if (entry == 0)
        return;
    guard(QStringLiteral("void clinical notes"), [&] { voidNotesEntry(m_services, entry); });
    // The grid is rebuilt whether or not the entry was voided, so a voided row leaves the grid.
    fillNotes();
}

void ClinicalNotesWindow::showAllNotes(bool all)
{
    // Switching on asks first; answering No unchecks the button and keeps the editable notes
    // shown.
    if (all && !m_services.prompter.askYesNo(
                   QStringLiteral("Have you Saved your current notes. If not click No then please do so."))) {
        m_viewAll->setChecked(false);
        return;
    }
    m_viewAll->setChecked(all);
    m_right->setCurrentWidget(all ? m_allNotes : m_notesText);
    fillNotes();
}

void ClinicalNotesWindow::checkActivePatient()
{
    const int current = m_services.session.currentPatient;
    // Example: notes are open for patient 5 with text typed. When patient 9 becomes current, the
    // user is asked once; coming back while 9 is still current asks nothing, and a switch to 11
    // asks again.
    if (current == m_patient || current == m_askedAbout || !hasUnsavedNotes())
        return;
    m_askedAbout = current; // asked once for each patient that becomes the current one
    // Answering No leaves the text unsaved and the treatment windows open.
    if (!m_services.prompter.askYesNo(
            QStringLiteral("You must save the Notes for this patient first. Do you wish to Save the Notes")))
        return;
    m_services.prompter.inform(QStringLiteral("Will now close patient treatment form to avoid data corruption"), {},
                               platform::PromptIcon::Information);
    closeTreatmentWindows();
    writeSession();
}

void ClinicalNotesWindow::closeTreatmentWindows()
{
    const int patient = m_patient;
    // Each window found is closed and then searched for again; a refused close ends the loop,
    // because the same window would be found every time.
    while (auto *form = platform::openWindowOf<claims::ClaimFormWindow>(
               [patient](const claims::ClaimFormWindow &w) { return w.form().patientNo() == patient; }))
        if (!form->close())
            break;
    while (auto *chart = platform::openWindowOf<chart::MouthWindow>(
               [patient](const chart::MouthWindow &w) { return w.state().course.patient == patient; }))
        if (!chart->close())
            break;
}

void ClinicalNotesWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        checkActivePatient();
}

void ClinicalNotesWindow::closeEvent(QCloseEvent *event)
{
    // Closing with unsaved text asks first; answering No ignores the event and keeps the window
    // open.
    if (hasUnsavedNotes()
        && !m_services.prompter.askYesNo(QStringLiteral("You have not saved notes typed. Continue without saving? "))) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kest::notes
