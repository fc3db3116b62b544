/*
 * Turns the details typed for a new patient into a stored patient and their first claim form. The
 * surname and forename are checked first, then the user is asked about a possible duplicate.
 * Nothing is written until both pass. The `Employee Data` insert and the claim form's open, fill
 * and save then run in one transaction, through db::runWhole. The saved form is the result.
 */
#include "claims/NewPatient.h"

#include "claims/ClaimFormColumns.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::claims {

std::optional<ClaimForm> addPatientFromDetails(practice::Services &services, const ClaimForm &details)
{
    const QString surname = details.text(QStringLiteral("PSurname")).trimmed();
    const QString forenames = details.text(QStringLiteral("PFirst Forename")).trimmed();
    // Both names are trimmed first, so a name typed as spaces alone counts as missing.
    if (surname.isEmpty() || forenames.isEmpty()) {
        services.prompter.inform(QStringLiteral("Please enter the patient's surname and forename."),
                                 QStringLiteral("New patient"));
        return std::nullopt;
    }
    const QDate born = details.date(QStringLiteral("PDOB"));
    // A false answer from the duplicate question ends here, before any row is written.
    if (!people::confirmNotDuplicate(services, born, forenames, surname, 0))
        return std::nullopt;

    db::Database &db = services.db;
    return db::runWhole(db, [&] {
        // The insert and the claim form save share this transaction and are committed together at
        // commit().
        db::Transaction transaction(db);
        const int payrollId = people::nextPayrollId(db);
        // The first four columns are fixed. Each form column appended in the loop below pushes its
        // value onto params at the same step, so every column keeps its positional "?" value.
        QStringList columns{QStringLiteral("`Payroll ID`"), QStringLiteral("`Type`"), QStringLiteral("`Contract`"),
                            QStringLiteral("`TheDentist`")};
        const qint64 dentist = details.number(QStringLiteral("Dentist Name"));
        db::Params params{payrollId, QStringLiteral("Patient"), QStringLiteral("NHS"),
                          db::SqlValue::idOrNull(dentist)};
        for (const PatientRecordColumn &column : patientRecordColumns()) {
            columns << db::quoteIdentifier(column.patientColumn);
            params.push_back(details.value(column.formColumn));
        }
        // One "?" is made for every column. For example, 4 fixed columns plus 10 form columns give
        // 14 marks, which matches the 14 entries of params.
        db.exec(QStringLiteral("INSERT INTO `Employee Data` (%1) VALUES (%2)")
                    .arg(columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", ")),
                params);
        // The form is opened for the new payroll id and dated by the clock. Then the
        // previous-address columns and "tiprevis" are copied onto it from the typed details before
        // it is saved.
        std::optional<ClaimForm> form = openClaimForm(db, payrollId, services.clock.today());
        for (const QString &column : previousAddressColumns() + QStringList{QStringLiteral("tiprevis")})
            form->setText(column, details.text(column));
        saveClaimForm(db, *form);
        transaction.commit();
        return form;
    });
}

} // namespace kest::claims
