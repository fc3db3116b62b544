#pragma once

#include "estimates/ItemStates.h"

#include <QDialog>
#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kest::practice {
struct PrintDocument;
struct Services;
}

namespace kest::estimates {

// "frmCourseEstimateNew": the course's items in four lists (planned NHS,
// planned private, completed, billed) with their totals. A double click moves
// a planned item to completed, and marks a completed item for billing or takes
// the mark back. Bill charges the marked (and chosen) completed items to the
// patient's account; Print prints the estimate of the planned items; Payment
// Request starts the practice's payment-request program.
class CourseEstimateNewWindow : public QDialog {
    Q_OBJECT
public:
    CourseEstimateNewWindow(practice::Services &services, int course, QWidget *parent = nullptr);

    void showItems();
    void bill();
    // What Print prints; nullopt when there is nothing to print or the practice's own document opened.
    std::optional<practice::PrintDocument> estimateToPrint();

private:
    QTreeWidget *itemList(const QString &name);
    QWidget *listBox(const QString &caption, QTreeWidget *list, QLabel *&totals, const QString &hint = {});
    void fill(QTreeWidget *list, QLabel *totals, const std::vector<EstimateItem> &items, const Totals &sums);
    void itemDoubleClicked(QTreeWidgetItem *item, bool planned);
    void startPaymentRequest();

    practice::Services &m_services;
    int m_course;
    QTreeWidget *m_plannedNhs;
    QTreeWidget *m_plannedPrivate;
    QTreeWidget *m_completed;
    QTreeWidget *m_billed;
    QLabel *m_plannedNhsTotals = nullptr;
    QLabel *m_plannedPrivateTotals = nullptr;
    QLabel *m_completedTotals = nullptr;
    QLabel *m_billedTotals = nullptr;
    QLabel *m_status;
};

} // namespace kest::estimates
