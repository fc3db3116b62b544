#pragma once

#include <QString>

namespace kest::shell {

// Whether a table belongs to the practice database itself (any case): a table
// the built-in schema and data files create, a fee year, or one the program
// makes or names elsewhere. Sibling programs' scratch tables are not.
bool isPracticeTable(const QString &name);

// The spelling the program gives a practice table, from the name in any case
// (an embedded database keeps names in lower case; a server may compare them
// with their case). Other names come back as they are.
QString practiceTableSpelling(const QString &name);

} // namespace kest::shell
