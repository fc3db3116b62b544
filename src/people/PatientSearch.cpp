#include "people/PatientSearch.h"

#include "db/Database.h"
#include "people/NameOrder.h"
#include "people/PostalAddress.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <QStringList>
#include <optional>

namespace kest::people {

namespace {

const QString FoundColumns =
    QStringLiteral("SELECT `Payroll ID`, `Title`, `Forenames`, `Surname`, `Date of Birth`, `Address1` ");

PersonFound personOf(const db::Row &row)
{
    return {row.int32(u"Payroll ID"), row.text(u"Title"),          row.text(u"Forenames"),
            row.text(u"Surname"),     row.date(u"Date of Birth"), row.text(u"Address1")};
}

std::vector<PersonFound> peopleOf(const db::ResultSet &rows)
{
    std::vector<PersonFound> people;
    people.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows)
        people.push_back(personOf(row));
    return people;
}

QString placeholders(size_t count)
{
    QStringList marks;
    marks.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// The surnames that match are found in `tblSurnames` (one row per surname,
// with its count), then their people are read a batch of surnames at a time
// through the `Surname` index, in name order.
class SurnameSearch final : public PeopleFound {
public:
    SurnameSearch(db::Database &db, const QString &text) : m_db(db)
    {
        const QString key = searchKey(text);
        const db::ResultSet rows = m_db.query(
            QStringLiteral("SELECT `Surname`, `People` FROM `tblSurnames` WHERE `People` > 0 AND %1 LIKE ? "
                           "ESCAPE '!' ORDER BY `Surname`")
                .arg(key.isEmpty() ? QStringLiteral("`Surname`") : QStringLiteral("`Search Key`")),
            {containsPattern(key.isEmpty() ? text : key)});
        m_surnames.reserve(size_t(rows.rowCount()));
        for (const db::Row row : rows) {
            m_surnames.push_back({row.text(u"Surname"), row.int32(u"People")});
            m_count += m_surnames.back().people;
        }
    }

    bool atEnd() const override { return m_next >= m_surnames.size(); }

    std::vector<PersonFound> nextPage() override
    {
        if (atEnd())
            return {};
        const size_t batchEnd = endOfBatch();
        db::Params params;
        for (size_t i = m_next; i < batchEnd; ++i)
            params.emplace_back(m_surnames[i].surname);
        QString sql = FoundColumns + QStringLiteral("FROM `Employee Data` WHERE `Surname` IN (")
                      + placeholders(batchEnd - m_next) + QStringLiteral(")");
        if (m_end)
            sql += QStringLiteral(" AND ") + afterInNameOrder(*m_end, params);
        params.emplace_back(PageSize);
        const db::ResultSet rows = m_db.query(sql + QString::fromLatin1(ByName) + QStringLiteral(" LIMIT ?"), params);
        if (rows.rowCount() < PageSize) {
            m_next = batchEnd;
            m_readOfBatchStart = 0;
        } else {
            m_readOfBatchStart += rows.rowCount();
        }
        if (!rows.isEmpty())
            m_end = NamePlace::of(rows.row(rows.rowCount() - 1));
        return peopleOf(rows);
    }

private:
    struct Surname {
        QString surname;
        int people = 0;
    };

    // Enough surnames from m_next on to fill a page by their counts. A page
    // that comes back short has read them all; a full one may have left some
    // of their people, so the next page starts from the same surnames.
    size_t endOfBatch() const
    {
        size_t end = m_next;
        qint64 rows = -m_readOfBatchStart;
        while (end < m_surnames.size() && (end == m_next || rows < PageSize) && end - m_next < size_t(PageSize))
            rows += m_surnames[end++].people;
        return end;
    }

    db::Database &m_db;
    std::vector<Surname> m_surnames;
    size_t m_next = 0;            // the first surname whose people may not all have been read
    qint64 m_readOfBatchStart = 0; // people read since m_next last moved
    std::optional<NamePlace> m_end;
};

// A scan of the narrow `Search Address` index (every address in lower case,
// its lines apart, as bytes: a comparison of bytes is the cheapest there
// is), in its order; counted by a second scan only when the first page is
// full, as a short one holds everything found.
class StreetSearch final : public PeopleFound {
public:
    StreetSearch(db::Database &db, const QString &text) : m_db(db), m_pattern(containsPattern(text))
    {
        m_waiting = readPage();
        m_count = m_atEnd ? int(m_waiting->size())
                          : int(m_db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `Employee Data` WHERE ")
                                                       + Contains,
                                                   {m_pattern}));
    }

    bool atEnd() const override { return !m_waiting && m_atEnd; }

    std::vector<PersonFound> nextPage() override
    {
        if (m_waiting) {
            std::vector<PersonFound> page = std::move(*m_waiting);
            m_waiting.reset();
            return page;
        }
        return m_atEnd ? std::vector<PersonFound>{} : readPage();
    }

private:
    static inline const QString Contains = QStringLiteral("`Search Address` LIKE LOWER(?) ESCAPE '!'");

    std::vector<PersonFound> readPage()
    {
        db::Params params{m_pattern};
        // Both bounds keep the scan a range of the index, so that the text is
        // tested in the index before any row is read.
        QString after = QStringLiteral(" AND `Search Address` >= ''");
        if (m_end) {
            after = QStringLiteral(" AND (`Search Address` > ? OR (`Search Address` = ? AND `Employee ID` > ?))");
            params.insert(params.end(), {m_end->address, m_end->address, m_end->employeeId});
        }
        params.emplace_back(PageSize);
        const db::ResultSet rows = m_db.query(
            FoundColumns + QStringLiteral(", ") + QString::fromLatin1(PostalAddressColumns)
                + QStringLiteral(", `Search Address`, `Employee ID` FROM `Employee Data` WHERE ") + Contains + after
                + QStringLiteral(" ORDER BY `Search Address`, `Employee ID` LIMIT ?"),
            params);
        m_atEnd = rows.rowCount() < PageSize;
        std::vector<PersonFound> people;
        people.reserve(size_t(rows.rowCount()));
        for (const db::Row row : rows) {
            people.push_back(personOf(row));
            people.back().address = PostalAddress::of(row).lines().join(QStringLiteral(", "));
        }
        if (!rows.isEmpty()) {
            const db::Row last = rows.row(rows.rowCount() - 1);
            m_end = Place{last.text(u"Search Address"), last.int32(u"Employee ID")};
        }
        return people;
    }

    struct Place {
        QString address;
        int employeeId = 0;
    };

    db::Database &m_db;
    QString m_pattern;
    std::optional<std::vector<PersonFound>> m_waiting; // the first page, read to learn the count
    bool m_atEnd = false;
    std::optional<Place> m_end;
};

class AccountSearch final : public PeopleFound {
public:
    AccountSearch(db::Database &db, const QString &text)
    {
        bool isNumber = false;
        const int payrollId = text.toInt(&isNumber);
        if (isNumber)
            m_found = peopleOf(db.query(FoundColumns + QStringLiteral("FROM `Employee Data` WHERE `Payroll ID` = ?"),
                                        {payrollId}));
        m_count = int(m_found.size());
    }

    bool atEnd() const override { return m_given; }

    std::vector<PersonFound> nextPage() override
    {
        m_given = true;
        return std::move(m_found);
    }

private:
    std::vector<PersonFound> m_found;
    bool m_given = false;
};

QString escapedForLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return escaped;
}

} // namespace

std::unique_ptr<PeopleFound> findPeople(practice::Services &services, SearchBy by, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("You have not entered anything"), QStringLiteral("Kest Dental"));
        return nullptr;
    }
    return findPeople(services.db, by, text);
}

std::unique_ptr<PeopleFound> findPeople(db::Database &db, SearchBy by, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    switch (by) {
    case SearchBy::Surname: return std::make_unique<SurnameSearch>(db, wanted);
    case SearchBy::Street: return std::make_unique<StreetSearch>(db, wanted);
    case SearchBy::Account: break;
    }
    return std::make_unique<AccountSearch>(db, wanted);
}

QString searchKey(const QString &text)
{
    QList<uint> kept = text.toUcs4();
    kept.removeIf([](uint c) { return !QChar::isLetterOrNumber(c); });
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

std::vector<SurnameEntry> surnamesStartingWith(db::Database &db, const QString &prefix)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Payroll ID`, `Surname`, `Forenames` FROM `Employee Data` "
                       "WHERE `Surname` LIKE ? ESCAPE '!'")
            + QString::fromLatin1(ByName),
        {startsWithPattern(prefix)});
    std::vector<SurnameEntry> entries;
    entries.reserve(size_t(rows.rowCount()));
    for (const db::Row row : rows)
        entries.push_back({row.int32(u"Payroll ID"), row.text(u"Surname"), row.text(u"Forenames")});
    return entries;
}

QString startsWithPattern(const QString &prefix)
{
    return escapedForLike(prefix) + u'%';
}

QString containsPattern(const QString &part)
{
    return u'%' + escapedForLike(part) + u'%';
}

} // namespace kest::people
