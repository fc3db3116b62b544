/*
 * Patches an older practice database in place at start-up, adding columns, a table and a fee row
 * that this program relies on. upgradeSchema first checks for two signs of a recent enough
 * database. If either is missing, it tells the user to relink, starts the system utilities and
 * answers false. Otherwise it adds what is missing, each step checking first, so a second run
 * changes nothing. Failures while adding a column or the fee row go to the diagnostic log and do
 * not stop the later steps.
 */
#include "shell/SchemaUpgrade.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Schema.h"
#include "platform/Prompter.h"
#include "practice/PracticeConnection.h"
#include "practice/Services.h"
#include "practice/SiblingPrograms.h"
#include "practice/WorkstationSettings.h"

namespace kest::shell {

namespace {

void relinkBeforeContinuing(practice::Services &services)
{
    services.prompter.inform(QStringLiteral("You will need to Re-Link to server before continuing."),
                             QStringLiteral("Updates found"), platform::PromptIcon::Information);
}

// Adds a column (and an index of the same name) when the table lacks it.
// A table this database does not have yet is left alone.
void addMissingColumn(practice::Services &services, const QString &table, const QString &column, const QString &type,
                      bool indexed)
{
    db::Database &db = services.db;
    // Checking both the table and the column first makes this a no-op on repeat runs and on
    // databases without the table.
    if (!db::tableExistsQuietly(db, table) || db::columnExists(db, table, column))
        return;
    try {
        // The table and column go through quoteIdentifier while the type text goes in as given,
        // e.g. ALTER TABLE `Treatment` ADD `receiptno` INT(11).
        db.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(db::quoteIdentifier(table), db::quoteIdentifier(column), type));
        if (indexed)
            db.exec(QStringLiteral("ALTER TABLE %1 ADD INDEX %2 (%2)").arg(db::quoteIdentifier(table),
                                                                        db::quoteIdentifier(column)));
    } catch (const db::DbError &e) {
        services.log.write(QStringLiteral("schema upgrade"), e.message());
    }
}

void addFeeCode9173(practice::Services &services)
{
    db::Database &db = services.db;
    // Adds the row only for region 1, only when the 2011 fee table exists and only when the code
    // is not there yet, so it is added at most once.
    if (services.workstation.region() != 1
        || !db::tableExistsQuietly(db, QStringLiteral("FeeScales2011"))
        || db.scalarInteger(u"SELECT COUNT(*) FROM `FeeScales2011` WHERE `Code` = '9173'") > 0)
        return;
    try {
        db.exec(u"INSERT INTO `FeeScales2011` (`Code`, `Dentist Fee`, `patient Charges`, `ScaleCode`, `DentistMax`, "
                u"`PatientMax`, `ShortCode`, `SectionCode`, `Enable`, `Type`, `Cat Code`, `ToothMask`, "
                u"`Instruction Text`, `Date`, `theDateCreated`, `RPA`) VALUES ('9173', 0, 0, '0', 0, 0, "
                u"'Best Practice prevention for better oral health been offered.', 'II', -1, '0', 'A', NULL, NULL, "
                u"'2011-07-01', '2011-07-01 10:18:46', 0)");
    } catch (const db::DbError &e) {
        services.log.write(QStringLiteral("schema upgrade"), e.message());
    }
}

} // namespace

bool upgradeSchema(practice::Services &services)
{
    db::Database &db = services.db;
    const QString claimForm = QStringLiteral("FP17B Header");
    // Without the nino column on FP17B Header or the tblsundryhdr table, nothing is changed; the
    // user is sent to relink and the function answers false.
    if (!db::columnExists(db, claimForm, QStringLiteral("nino"))
        || !practice::tableExists(db, services.prompter, QStringLiteral("tblsundryhdr"))) {
        relinkBeforeContinuing(services);
        practice::startSystemUtilities(services.workstation, services.desktop, services.prompter);
        return false;
    }
    // Unlike the column and fee steps, this CREATE is not wrapped in a catch, so a database error
    // here leaves upgradeSchema.
    if (!practice::tableExists(db, services.prompter, QStringLiteral("tstReceipt")))
        db.exec(u"CREATE TABLE IF NOT EXISTS `tstReceipt` (`id` INT NOT NULL AUTO_INCREMENT, "
                u"`receiptno` INT NULL DEFAULT '0', `tstid` INT NULL DEFAULT '0', PRIMARY KEY (`id`), "
                u"INDEX `receiptno` (`receiptno`), INDEX `tstid` (`tstid`)) "
                u"COLLATE='utf8_general_ci' ENGINE = InnoDB");
    addFeeCode9173(services);
    const QString intType = QStringLiteral("INT(11)");
    // These four columns get no index.
    addMissingColumn(services, QStringLiteral("tblPatientNotes"), QStringLiteral("void"), intType, false);
    addMissingColumn(services, QStringLiteral("Treatment"), QStringLiteral("receiptno"), intType, false);
    addMissingColumn(services, QStringLiteral("TreatmentNew"), QStringLiteral("receiptno"), intType, false);
    addMissingColumn(services, QStringLiteral("tblMedicalHistoryHeader"), QStringLiteral("medEmail"),
                     QStringLiteral("VARCHAR(150)"), false);
    // These four columns also get an index of the same name.
    addMissingColumn(services, QStringLiteral("Treatment"), QStringLiteral("graphicidx"), intType, true);
    addMissingColumn(services, QStringLiteral("TreatmentNew"), QStringLiteral("graphicidx"), intType, true);
    addMissingColumn(services, QStringLiteral("TreatmentNew"), QStringLiteral("deciduous"), intType, true);
    addMissingColumn(services, QStringLiteral("Treatment"), QStringLiteral("deciduous"), intType, true);
    // A missing stpatfactor column only prompts for a relink and new fees; unlike the first check
    // it does not stop the run, which goes on and answers true.
    if (!db::columnExists(db, QStringLiteral("tblPerio"), QStringLiteral("stpatfactor"))) {
        relinkBeforeContinuing(services);
        services.prompter.inform(QStringLiteral("Once you have re-linked to server also install the latest fees. UK and Wales ONLY"),
                                 QStringLiteral("Install New Fees"), platform::PromptIcon::Information);
        practice::startSystemUtilities(services.workstation, services.desktop, services.prompter);
    }
    // The outer check looks only at FP17B Header; when that table already has the column, Claim
    // Header is not checked.
    if (!db::columnExists(db, claimForm, QStringLiteral("universalcredit"))) {
        addMissingColumn(services, claimForm, QStringLiteral("universalcredit"), QStringLiteral("VARCHAR(50)"), false);
        addMissingColumn(services, QStringLiteral("Claim Header"), QStringLiteral("universalcredit"),
                         QStringLiteral("VARCHAR(50)"), false);
    }
    return true;
}

} // namespace kest::shell
