#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db { class Database; }

// The pick lists of the account windows: cost pools and payment methods.
namespace kest::accounts {

struct CostPool {
    QString code;
    QString description;
};

// Every cost pool, in code order.
std::vector<CostPool> costPools(db::Database &db);
// The pool's description; empty for a code the practice does not have.
QString costPoolDescription(db::Database &db, const QString &code);

// The payment methods (`Method`.`Methos`), in the order the practice keeps them.
QStringList paymentMethods(db::Database &db);

} // namespace kest::accounts
