#pragma once

#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;

namespace kest::practice { struct Services; }

namespace kest::people {

class FoundPeopleModel;

// "frmSearch" (Find Patient/Contact): finds people by a part of the surname or
// the street, or by number; clicking a result opens that person in the
// patient communication window, or, for a window that asked for a patient,
// hands the person over and closes.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    using Chooser = std::function<void(int payrollId)>;
    explicit SearchWindow(practice::Services &services, QWidget *parent = nullptr, Chooser choose = {});

    void search();
    // Chooses a result by its row, as a click does.
    void openResult(int row);

private:
    practice::Services &m_services;
    Chooser m_choose;
    QButtonGroup *m_options;
    QLineEdit *m_text;
    QLabel *m_count;
    QTableView *m_results;
    FoundPeopleModel *m_found;
};

} // namespace kest::people
