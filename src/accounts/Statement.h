#pragma once

#include "practice/PrintDocument.h"

#include <QDate>

namespace kest::db { class Database; }

namespace kest::accounts {

inline const QString StatementTitle = QStringLiteral("Statement of Account");

// rptAccountsDetails: the patient's account as a print-out: the practice's
// letter head, who the account is for, the courses with a balance, every
// posting with an amount and the account's totals, and what the patient owes.
practice::PrintDocument accountStatement(db::Database &db, int patient, const QDate &today,
                                         const QString &currencySymbol);

} // namespace kest::accounts
