#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;

namespace kest::practice { struct Services; }

namespace kest::people {

class FoundPeopleModel;

// "frmSearch" (Find Patient/Contact): finds people by a part of the surname or
// the street, or by number; clicking a result opens that person in the
// patient communication window.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit SearchWindow(practice::Services &services, QWidget *parent = nullptr);

    void search();

private:
    void openResult(int row);

    practice::Services &m_services;
    QButtonGroup *m_options;
    QLineEdit *m_text;
    QLabel *m_count;
    QTableView *m_results;
    FoundPeopleModel *m_found;
};

} // namespace kest::people
