/*
 * Builds the practice data the assessment tests run against and gives them helpers to store
 * assessments, answers and sextant scores and to read treatment codes back. The constructor adds
 * the two patients with their courses and the fee-year table once per fixture. reset() empties the
 * assessment, surface, rating and treatment tables, replaces the test services and refills the
 * rating table, so each test starts from the same rows. The helpers write straight to the database
 * without the window's checks. Those that update an assessment expect one that is already stored
 * and has an id.
 */
#pragma once

#include "chart/FeeScales.h"
#include "db/Database.h"
#include "oha/Assessment.h"
#include "support/PracticeFixture.h"

#include <QDate>

// A practice with an adult (40) and a child (7) patient, each with a claim
// form and a course, a fee year holding the care codes and one ordinary code,
// and a small rating table:
//   caries   cf 3 pf 2 red "3811+3813"; cf 4 pf 8 red "3812"; cf 1 pf 1 green "3801";
//   perio    cf 2 pf 1 amber "3821";     cf 1 pf 1 green "3801";
//   softtis  cf 1 pf 1 green "3801";
//   tsl      cf 1 pf 1 green "3801".
// Caries rows admit every age above 0 ("   00+"). One per test class; each
// test starts from reset().
namespace kest::test {

struct OhaFixture : PracticeFixture {
    // Patient ids, used as the Payroll ID, the claim form's patient number and index, and the
    // course's Patid.
    static constexpr int Adult = 100;
    static constexpr int Child = 101;
    // Creation date of both courses; its fee year names the table the constructor creates.
    const QDate courseDate{2026, 11, 20};
    int adultCourse = 0;
    int childCourse = 0;

    OhaFixture()
    {
        adultCourse = addPatientWithCourse(Adult, QDate(1986, 5, 17));
        childCourse = addPatientWithCourse(Child, QDate(2019, 3, 1));
        // The fee-year table copies FeeScales' structure and holds seven codes at zero fees, each
        // with ShortCode "Care <code>", e.g. "Care 3811", which the report prints beside the code.
        const QString year = db::quoteIdentifier(
            chart::feeYearTable(chart::feeYearFor(db(), courseDate), false));
        db().exec(QStringLiteral("CREATE TABLE %1 LIKE `FeeScales`").arg(year));
        for (const char *code : {"3801", "3811", "3812", "3813", "3821", "3842", "0101"})
            db().exec(QStringLiteral("INSERT INTO %1 (Code, `Dentist Fee`, `patient Charges`, ScaleCode, `Cat Code`, "
                                     "Type, ShortCode) VALUES (?, 0, 0, '0', 'A', '0', ?)")
                          .arg(year),
                      {code, QStringLiteral("Care %1").arg(QLatin1String(code))});
    }

    db::Database &db() { return database->db(); }
    const practice::Services &svc() { return services->services; }
    ScriptedPrompter &prompter() { return services->prompter; }

    void reset()
    {
        // Removes every assessment, section, rating row and treatment item left by the previous
        // test; patients, courses and fees stay.
        for (const char *table : {"tblPerio", "ToothSurfOHA", "tbl_tmptstcode", "tbl_ragmat", "Treatment",
                                  "TreatmentNew"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(QString::fromLatin1(table))));
        // Fresh services, so each test starts with a new prompter and no leftover scripted
        // answers.
        services = std::make_unique<TestServices>(db());
        // After the domain the arguments are age range, cf, pf, rag, care codes, icm, ureview and
        // oreview. Only the caries rows are given an age range.
        addRow("caries", "   00+", 3, 2, 3, "3811+3813", 3, 3, 6);
        addRow("caries", "   00+", 4, 8, 3, "3812", 3, 3, 6);
        addRow("caries", "   00+", 1, 1, 1, "3801", 99, 12, 24);
        addRow("perio", "", 2, 1, 2, "3821", 6, 6, 12);
        addRow("perio", "", 1, 1, 1, "3801", 99, 12, 24);
        addRow("softtis", "", 1, 1, 1, "3801", 99, 12, 24);
        addRow("tsl", "", 1, 1, 1, "3801", 99, 12, 24);
    }

    int addPatientWithCourse(int patient, const QDate &born)
    {
        // Adds the patient, then a claim form, then an unprocessed course (Processed = 0) that
        // points at the form's id. Returns the course id.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Date of Birth`) "
                  u"VALUES (?, 'Patient', 'Okafor', ?)",
                  {patient, born});
        db().exec(u"INSERT INTO `FP17B Header` (PatientNu, PatientIndex, PDOB) VALUES (?, ?, ?)", {patient, patient, born});
        // Read before the course insert, which would replace the last insert id.
        const int form = int(db().lastInsertId());
        db().exec(u"INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, TheDentist, DateCreated, Processed) "
                  u"VALUES (?, ?, ?, ?, 0)",
                  {form, patient, Dentist, courseDate});
        return int(db().lastInsertId());
    }

    int addRow(const char *domain, const char *agerange, int cf, int pf, int rag, const char *codes, int icm,
               int ureview, int oreview)
    {
        // Static, so ids keep rising across reset() calls and never repeat within a run even
        // though the table is emptied.
        static int idx = 0;
        // Every row starts with the patient action 'Advice'; a test that needs other advice
        // updates the row afterwards.
        db().exec(u"INSERT INTO tbl_ragmat (idx, ragdomain, agerange, cf, pf, pataction, dentaction, icm, ureview, "
                  u"oreview, rag) VALUES (?, ?, ?, ?, ?, 'Advice', ?, ?, ?, ?, ?)",
                  {++idx, domain, db::SqlValue::textOrNull(QString::fromLatin1(agerange)), cf, pf, codes, icm, ureview,
                   oreview, rag});
        return idx;
    }

    // A stored assessment of the course with a finding per caripres text.
    oha::Assessment storedAssessment(int course, const QStringList &caripres = {})
    {
        // Opens the course's assessment, new or latest, and stores it so it has an id before any
        // section is saved against it.
        oha::Assessment a = *oha::openAssessment(db(), course);
        oha::ensureStored(db(), a, svc().clock.now());
        int section = 0;
        // Each caripres text becomes one section of tooth 36, numbered from 1: {"3+", "1+"} gives
        // section 1 with "3+" and section 2 with "1+".
        for (const QString &codes : caripres) {
            oha::SurfaceEntry entry;
            entry.tooth = QStringLiteral("36");
            entry.section = ++section;
            entry.caripres = codes;
            oha::saveToothSurface(svc(), a, entry);
        }
        return a;
    }

    // Stores the answers of the assessment tab without its checks.
    void setAnswers(oha::Assessment &a, std::initializer_list<std::pair<const char *, int>> answers)
    {
        QStringList sets;
        db::Params values;
        // Updates the in-memory answers and builds one UPDATE. For example, {{"patfactor", 2},
        // {"toosurlos", 1}} sets those two quoted columns to 2 and 1, and the assessment id is
        // bound last for the WHERE.
        for (const auto &[column, value] : answers) {
            a.setNumber(QString::fromLatin1(column), value);
            sets << db::quoteIdentifier(QString::fromLatin1(column)) + QStringLiteral(" = ?");
            values.emplace_back(value);
        }
        values.emplace_back(a.id);
        db().exec(QStringLiteral("UPDATE tblPerio SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))), values);
    }

    // Takes six scores, bound in order to Sector1 through Sector6, with the id bound last.
    void setSextants(const oha::Assessment &a, const QStringList &scores)
    {
        db::Params values;
        for (const QString &s : scores)
            values.emplace_back(s);
        values.emplace_back(a.id);
        db().exec(u"UPDATE tblPerio SET Sector1 = ?, Sector2 = ?, Sector3 = ?, Sector4 = ?, Sector5 = ?, Sector6 = ? "
                  u"WHERE id = ?",
                  values);
    }

    // The TreatmentCode of each row in the named table for the course, sorted by code.
    QStringList itemCodes(const char *table, int course)
    {
        QStringList codes;
        for (const db::Row row : db().query(QStringLiteral("SELECT TreatmentCode FROM %1 WHERE DummyIndex = ? "
                                                           "ORDER BY TreatmentCode")
                                                .arg(db::quoteIdentifier(QString::fromLatin1(table))),
                                            {course}))
            codes << row.text(u"TreatmentCode");
        return codes;
    }

    // A scalar count query on the fixture's database.
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
};

} // namespace kest::test
