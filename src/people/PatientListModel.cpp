/*
 * Presents patients as a list model that fills as the view scrolls. reload() reads the first page
 * and resets the view, and fetchMore() appends each further page. readPage() builds one query from
 * the filter and from the last row read (m_pageEnd), so a page starts after that row rather than
 * at an offset. A numeric filter pages by Payroll ID; any other text pages in name order.
 * setFilter() and reload() throw away the loaded rows, and rowOf() searches only rows already
 * loaded.
 */
#include "people/PatientListModel.h"

#include "core/DateText.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "people/PatientSearch.h"

#include <QStringList>

namespace kest::people {

namespace {

// All of them in the TypeSurname index: pages never read the wide rows.
const QString ListColumns = QStringLiteral(
    "SELECT `Payroll ID`, `Surname`, `Forenames`, `Title`, `Date of Birth`, `Address1` FROM `Employee Data` WHERE ");

// Empty fields leave extra spaces inside the line, because trimmed() only strips the ends. In
// number order the Payroll ID leads, as in "42  Smith John Mr ...".
QString lineOf(const db::Row &row, PatientListModel::Order order)
{
    const QString name = QStringLiteral("%1 %2 %3   %4  %5")
                             .arg(row.text(u"Surname"), row.text(u"Forenames"), row.text(u"Title"),
                                  toDisplayDate(row.date(u"Date of Birth")), row.text(u"Address1"))
                             .trimmed();
    if (order == PatientListModel::Order::ByNumber)
        return QString::number(row.int32(u"Payroll ID")) + QStringLiteral("  ") + name;
    return name;
}

} // namespace

PatientListModel::PatientListModel(db::Database &db, Order order, QObject *parent)
    : QAbstractListModel(parent), m_db(db), m_order(order)
{
    reload();
}

void PatientListModel::setFilter(const QString &text)
{
    // simplified() collapses runs of spaces, so "smith  j" and "smith j" are the same filter and
    // cause no second read.
    const QString filter = text.simplified();
    if (filter == m_filter)
        return;
    m_filter = filter;
    reload();
}

void PatientListModel::reload()
{
    beginResetModel();
    // An empty place asks for the first page.
    Page first = readPage({});
    m_entries = std::move(first.entries);
    m_pageEnd = first.end;
    m_atEnd = first.isLast;
    endResetModel();
}

int PatientListModel::payrollIdAt(int row) const
{
    // An out-of-range row gives 0 instead of failing.
    return row >= 0 && row < rowCount() ? m_entries[size_t(row)].payrollId : 0;
}

int PatientListModel::rowOf(int payrollId) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].payrollId == payrollId)
            return int(i);
    }
    return -1;
}

QString PatientListModel::textOf(int payrollId) const
{
    // Looks the row up by its key, so this works for a patient not yet paged in, or outside the
    // current filter.
    const db::ResultSet rows = m_db.query(ListColumns + QStringLiteral("`Payroll ID` = ?"), {payrollId});
    return rows.isEmpty() ? QString() : lineOf(rows.first(), m_order);
}

int PatientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PatientListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry &entry = m_entries[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return entry.text;
    if (role == PayrollIdRole)
        return entry.payrollId;
    return {};
}

bool PatientListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void PatientListModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Page page = readPage(m_pageEnd);
    // Set before the empty check, so an empty final page still stops further fetches.
    m_atEnd = page.isLast;
    if (page.entries.empty())
        return;
    // Appends after the loaded rows; with 200 loaded and 200 read, the new rows are 200 to 399.
    beginInsertRows({}, rowCount(), rowCount() + int(page.entries.size()) - 1);
    m_entries.insert(m_entries.end(), std::make_move_iterator(page.entries.begin()),
                     std::make_move_iterator(page.entries.end()));
    // On a read error readPage returns the old end with isLast set, so nothing is appended and
    // fetching stops.
    m_pageEnd = page.end;
    endInsertRows();
}

bool PatientListModel::filterIsNumber() const
{
    bool isNumber = false;
    m_filter.toInt(&isNumber);
    // toInt accepts a leading sign, so "-5" or "+5" would parse; they are treated as name text
    // instead.
    return isNumber && !m_filter.startsWith(u'-') && !m_filter.startsWith(u'+');
}

bool PatientListModel::ordersByNumber() const
{
    // A numeric filter switches even a ByName model to number order, so its pages continue by
    // Payroll ID.
    return m_order == Order::ByNumber || filterIsNumber();
}

PatientListModel::Page PatientListModel::readPage(const std::optional<NamePlace> &end) const
{
    QStringList where{QStringLiteral("`Type` = 'Patient'")};
    db::Params params;
    if (filterIsNumber()) {
        where << QStringLiteral("`Payroll ID` >= ?");
        // For example, "123" lists patients from Payroll ID 123 upward.
        params.emplace_back(m_filter.toInt());
    } else if (!m_filter.isEmpty()) {
        // The first word narrows by the surname index; the whole text then
        // checks surname and forenames together.
        const QString firstWord = m_filter.section(u' ', 0, 0);
        where << QStringLiteral("`Surname` LIKE ? ESCAPE '!'");
        params.emplace_back(startsWithPattern(firstWord));
        // Runs only when the filter has more than one word. For "smith j", the index narrows to
        // "smith%", then "Surname Forenames" must start with "smith j". IFNULL keeps a null
        // forename from nulling the whole text.
        if (firstWord.size() < m_filter.size()) {
            where << QStringLiteral("CONCAT(IFNULL(`Surname`, ''), ' ', IFNULL(`Forenames`, '')) LIKE ? ESCAPE '!'");
            params.emplace_back(startsWithPattern(m_filter));
        }
    }
    const bool byNumber = ordersByNumber();
    // The continuation follows the page order: a number order continues past the last Payroll ID,
    // a name order past the last NamePlace.
    if (end && byNumber) {
        where << QStringLiteral("`Payroll ID` > ?");
        params.emplace_back(end->payrollId);
    } else if (end) {
        where << afterInNameOrder(*end, params);
    }
    const QString order = byNumber ? QStringLiteral(" ORDER BY `Payroll ID`") : QString::fromLatin1(ByName);
    // Added last because LIMIT's "?" is the last in the statement.
    params.emplace_back(PageSize);

    db::ResultSet rows;
    try {
        rows = m_db.query(ListColumns + where.join(QStringLiteral(" AND ")) + order + QStringLiteral(" LIMIT ?"),
                          params);
    } catch (const db::DbError &error) {
        // A list that cannot be read ends where it is; the window stays usable.
        m_db.diagnosticLog().write(QStringLiteral("patient list ends early"), error.message());
        return {{}, end, true};
    }
    // Fewer than PageSize rows means the list is finished. A page of exactly PageSize rows may
    // still be followed by an empty one.
    Page page{{}, end, rows.rowCount() < PageSize};
    page.entries.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows)
        page.entries.push_back({row.int32(u"Payroll ID"), lineOf(row, m_order)});
    if (!rows.isEmpty())
        page.end = NamePlace::of(rows.row(rows.rowCount() - 1));
    return page;
}

} // namespace kest::people
