#pragma once

#include "db/Schema.h"

#include <QString>

class QLineEdit;

namespace kest::practice {

// The widths of one table's text columns, read once, for the boxes that edit
// them: a box takes no more characters than its column holds, so nothing
// typed is cut off and no "Data too long" error reaches the user.
//
//   const practice::ColumnLimits limits(services.db, QStringLiteral("tblContacts2"));
//   limits.limit(m_accountNo, QStringLiteral("Account No"));
class ColumnLimits {
public:
    ColumnLimits(db::Database &db, const QString &table);

    // Limits the box to the column's width and answers the box; a column the
    // table lacks leaves it as it was.
    QLineEdit *limit(QLineEdit *box, const QString &column) const;

private:
    std::map<QString, int, db::CaseInsensitiveLess> m_widths;
};

} // namespace kest::practice
