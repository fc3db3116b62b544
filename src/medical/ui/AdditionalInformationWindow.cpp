/*
 * Edits one answer in a modal dialog. The constructor fills two exclusive Yes/No buttons and two
 * plain-text boxes from the given AdditionalInformation, and information() reads them back after
 * exec() returns. Nothing is stored here: the caller writes whatever information() answers.
 */
#include "medical/ui/AdditionalInformationWindow.h"

#include "medical/MedicalHistory.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kest::medical {

AdditionalInformationWindow::AdditionalInformationWindow(const QString &wording, const AdditionalInformation &given,
                                                         QWidget *parent)
    : QDialog(parent), m_yes(new QRadioButton(QStringLiteral("&Yes"), this)),
      m_no(new QRadioButton(QStringLiteral("&No"), this)), m_details(new QPlainTextEdit(given.details, this)),
      m_customText(new QPlainTextEdit(given.customText, this))
{
    setObjectName(QStringLiteral("frmAdditionalInformation"));
    setWindowTitle(QStringLiteral("Additional Information"));
    m_yes->setObjectName(QStringLiteral("Yes"));
    m_no->setObjectName(QStringLiteral("No"));
    m_details->setObjectName(QStringLiteral("Details"));
    m_customText->setObjectName(QStringLiteral("CustomText"));
    // An answer that is neither AnswerYes nor AnswerNo leaves both buttons unchecked. Once the
    // user picks one, the group lets them switch between the two but not clear both again.
    m_yes->setChecked(given.answer == AnswerYes);
    m_no->setChecked(given.answer == AnswerNo);
    auto *answers = new QButtonGroup(this);
    answers->addButton(m_yes);
    answers->addButton(m_no);

    auto *question = new QLabel(wording, this);
    question->setObjectName(QStringLiteral("Question"));
    question->setWordWrap(true);
    // Plain text, so wording that contains '<' or '&' shows literally instead of being read as
    // rich text.
    question->setTextFormat(Qt::PlainText);
    auto *answerRow = new QHBoxLayout;
    answerRow->addWidget(m_yes);
    answerRow->addWidget(m_no);
    answerRow->addStretch();

    auto *form = new QFormLayout;
    form->addRow(question);
    form->addRow(QStringLiteral("Answer"), answerRow);
    form->addRow(QStringLiteral("&Details"), m_details);
    form->addRow(QStringLiteral("C&ustom text"), m_customText);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, 360);
}

AdditionalInformation AdditionalInformationWindow::information() const
{
    // The answer is empty only while neither button is checked. Details and custom text are
    // trimmed, so a box holding only spaces comes back empty.
    const QString answer = m_yes->isChecked() ? AnswerYes : m_no->isChecked() ? AnswerNo : QString();
    return {answer, m_details->toPlainText().trimmed(), m_customText->toPlainText().trimmed()};
}

} // namespace kest::medical
