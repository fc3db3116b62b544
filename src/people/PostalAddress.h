#pragma once

#include <QString>
#include <QStringList>

namespace kest::db { class Row; }

namespace kest::people {

// The postal address columns every `Employee Data` row has.
struct PostalAddress {
    QString address1;
    QString address2;
    QString address3;
    QString town;
    QString county;
    QString postCode;

    // Address1 to Post Code of a row that selected them.
    static PostalAddress of(const db::Row &row);
    // The lines that are not empty, trimmed, in order.
    QStringList lines() const;
};

// The columns PostalAddress::of reads, for a select list.
inline constexpr const char *PostalAddressColumns =
    "`Address1`, `Address2`, `Address3`, `Town`, `County`, `Post Code`";

} // namespace kest::people
