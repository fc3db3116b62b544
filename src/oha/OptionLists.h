#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db { class Database; }

// The answers an assessment may give: every coded column of the assessment
// and of its surface rows takes the code of an option of the practice's list
// of that name (`tblGlobalSysConfig` rows whose Item is the list's name,
// caption in TextValue, code in NumberValue).
namespace kest::oha {

struct Option {
    int code = 0;
    QString caption;
};

// The names of the option lists, the program's fixed list.
const QStringList &optionListNames();

// The option list a coded column takes its answers from; empty for a column
// with none. The perio patient factor's list keeps its stored name.
QString optionListOf(const QString &column);

// The practice's options of a list, in code order. A name that is not one of
// optionListNames() throws std::invalid_argument.
std::vector<Option> optionList(db::Database &db, const QString &list);

// The caption of a code in a list; empty when the list has no such code.
QString captionOf(const std::vector<Option> &options, int code);

// Columns that hold several codes (`caripres`, `stattoosurf`, `curprodes`)
// keep each code followed by "+": "1+3+".
QList<int> codesOfList(QStringView list);
QString codeListText(const QList<int> &codes);
// The list with the code added when absent, taken out when present.
QString toggledCode(const QString &list, int code);

} // namespace kest::oha
