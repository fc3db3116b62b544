#pragma once

#include <QDialog>
#include <map>

class QListWidget;
class QPushButton;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "Approval_Charting" ("Approval Charting"): the notation of a prior-approval
// claim, tooth by tooth, from the practice's charting rules.
class ApprovalChartingWindow : public QDialog {
    Q_OBJECT
public:
    ApprovalChartingWindow(practice::Services &services, int course, const QString &tooth, QWidget *parent = nullptr);

    void selectTooth(const QString &tooth);
    // Writes the chosen rules (by their places in the list) on the selected tooth.
    void applyRules(const std::vector<int> &places);
    void removeAll();

private:
    void refresh();

    practice::Services &m_services;
    int m_course;
    QString m_tooth;
    std::map<QString, QPushButton *> m_teeth;
    QListWidget *m_rules;
};

} // namespace kest::chart
