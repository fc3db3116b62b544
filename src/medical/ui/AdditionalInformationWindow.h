#pragma once

#include <QDialog>

class QPlainTextEdit;
class QRadioButton;

namespace kest::medical {

// What is given with one answer: the answer itself, its details and a custom text.
struct AdditionalInformation {
    QString answer;       // '1', '2' or empty
    QString details;
    QString customText;
};

// "frmAdditionalInformation": the details of one question's answer, under the
// question's wording. OK keeps what was typed; Cancel and Esc leave it.
class AdditionalInformationWindow : public QDialog {
    Q_OBJECT
public:
    AdditionalInformationWindow(const QString &wording, const AdditionalInformation &given, QWidget *parent = nullptr);
    AdditionalInformation information() const;

private:
    QRadioButton *m_yes;
    QRadioButton *m_no;
    QPlainTextEdit *m_details;
    QPlainTextEdit *m_customText;
};

} // namespace kest::medical
