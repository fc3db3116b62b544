#include "db/TempTables.h"

#include "db/Database.h"

namespace kest::db {

QString tempTableName(TempTable table)
{
    switch (table) {
    case TempTable::CurrentPatientSelected: return QStringLiteral("tblcurrentpatientselected");
    case TempTable::SwitchboardItems: return QStringLiteral("tblSwitchboardItems");
    case TempTable::FeeScales: return QStringLiteral("FeeScales");
    case TempTable::Fp17Tmp: return QStringLiteral("fp17tmp");
    case TempTable::ChartIndex: return QStringLiteral("ChartIndex");
    case TempTable::ApptsTmp: return QStringLiteral("appts_tmp");
    }
    return {};
}

void dropTemporary(Database &db, TempTable table)
{
    db.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + quoteIdentifier(tempTableName(table)));
}

void recreateTemporary(Database &db, TempTable table, const QString &createStatement)
{
    dropTemporary(db, table);
    db.exec(createStatement);
}

void recreateCurrentPatientSelected(Database &db)
{
    recreateTemporary(db, TempTable::CurrentPatientSelected, QStringLiteral(
        "CREATE TEMPORARY TABLE IF NOT EXISTS `tblcurrentpatientselected` ("
        "`id` INT(11) NULL DEFAULT NULL, "
        "`EmployeeID` INT(11) NULL DEFAULT NULL, "
        "`PayrollID` INT(11) NULL DEFAULT NULL, "
        "`FP17BID` INT(11) NULL DEFAULT NULL, "
        "`FP17BPatientNu` INT(11) NULL DEFAULT NULL, "
        "`TreatmentHeaderid` INT(11) NULL DEFAULT NULL, "
        "`Private` BIT(1) NULL DEFAULT NULL"
        ") COLLATE='latin1_swedish_ci' ENGINE=InnoDB;"));
}

void recreateSwitchboardItems(Database &db)
{
    recreateTemporary(db, TempTable::SwitchboardItems, QStringLiteral(
        "CREATE TEMPORARY TABLE IF NOT EXISTS `tblSwitchboardItems` ("
        "`SwitchboardID` INT(11) NOT NULL, "
        "`ItemNumber` SMALLINT(6) NOT NULL, "
        "`ItemText` VARCHAR(255) NULL DEFAULT NULL, "
        "`Command` SMALLINT(6) NULL DEFAULT NULL, "
        "`Argument` VARCHAR(250) NULL DEFAULT NULL, "
        "`AccessLevel` INT(11) NULL DEFAULT NULL, "
        "`theDateCreated` DATETIME NULL DEFAULT NULL, "
        "PRIMARY KEY (`SwitchboardID`, `ItemNumber`)"
        ") COLLATE='latin1_swedish_ci' ENGINE=InnoDB;"));
}

} // namespace kest::db
