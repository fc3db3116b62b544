/*
 * Limits line edits to the widths of one table's text columns, read once at construction; names
 * match case-insensitively and an unknown column leaves the box unchanged.
 */
#include "practice/ui/ColumnLimits.h"

#include <QLineEdit>

namespace kest::practice {

ColumnLimits::ColumnLimits(db::Database &db, const QString &table) : m_widths(db::textColumnWidths(db, table))
{
}

QLineEdit *ColumnLimits::limit(QLineEdit *box, const QString &column) const
{
    if (const auto found = m_widths.find(column); found != m_widths.end())
        box->setMaxLength(found->second);
    return box;
}

} // namespace kest::practice
