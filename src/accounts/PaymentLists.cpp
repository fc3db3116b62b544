/*
 * Reads the account windows' pick lists straight from `Cost Pool` and `Method`, with one query on
 * each call and nothing kept between calls.
 */
#include "accounts/PaymentLists.h"

#include "db/Database.h"

namespace kest::accounts {

std::vector<CostPool> costPools(db::Database &db)
{
    std::vector<CostPool> pools;
    for (const db::Row row : db.query(u"SELECT `CostPoolCode`, `Description` FROM `Cost Pool` ORDER BY `CostPoolCode`"))
        pools.push_back({row.text(u"CostPoolCode"), row.text(u"Description")});
    return pools;
}

QString costPoolDescription(db::Database &db, const QString &code)
{
    // A code with no row gives an empty string through value_or.
    return db.scalar(u"SELECT `Description` FROM `Cost Pool` WHERE `CostPoolCode` = ?", {code}).value_or(QString());
}

QStringList paymentMethods(db::Database &db)
{
    QStringList methods;
    for (const db::Row row : db.query(u"SELECT `Methos` FROM `Method` ORDER BY `id`"))
        methods << row.text(u"Methos");
    return methods;
}

} // namespace kest::accounts
