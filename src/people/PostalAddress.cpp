/*
 * Builds a PostalAddress from the six address columns of a result row, and turns one into display
 * lines that drop the blank parts and trim the rest.
 */
#include "people/PostalAddress.h"

#include "db/ResultSet.h"

namespace kest::people {

PostalAddress PostalAddress::of(const db::Row &row)
{
    return {row.text(u"Address1"), row.text(u"Address2"), row.text(u"Address3"),
            row.text(u"Town"),     row.text(u"County"),   row.text(u"Post Code")};
}

QStringList PostalAddress::lines() const
{
    QStringList kept;
    for (const QString &line : {address1, address2, address3, town, county, postCode}) {
        // A part that holds only whitespace counts as blank and is dropped.
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    }
    return kept;
}

} // namespace kest::people
