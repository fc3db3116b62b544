#pragma once

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::people {

enum class SearchBy { Surname, Street, Account };

struct PersonFound {
    int payrollId = 0;
    QString title;
    QString forenames;
    QString surname;
    QDate dateOfBirth;
    QString address; // the first line, or the whole address for a street search
};

// What one search of the find-patient window found: how many at once, the
// people themselves a page at a time, so that a search that finds thousands
// costs no more than one that finds a few. Any row of `Employee Data` is
// found, whatever its type:
//   - Surname: the surname contains the text, both taken without their
//     punctuation and spaces and without regard to case or accents
//     ("oconnor" and "O’Connor" find O'Connor, "muller" finds Müller); text
//     of punctuation alone ("'") is looked for as it stands. By name.
//   - Street: an address line, the town, the county or the post code
//     contains the text as typed (quotes and % included), without regard to
//     case. By address, so that the people of one house come together.
//   - Account: the number is the text.
class PeopleFound {
public:
    static constexpr int PageSize = 200;

    virtual ~PeopleFound() = default;

    int count() const { return m_count; }
    virtual bool atEnd() const = 0;
    // The people after those already given (up to PageSize); empty at the end.
    virtual std::vector<PersonFound> nextPage() = 0;

protected:
    int m_count = 0;
};

// nullptr, after telling the user, when nothing was entered.
std::unique_ptr<PeopleFound> findPeople(practice::Services &services, SearchBy by, const QString &text);
// nullptr when the text is empty.
std::unique_ptr<PeopleFound> findPeople(db::Database &db, SearchBy by, const QString &text);

// The text with all but its letters and digits taken out: the surname
// search compares surnames and what was typed this way (as `Search Key` of
// `tblSurnames` holds them).
QString searchKey(const QString &text);

struct SurnameEntry {
    int payrollId = 0;
    QString surname;
    QString forenames;
};
// Everyone whose surname starts with the prefix ("O'" included), by name.
std::vector<SurnameEntry> surnamesStartingWith(db::Database &db, const QString &prefix);

// LIKE patterns (with ESCAPE '!') matching text that starts with, or
// contains, the given text taken literally.
QString startsWithPattern(const QString &prefix);
QString containsPattern(const QString &part);

} // namespace kest::people
