#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace kest::practice { struct Services; class DateBox; }

namespace kest::shell {

// "Audit Trail": who changed claims, postings, notes and medical histories,
// from which workstation and when, narrowed by dates, area, user, patient and
// wording. For practice management.
class AuditTrailWindow : public QDialog {
    Q_OBJECT
public:
    explicit AuditTrailWindow(practice::Services &services, QWidget *parent = nullptr);

    void showEntries();

private:
    practice::Services &m_services;
    practice::DateBox *m_from;
    practice::DateBox *m_to;
    QComboBox *m_area;
    QComboBox *m_user;
    QLineEdit *m_patient;
    QLineEdit *m_text;
    QTreeWidget *m_entries;
    QLabel *m_count;
};

} // namespace kest::shell
