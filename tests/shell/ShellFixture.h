#pragma once

#include "db/Database.h"

namespace kest::test {

// The claim form and claim tables as far as the login's upgrade checks look
// at them, for practices whose claims tables are not installed here.
inline void arrangeClaimTables(db::Database &db)
{
    db.exec(u"CREATE TABLE IF NOT EXISTS `FP17B Header` (`id` INT NOT NULL AUTO_INCREMENT, `PatientNu` INT NULL, "
            u"`nino` VARCHAR(20) NULL, `universalcredit` VARCHAR(50) NULL, PRIMARY KEY (`id`))");
    db.exec(u"CREATE TABLE IF NOT EXISTS `Claim Header` (`Claim id` INT NOT NULL AUTO_INCREMENT, "
            u"`universalcredit` VARCHAR(50) NULL, PRIMARY KEY (`Claim id`))");
}

// The treatment item tables of an older practice, in place of today's, without the columns added since.
inline void arrangeOldTreatmentTables(db::Database &db)
{
    for (const char *table : {"Treatment", "TreatmentNew"}) {
        db.exec(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(QLatin1String(table)));
        db.exec(QStringLiteral("CREATE TABLE `%1` (`id` INT NOT NULL AUTO_INCREMENT, "
                               "`TreatmentCode` VARCHAR(10) NULL, `DummyIndex` INT NULL, PRIMARY KEY (`id`))")
                    .arg(QLatin1String(table)));
    }
}

} // namespace kest::test
