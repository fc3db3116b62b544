#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::shell { struct Services; }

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

// Finds rows of `Employee Data` whose surname or address contains the text
// exactly as typed (quotes and % included, without regard to case), or whose
// number is the text. Ordered by name. nullopt, after telling the user, when
// nothing was entered.
std::optional<std::vector<PersonFound>> findPeople(shell::Services &services, SearchBy by, const QString &text);
std::vector<PersonFound> findPeople(db::Database &db, SearchBy by, const QString &text);

struct SurnameEntry {
    int payrollId = 0;
    QString surname;
    QString forenames;
};
// Everyone whose surname starts with the prefix ("O'" included), by name.
std::vector<SurnameEntry> surnamesStartingWith(db::Database &db, const QString &prefix);

// A LIKE pattern (with ESCAPE '!') matching text that starts with the prefix
// taken literally.
QString startsWithPattern(const QString &prefix);

} // namespace kest::people
