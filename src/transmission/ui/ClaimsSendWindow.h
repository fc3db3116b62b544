#pragma once

#include "practice/PrintDocument.h"
#include "transmission/ClaimsSend.h"

#include <QDialog>
#include <optional>

class QLabel;
class QSpinBox;
class QTreeWidget;

namespace kest::practice {
struct Services;
class ModuleRegistry;
}

namespace kest::transmission {

class AssessmentBuilder;

// "Claims_Send": one dentist's claims waiting and selected for the next
// transmission, form claims and assessments, and the build of the file.
class ClaimsSendWindow : public QDialog {
    Q_OBJECT
public:
    ClaimsSendWindow(practice::Services &services, const practice::ModuleRegistry &modules,
                     AssessmentBuilder &assessments, int dentist, QWidget *parent = nullptr);

    // The questions of opening, then the lists; the sent claims window when asked for.
    void start();
    void loadLists();
    void build();
    void buildAssessments();

private:
    QTreeWidget *claimList(const QString &name);
    QTreeWidget *listOf(SendList list) const;
    std::vector<qint64> ticked(SendList list) const;
    void move(SendList from);
    void selectOlder();
    void deleteTicked();
    std::optional<practice::PrintDocument> buildListToPrint();

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    AssessmentBuilder &m_assessments;
    int m_dentist;
    std::vector<QTreeWidget *> m_lists; // in the order of SendList
    QLabel *m_sendTotal;
    QLabel *m_buildTotal;
    QSpinBox *m_days;
};

} // namespace kest::transmission
