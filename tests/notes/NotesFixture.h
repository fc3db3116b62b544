/*
 * NotesFixture extends PracticeFixture with notes data. Its constructor adds the hygienist row
 * once. reset restores the per-test state: it empties the notes and template tables, removes the
 * password and save-and-exit settings, rewrites the patient row, and makes new services, which
 * clears the prompter and session. The add helpers insert rows and return their ids. text and
 * count run scalar queries for the checks.
 */
#pragma once

#include "db/Database.h"
#include "support/PracticeFixture.h"

namespace kest::test {

// The practice with its dentist, a hygienist without templates and one patient.
// One per test class: each test starts from `reset()`.
struct NotesFixture : PracticeFixture {
    // Payroll id of the patient row that reset writes into the employee table.
    static constexpr int Patient = 100;
    static constexpr int Hygienist = 3;
    static constexpr char DefaultPassword[] = "mH7#kD2!vQ9$xL4p";

    NotesFixture()
    {
        // This row survives every reset, which deletes only patient-type rows.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`) "
                  u"VALUES (?, 'Hygenist', 'Ms', 'Ceri', 'Llewellyn')",
                  {Hygienist});
    }

    void reset()
    {
        for (const char *table : {"tblPatientNotes", "tblClinicalNotesCustom"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(QString::fromLatin1(table))));
        // Removing these settings puts the window back to its defaults: save only, and no stored
        // password item.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item IN ('medpswd', 'clinicSaveNExit')");
        db().exec(u"DELETE FROM `Employee Data` WHERE `Type` = 'Patient'");
        // Location carries the patient's alert text. The doubled quote is an apostrophe inside the
        // SQL literal.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Location`) "
                  u"VALUES (?, 'Patient', 'Mr', 'Dylan', 'O''Connor', 'Latex allergy')",
                  {Patient});
        // Fresh services start with an empty prompter and session, so tests must set the session
        // after calling reset.
        services = std::make_unique<TestServices>(db());
    }

    practice::Services &svc() { return services->services; }
    ScriptedPrompter &prompter() { return services->prompter; }

    // Returns the new row's id; the date defaults to one fixed day.
    int addEntry(const QString &text, const char *date = "2026-11-20")
    {
        db().exec(u"INSERT INTO tblPatientNotes (PatientIndex, Notes, PDate) VALUES (?, ?, ?)",
                  {Patient, text, QString::fromLatin1(date)});
        return int(db().lastInsertId());
    }
    int addTemplate(const QString &title, const QString &text, int dentist)
    {
        db().exec(u"INSERT INTO tblClinicalNotesCustom (Title, MsgNote, TheDentist) VALUES (?, ?, ?)",
                  {title, text, dentist});
        return int(db().lastInsertId());
    }

    QString text(QStringView sql, const db::Params &params = {})
    {
        // A missing value reads as "<null>", so it cannot be mistaken for an empty string.
        return db().scalar(sql, params).value_or(QStringLiteral("<null>"));
    }
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
};

} // namespace kest::test
