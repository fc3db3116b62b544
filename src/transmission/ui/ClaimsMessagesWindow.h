#pragma once

#include "transmission/Messages.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::transmission {

// "Claims_Messages": the lines the payment authority sent for the dentist's
// contract (or for everyone), filtered by kind, schedule or claim, read one by
// one, archived, printed, and a claim sent back to reconciliation.
class ClaimsMessagesWindow : public QDialog {
    Q_OBJECT
public:
    ClaimsMessagesWindow(practice::Services &services, int dentist, QWidget *parent = nullptr);

    void loadLines();
    void showAll();
    void nextMessage();
    void removeMessage();
    void deleteMessage();
    void returnClaimToReconcile();

private:
    MessageFilter filter() const;
    void filterBy(QWidget *chosen);
    void displayMessage(const std::optional<MessageLine> &line);
    std::optional<MessageLine> current() const;
    void select(int id);
    std::optional<practice::PrintDocument> messagesToPrint();

    practice::Services &m_services;
    QString m_contract;
    std::vector<MessageLine> m_lines;
    QComboBox *m_type;
    QComboBox *m_schedule;
    QLineEdit *m_claim;
    QTreeWidget *m_list;
    QLabel *m_heading;
    QLabel *m_patient;
    QPlainTextEdit *m_message;
};

} // namespace kest::transmission
