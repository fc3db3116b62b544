/*
 * Shows one patient's medical history questionnaires one record at a time. The window holds a grid
 * of the fixed questions with Yes/No buttons, a table of further questions, navigation, voiding,
 * printing and a Tools menu. m_record holds the record on screen and m_wording holds the question
 * texts of its template; showRecord loads both from the database and showShown paints them. Each
 * edit goes through guard to the database and is then shown by reload, which reads the record
 * again. Single answers are the exception: they update m_record in place. Editing is enabled only
 * while a record is shown and not voided.
 */
#include "medical/ui/MedicalHistoryWindow.h"

#include "core/DateText.h"
#include "medical/MedicalPrint.h"
#include "medical/MedicalWording.h"
#include "medical/ui/AdditionalInformationWindow.h"
#include "medical/ui/DoctorInfoWindow.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kest::medical {

namespace {

// Ids of the Yes and No buttons in each question's group. No button has id 0, and showShown relies
// on that for unanswered questions.
constexpr int YesId = 1;
constexpr int NoId = 2;

QString answerText(const QString &answer)
{
    // Any stored answer other than AnswerYes or AnswerNo shows as an empty cell.
    return answer == AnswerYes ? QStringLiteral("Yes") : answer == AnswerNo ? QStringLiteral("No") : QString();
}

} // namespace

MedicalHistoryWindow::MedicalHistoryWindow(practice::Services &services, int patient, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_patient(patient), m_heading(new QLabel(this)),
      m_count(new QLabel(this)), m_taken(new QLabel(this)), m_voidBanner(new QLabel(this)),
      m_lastPrinted(new QLabel(this))
{
    setObjectName(QStringLiteral("frmMedicalHistory"));
    setWindowTitle(MedicalHistoryTitle);
    platform::closeOnEscape(this);
    m_heading->setObjectName(QStringLiteral("Heading"));
    m_heading->setTextFormat(Qt::PlainText);
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_heading->setFont(big);
    m_count->setObjectName(QStringLiteral("RecordCount"));
    m_taken->setObjectName(QStringLiteral("DateTaken"));
    m_voidBanner->setObjectName(QStringLiteral("VoidBanner"));
    m_voidBanner->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold"));
    m_lastPrinted->setObjectName(QStringLiteral("LastPrinted"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_heading, 1);
    top->addWidget(m_voidBanner);
    top->addWidget(m_taken);
    top->addWidget(m_count);

    auto *previous = practice::namedButton(QStringLiteral("&Previous"), QStringLiteral("Previous"), this);
    auto *next = practice::namedButton(QStringLiteral("Ne&xt"), QStringLiteral("Next"), this);
    auto *addNewButton = practice::namedButton(QStringLiteral("&New questionnaire"), QStringLiteral("New"), this);
    m_noToAll = practice::namedButton(QStringLiteral("No to &all"), QStringLiteral("NoToAll"), this);
    m_void = practice::namedButton(QStringLiteral("&Void..."), QStringLiteral("Void"), this);
    auto *doctor = practice::namedButton(QStringLiteral("&GP..."), QStringLiteral("Doctor"), this);
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    m_print = new practice::PrintButton(
        services.prompter,
        [this]() -> std::optional<practice::PrintDocument> {
            // Left empty when there is no record or when building the printout fails.
            std::optional<practice::PrintDocument> document;
            if (m_record)
                guard(QStringLiteral("print medical history"),
                      [&] { document = medicalHistoryPrintOut(m_services, m_record->id); });
            // Refreshed even without a printout, because building one records the print date on
            // the patient.
            showLastPrinted();
            return document;
        },
        this);
    m_void->setAutoDefault(false);
    for (QPushButton *button : {previous, next, addNewButton, m_noToAll, m_void, doctor, close})
        button->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this, &MedicalHistoryWindow::showPrevious);
    connect(next, &QPushButton::clicked, this, &MedicalHistoryWindow::showNext);
    connect(addNewButton, &QPushButton::clicked, this, &MedicalHistoryWindow::addNew);
    connect(m_noToAll, &QPushButton::clicked, this, &MedicalHistoryWindow::noToAll);
    connect(m_void, &QPushButton::clicked, this, &MedicalHistoryWindow::voidShown);
    connect(doctor, &QPushButton::clicked, this, &MedicalHistoryWindow::openPractitioner);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{previous, next, addNewButton, m_noToAll, m_void, doctor})
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(m_lastPrinted);
    buttons->addWidget(m_print);
    buttons->addWidget(buildTools());
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The questions take three parts of the height for every one part given to the further
    // questions.
    layout->addWidget(buildQuestions(), 3);
    layout->addWidget(buildExtras(), 1);
    layout->addLayout(buttons);
    resize(1100, 720);

    // Opens on the last id that recordIds answers. A patient without records still sees the newest
    // template's wording, with everything disabled.
    guard(QStringLiteral("medical history"), [this] {
        m_heading->setText(headingFor(m_services.db, m_patient));
        const std::vector<int> ids = recordIds(m_services.db, m_patient);
        if (!ids.empty())
            showRecord(ids.back());
        else
            showShown();
        showLastPrinted();
    });
}

QWidget *MedicalHistoryWindow::buildQuestions()
{
    m_questions = new QWidget;
    auto *grid = new QGridLayout(m_questions);
    // Column 1 holds the wording and takes all the spare width.
    grid->setColumnStretch(1, 1);
    for (int q = 0; q < QuestionCount; ++q) {
        auto *number = new QLabel(QStringLiteral("%1.").arg(q + 1), m_questions);
        auto *label = new QLabel(m_questions);
        label->setObjectName(QStringLiteral("Question%1").arg(q + 1));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Right-clicking the wording offers the same details dialog as the '...' button, plus a
        // change of wording.
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QLabel::customContextMenuRequested, this, [this, q, label](const QPoint &at) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("Additional information..."), this, [this, q] { openDetails(q); });
            menu.addAction(QStringLiteral("Change wording..."), this, [this, q] { changeWording(q); });
            menu.exec(label->mapToGlobal(at));
        });
        auto *yes = new QRadioButton(QStringLiteral("Yes"), m_questions);
        auto *no = new QRadioButton(QStringLiteral("No"), m_questions);
        yes->setObjectName(QStringLiteral("Yes%1").arg(q + 1));
        no->setObjectName(QStringLiteral("No%1").arg(q + 1));
        auto *group = new QButtonGroup(m_questions);
        group->addButton(yes, YesId);
        group->addButton(no, NoId);
        // idClicked fires only on user clicks, so when showShown checks buttons no answers are
        // written back.
        connect(group, &QButtonGroup::idClicked, this,
                [this, q](int id) { answer(q, id == YesId ? AnswerYes : AnswerNo); });
        auto *more = new QToolButton(m_questions);
        more->setObjectName(QStringLiteral("Details%1").arg(q + 1));
        more->setText(QStringLiteral("..."));
        more->setToolTip(QStringLiteral("Additional information"));
        connect(more, &QToolButton::clicked, this, [this, q] { openDetails(q); });
        // Indexed by question number from 0, matching m_wording and the record's answers.
        m_questionLabels.at(size_t(q)) = label;
        m_answerGroups.at(size_t(q)) = group;
        grid->addWidget(number, q, 0);
        grid->addWidget(label, q, 1);
        grid->addWidget(yes, q, 2);
        grid->addWidget(no, q, 3);
        grid->addWidget(more, q, 4);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Questions"));
    // Lets the grid widen with the window while the area scrolls vertically.
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_questions);
    return scroll;
}

QWidget *MedicalHistoryWindow::buildExtras()
{
    auto *box = new QWidget(this);
    // Rows mirror m_record->extras in order. Column 0 carries the extra's id for deleteQuestion,
    // and openQuestionDetails indexes extras by row.
    m_extras = new QTableWidget(0, 4, box);
    m_extras->setObjectName(QStringLiteral("ExtraQuestions"));
    m_extras->setHorizontalHeaderLabels({QStringLiteral("Further question"), QStringLiteral("Answer"),
                                         QStringLiteral("Details"), QStringLiteral("Msg")});
    m_extras->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_extras->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_extras->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_extras->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; a double-click or Answer... opens the details dialog
    // instead.
    m_extras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_extras->verticalHeader()->hide();
    connect(m_extras, &QTableWidget::cellDoubleClicked, this, &MedicalHistoryWindow::openQuestionDetails);

    m_addQuestion = practice::namedButton(QStringLiteral("Add &question..."), QStringLiteral("AddQuestion"), box);
    m_deleteQuestion = practice::namedButton(QStringLiteral("&Delete question"), QStringLiteral("DeleteQuestion"), box);
    auto *details = practice::namedButton(QStringLiteral("Ans&wer..."), QStringLiteral("QuestionDetails"), box);
    for (QPushButton *button : {m_addQuestion, m_deleteQuestion, details})
        button->setAutoDefault(false);
    connect(m_addQuestion, &QPushButton::clicked, this, &MedicalHistoryWindow::addQuestion);
    connect(m_deleteQuestion, &QPushButton::clicked, this, &MedicalHistoryWindow::deleteQuestion);
    connect(details, &QPushButton::clicked, this, &MedicalHistoryWindow::openQuestionDetails);
    auto *side = new QVBoxLayout;
    side->addWidget(m_addQuestion);
    side->addWidget(details);
    side->addWidget(m_deleteQuestion);
    side->addStretch();
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_extras, 1);
    layout->addLayout(side);
    return box;
}

QWidget *MedicalHistoryWindow::buildTools()
{
    auto *tools = new QToolButton(this);
    tools->setObjectName(QStringLiteral("Tools"));
    tools->setText(QStringLiteral("&Tools"));
    tools->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(tools);
    menu->addAction(QStringLiteral("New template from current description..."), this,
                    &MedicalHistoryWindow::newWordingTemplate);
    menu->addAction(QStringLiteral("Global update of further questions..."), this, &MedicalHistoryWindow::globalUpdate);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Use the practice's printed texts"), this, [this] {
        guard(QStringLiteral("printed texts"), [this] { usePrintedTexts(m_services.db, PrintedTextCopy::PracticeOwn); });
    });
    menu->addAction(QStringLiteral("Use the supplied printed texts"), this, [this] {
        guard(QStringLiteral("printed texts"), [this] { usePrintedTexts(m_services.db, PrintedTextCopy::Supplied); });
    });
    menu->addAction(QStringLiteral("Edit printed texts..."), this, [this] {
        guard(QStringLiteral("printed texts"), [this] {
            // Asks for each printed text in turn. Cancelling one leaves that text unchanged and
            // moves on to the next.
            for (const PrintedText &text : printedTexts(m_services.db))
                if (const std::optional<QString> typed =
                        m_services.prompter.askText(text.place, QStringLiteral("Printed text"), text.text))
                    setPrintedText(m_services.db, text.id, *typed);
        });
    });
    menu->addAction(QStringLiteral("Save printed texts as the practice's own"), this, [this] {
        guard(QStringLiteral("printed texts"), [this] { savePrintedTextsAsPracticeOwn(m_services); });
    });
    tools->setMenu(menu);
    return tools;
}

bool MedicalHistoryWindow::guard(const QString &where, const std::function<void()> &work)
{
    // Answers tryAction's result, which answer() uses to tell a stored answer from a failed one.
    return practice::tryAction(m_services, where, work);
}

void MedicalHistoryWindow::showRecord(int recordId)
{
    guard(QStringLiteral("show medical history"), [&] {
        // An id that loads nothing leaves m_record empty and the wording of template 0, which is
        // the column names.
        m_record = loadRecord(m_services.db, recordId);
        // The wording always follows the record's own template, so changes made by changeWording
        // are dropped on any move or reload.
        m_wording = loadWording(m_services.db, m_record ? m_record->templateId : 0);
        showShown();
    });
}

void MedicalHistoryWindow::reload()
{
    if (m_record)
        showRecord(m_record->id);
}

void MedicalHistoryWindow::showShown()
{
    // A voided record is still shown, but it cannot be edited.
    const bool editable = m_record && !m_record->voided;
    // This falls back to the newest template only when no wording has been loaded yet.
    if (m_wording.isEmpty())
        m_wording = loadWording(m_services.db, newestTemplate(m_services.db));
    for (int q = 0; q < QuestionCount; ++q) {
        m_questionLabels.at(size_t(q))->setText(m_wording.value(q));
        QButtonGroup *group = m_answerGroups.at(size_t(q));
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted while every button is cleared.
        group->setExclusive(false);
        for (QAbstractButton *button : group->buttons())
            button->setChecked(false);
        group->setExclusive(true);
        if (m_record) {
            const QString &given = m_record->answers.at(size_t(q));
            // A blank or unknown answer looks up id 0, finds no button and leaves the question
            // unanswered.
            if (QAbstractButton *button = group->button(given == AnswerYes ? YesId : given == AnswerNo ? NoId : 0))
                button->setChecked(true);
        }
    }
    // Disabling the whole grid also blocks every question's context menu and '...' button.
    m_questions->setEnabled(editable);
    m_noToAll->setEnabled(editable);
    m_void->setEnabled(editable);
    m_addQuestion->setEnabled(editable);
    m_deleteQuestion->setEnabled(editable);
    // A voided record can still be printed.
    m_print->setEnabled(m_record.has_value());

    m_extras->setRowCount(0);
    if (m_record)
        for (const ExtraAnswer &extra : m_record->extras) {
            const int row = m_extras->rowCount();
            m_extras->insertRow(row);
            auto *description = new QTableWidgetItem(extra.description);
            description->setData(Qt::UserRole, extra.id);
            m_extras->setItem(row, 0, description);
            m_extras->setItem(row, 1, new QTableWidgetItem(answerText(extra.result)));
            m_extras->setItem(row, 2, new QTableWidgetItem(extra.details));
            // The Msg column shows 'C Txt' only when a custom text is present.
            m_extras->setItem(row, 3,
                              new QTableWidgetItem(extra.customText.isEmpty() ? QString() : QStringLiteral("C Txt")));
        }

    // Read again on every paint, so records added since the window opened are counted.
    const std::vector<int> ids = recordIds(m_services.db, m_patient);
    const auto at = m_record ? std::find(ids.begin(), ids.end(), m_record->id) : ids.end();
    // Gives the record's position among recordIds. For ids {4, 7, 9} and record 7 this reads
    // 'Record 2 of 3'; a record not in the list reads 'No records'.
    m_count->setText(at == ids.end() ? QStringLiteral("No records")
                                     : QStringLiteral("Record %1 of %2").arg(int(at - ids.begin()) + 1).arg(ids.size()));
    m_taken->setText(m_record ? QStringLiteral("Date Taken: ") + toDisplayDate(m_record->taken) : QString());
    m_voidBanner->setText(m_record && m_record->voided ? QStringLiteral("VOID") : QString());
}

void MedicalHistoryWindow::showLastPrinted()
{
    guard(QStringLiteral("medical history"), [this] {
        const QDate printed = lastPrinted(m_services.db, m_patient);
        m_lastPrinted->setText(printed.isValid() ? QStringLiteral("Last printed: ") + toDisplayDate(printed) : QString());
    });
}

void MedicalHistoryWindow::showPrevious()
{
    if (!m_record)
        return;
    guard(QStringLiteral("medical history"), [this] {
        // When stepRecord answers nothing, the shown record stays.
        if (const std::optional<int> id = stepRecord(m_services, m_patient, m_record->id, Step::Previous))
            showRecord(*id);
    });
}

void MedicalHistoryWindow::showNext()
{
    if (!m_record)
        return;
    guard(QStringLiteral("medical history"), [this] {
        if (const std::optional<int> id = stepRecord(m_services, m_patient, m_record->id, Step::Next))
            showRecord(*id);
    });
}

void MedicalHistoryWindow::addNew()
{
    // The shown record must pass isOk2Exit before another one is started, just as when closing.
    if (m_record && !isOk2Exit(m_services, *m_record))
        return;
    // The id returned by addNewMedicalHistory is shown at once, with its template's wording.
    guard(QStringLiteral("new medical history"), [this] { showRecord(addNewMedicalHistory(m_services, m_patient)); });
}

void MedicalHistoryWindow::noToAll()
{
    if (!m_record || m_record->voided)
        return;
    guard(QStringLiteral("medical history"), [this] { answerNoToAll(m_services.db, m_record->id); });
    // Reloaded even if the update failed, so the screen matches what was stored.
    reload();
}

void MedicalHistoryWindow::answer(int question, const QString &given)
{
    if (!m_record || m_record->voided)
        return;
    // The cached answer changes only once it is stored. The clicked button already shows it, so no
    // reload is needed.
    if (guard(QStringLiteral("medical history"), [&] { setAnswer(m_services.db, m_record->id, question, given); }))
        m_record->answers.at(size_t(question)) = given;
}

void MedicalHistoryWindow::openDetails(int question)
{
    if (!m_record || m_record->voided)
        return;
    const size_t q = size_t(question);
    AdditionalInformationWindow window(m_wording.value(question),
                                       {m_record->answers.at(q), m_record->details.at(q), m_record->customTexts.at(q)},
                                       this);
    // Cancel leaves everything as stored.
    if (window.exec() != QDialog::Accepted)
        return;
    const AdditionalInformation given = window.information();
    guard(QStringLiteral("medical history"), [&] {
        // Details and custom text are always written. An answer left blank in the dialog keeps the
        // stored one instead of clearing it.
        setAnswerDetails(m_services.db, m_record->id, question, given.details, given.customText);
        if (!given.answer.isEmpty())
            setAnswer(m_services.db, m_record->id, question, given.answer);
    });
    reload();
}

void MedicalHistoryWindow::addQuestion()
{
    if (!m_record || m_record->voided)
        return;
    guard(QStringLiteral("medical history"), [this] { addRecordQuestion(m_services, m_record->id); });
    reload();
}

void MedicalHistoryWindow::deleteQuestion()
{
    // currentRow is -1 when nothing is selected, and then no item is found.
    const QTableWidgetItem *item = m_extras->item(m_extras->currentRow(), 0);
    if (!item || !m_record || m_record->voided)
        return;
    // The id is read before reload clears the table, because clearing deletes the item this points
    // to.
    guard(QStringLiteral("medical history"),
          [&] { deleteExtraQuestion(m_services, item->data(Qt::UserRole).toInt()); });
    reload();
}

void MedicalHistoryWindow::openQuestionDetails()
{
    const int row = m_extras->currentRow();
    // The row is checked against m_record->extras, since the table rows mirror that list.
    if (!m_record || m_record->voided || row < 0 || row >= int(m_record->extras.size()))
        return;
    // A copy, so m_record stays as loaded until reload replaces it.
    ExtraAnswer extra = m_record->extras.at(size_t(row));
    AdditionalInformationWindow window(extra.description, {extra.result, extra.details, extra.customText}, this);
    if (window.exec() != QDialog::Accepted)
        return;
    const AdditionalInformation given = window.information();
    // The dialog's answer replaces the stored one as it is, blank included.
    extra.result = given.answer;
    extra.details = given.details;
    extra.customText = given.customText;
    guard(QStringLiteral("medical history"), [&] { setExtraAnswer(m_services.db, extra); });
    reload();
}

void MedicalHistoryWindow::voidShown()
{
    if (!m_record || m_record->voided)
        return;
    guard(QStringLiteral("void medical history"), [this] { voidRecord(m_services, m_record->id); });
    // After voiding, the record reloads with the VOID banner and all editing disabled.
    reload();
}

void MedicalHistoryWindow::openPractitioner()
{
    // Modal. Links are stored by the dialog itself, so nothing is reloaded here.
    DoctorInfoWindow window(m_services, m_patient, this);
    window.exec();
}

void MedicalHistoryWindow::changeWording(int question)
{
    const std::optional<QString> typed =
        m_services.prompter.askText(QStringLiteral("Question %1").arg(question + 1),
                                    QStringLiteral("Change wording"), m_wording.value(question));
    // Cancelling, or typing only spaces, keeps the wording as it was.
    if (!typed || typed->trimmed().isEmpty())
        return;
    // The limit of ExtraQuestionLength characters applies after trimming.
    if (typed->trimmed().size() > ExtraQuestionLength) {
        m_services.prompter.inform(QStringLiteral("Question %1: please keep the wording to %2 characters.")
                                       .arg(question + 1)
                                       .arg(ExtraQuestionLength),
                                   QStringLiteral("Change wording"));
        return;
    }
    // Only the screen changes here. The wording is kept if newWordingTemplate then stores
    // m_wording as a new template, and lost if another record is shown first.
    m_wording[question] = typed->trimmed();
    m_questionLabels.at(size_t(question))->setText(m_wording.at(question));
}

void MedicalHistoryWindow::newWordingTemplate()
{
    guard(QStringLiteral("new wording template"), [this] {
        // The message appears only when a template was created. A wrong or cancelled password has
        // already been handled by createWordingTemplate.
        if (createWordingTemplate(m_services, m_wording))
            m_services.prompter.inform(QStringLiteral("The new wording is saved; questionnaires taken from now on use it."),
                                       MedicalHistoryTitle);
    });
}

void MedicalHistoryWindow::globalUpdate()
{
    // An empty cancel text means the dialog has no cancel button. The range starts at 0 to 1 and
    // is replaced by the real total at the first report.
    QProgressDialog progress(QStringLiteral("Adding further questions to every medical history..."), QString(), 0, 1,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the update takes longer than half a second.
    progress.setMinimumDuration(500);
    guard(QStringLiteral("medical history global update"), [&] {
        // Each report sets the maximum before the value, so a count above the initial maximum of 1
        // is not rejected.
        globalExtraQuestionUpdate(m_services, [&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // Keeps the dialog painting while the update runs on this thread.
            QApplication::processEvents();
        });
    });
    reload();
}

void MedicalHistoryWindow::closeEvent(QCloseEvent *event)
{
    // isOk2Exit can refuse the close, and the window then stays open on the same record.
    if (m_record && !isOk2Exit(m_services, *m_record)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace kest::medical
