#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace kest::claims {

class ClaimForm;

// "frmObservations": the free-text observations and enclosures of the claim form.
class ObservationsWindow : public QDialog {
    Q_OBJECT
public:
    ObservationsWindow(ClaimForm &form, QWidget *parent = nullptr);
    void accept() override;

private:
    ClaimForm &m_form;
    QPlainTextEdit *m_observations;
    QPlainTextEdit *m_enclosures;
};

} // namespace kest::claims
