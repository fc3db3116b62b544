/*
 * A free-standing window that finds people by surname, street or account. Results fill a grid
 * backed by FoundPeopleModel, which pulls pages from a PeopleFound cursor as the grid scrolls.
 * search replaces the model's cursor and shows the total count. Clicking a row, or pressing Enter
 * in the grid, either passes its payroll id to the Chooser callback and closes the window, or,
 * when no chooser was given, opens a ContactsWindow for that person.
 */
#include "people/ui/SearchWindow.h"

#include "core/DateText.h"
#include "people/PatientSearch.h"
#include "people/People.h"
#include "people/ui/ContactsWindow.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace kest::people {

// The people a search found, as the results grid shows them: a page at a
// time as the grid scrolls down.
class FoundPeopleModel : public QAbstractTableModel {
public:
    FoundPeopleModel(practice::Services &services, QObject *parent) : QAbstractTableModel(parent), m_services(services) {}

    void setSearch(std::unique_ptr<PeopleFound> search)
    {
        // The first page is read before beginResetModel, so if nextPage throws, the model keeps
        // its old results.
        std::vector<PersonFound> firstPage = search->nextPage();
        beginResetModel();
        m_search = std::move(search);
        m_people = std::move(firstPage);
        endResetModel();
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        // Only the root has rows to fetch, and only while a cursor exists that has not reached its
        // end.
        return !parent.isValid() && m_search && !m_search->atEnd();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        if (!canFetchMore(parent))
            return;
        // The view calls fetchMore while it scrolls, so database failures are reported through
        // tryAction instead of escaping into Qt.
        practice::tryAction(m_services, QStringLiteral("find patient"), [this] {
            std::vector<PersonFound> page = m_search->nextPage();
            // An empty page inserts no rows, and whether more are fetched then depends on atEnd.
            if (page.empty())
                return;
            // Example: with 50 rows and a page of 25, rows 50 to 74 are inserted.
            beginInsertRows({}, rowCount(), rowCount() + int(page.size()) - 1);
            m_people.insert(m_people.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
            endInsertRows();
        });
    }
    // The row is not range-checked; callers pass rows taken from the grid.
    int payrollIdAt(int row) const { return m_people[size_t(row)].payrollId; }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_people.size()); }
    // Six columns, which must match both the switch in data and the headings table.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const PersonFound &p = m_people[size_t(index.row())];
        switch (index.column()) {
        case 0: return p.payrollId;
        case 1: return p.title;
        case 2: return p.forenames;
        case 3: return p.surname;
        case 4: return toDisplayDate(p.dateOfBirth);
        // The default case serves column 5, the address.
        default: return p.address;
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const headings[] = {"Number", "Title", "Forenames", "Surname", "Date of Birth", "Address"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(headings[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    practice::Services &m_services;
    std::unique_ptr<PeopleFound> m_search;
    std::vector<PersonFound> m_people;
};

// Qt::Window makes this a top-level window even though it has a parent.
SearchWindow::SearchWindow(practice::Services &services, QWidget *parent, Chooser choose)
    : QWidget(parent, Qt::Window), m_services(services), m_choose(std::move(choose)), m_options(new QButtonGroup(this)),
      m_text(new QLineEdit(this)), m_count(new QLabel(this)), m_results(new QTableView(this)),
      m_found(new FoundPeopleModel(services, this))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Find Patient/Contact"));

    auto *options = new QGroupBox(QStringLiteral("Search by"), this);
    auto *optionsLayout = new QHBoxLayout(options);
    const std::pair<SearchBy, QString> choices[] = {{SearchBy::Surname, QStringLiteral("&Surname")},
                                                    {SearchBy::Street, QStringLiteral("S&treet")},
                                                    {SearchBy::Account, QStringLiteral("&Account")}};
    for (const auto &[by, caption] : choices) {
        auto *option = new QRadioButton(caption, options);
        // The object name is the caption without '&', for example "Street".
        option->setObjectName(QString(caption).remove(u'&'));
        // Each button's id is its SearchBy value, which search turns back into a SearchBy through
        // checkedId.
        m_options->addButton(option, int(by));
        optionsLayout->addWidget(option);
    }
    // Surname starts checked, so a search always has a mode.
    m_options->button(int(SearchBy::Surname))->setChecked(true);
    optionsLayout->addStretch(1);

    m_text->setObjectName(QStringLiteral("SearchText"));
    m_text->setClearButtonEnabled(true);
    practice::ColumnLimits(services.db, PeopleTable).limit(m_text, QStringLiteral("Surname"));
    auto *find = practice::namedButton(QStringLiteral("&Find"), QStringLiteral("Find"), this);
    find->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_text, 1);
    searchRow->addWidget(find);

    m_results->setObjectName(QStringLiteral("Results"));
    m_results->setModel(m_found);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->verticalHeader()->hide();
    m_results->verticalHeader()->setDefaultSectionSize(m_results->fontMetrics().height() + 8);
    m_results->horizontalHeader()->setStretchLastSection(true);
    m_results->setAlternatingRowColors(true);
    m_results->setWordWrap(false);
    // Only the first five columns get widths; the address column stretches to fill the rest.
    const int widths[] = {70, 55, 130, 140, 95};
    for (int column = 0; column < 5; ++column)
        m_results->setColumnWidth(column, widths[column]);

    auto *hint = new QLabel(QStringLiteral("Click on the item to see more details..."), this);
    m_count->setObjectName(QStringLiteral("FoundCount"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(hint);
    bottom->addStretch(1);
    bottom->addWidget(m_count);
    bottom->addSpacing(12);
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addLayout(searchRow);
    layout->addWidget(m_results, 1);
    layout->addLayout(bottom);
    resize(820, 520);

    connect(find, &QPushButton::clicked, this, &SearchWindow::search);
    connect(m_text, &QLineEdit::returnPressed, this, &SearchWindow::search);
    connect(m_results, &QTableView::clicked, this, [this](const QModelIndex &index) { openResult(index.row()); });
    auto *openByKey = new QAction(m_results);
    openByKey->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // With WidgetShortcut, Enter opens the current row only while the grid has focus.
    openByKey->setShortcutContext(Qt::WidgetShortcut);
    m_results->addAction(openByKey);
    connect(openByKey, &QAction::triggered, this, [this] {
        if (m_results->currentIndex().isValid())
            openResult(m_results->currentIndex().row());
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window as well.
    platform::closeOnEscape(this);
    m_text->setFocus();
}

void SearchWindow::search()
{
    practice::tryAction(m_services, QStringLiteral("find patient"), [this] {
        std::unique_ptr<PeopleFound> found = findPeople(m_services, SearchBy(m_options->checkedId()), m_text->text());
        // When findPeople returns nothing, the previous results stay and focus goes back to the
        // search box.
        if (!found) {
            m_text->setFocus();
            return;
        }
        // The count is read before the cursor is moved into the model.
        const int count = found->count();
        m_found->setSearch(std::move(found));
        m_count->setText(QStringLiteral("%1 found").arg(count));
        m_results->scrollToTop();
    });
}

void SearchWindow::openResult(int row)
{
    if (m_choose) {
        // The id is read before the window closes, and the chooser is called after close.
        const int chosen = m_found->payrollIdAt(row);
        close();
        m_choose(chosen);
        return;
    }
    // The contacts window gets the search window's parent, not the search window, and deletes
    // itself when it is closed.
    auto *contacts = new ContactsWindow(m_services, m_found->payrollIdAt(row), parentWidget());
    contacts->setAttribute(Qt::WA_DeleteOnClose);
    contacts->show();
}

} // namespace kest::people
