/*
 * Gives the medical-history tests a practice with one patient, whose medical tables are emptied
 * and refilled by reset(), and helpers to add wording templates, further questions and answered
 * records. reset() also rebuilds the services, so each case starts with a new prompter; svc() and
 * prompter() can only be used after the first reset(). Records are answered through the same
 * answerNoToAll and setAnswer calls that the code under test provides.
 */
#pragma once

#include "db/Database.h"
#include "medical/MedicalHistory.h"
#include "support/PracticeFixture.h"

#include <QStringList>

namespace kest::test {

// The practice with one patient; wording templates and extra questions are
// added by the test. One per test class: each test starts from `reset()`.
struct MedicalFixture : PracticeFixture {
    static constexpr int Patient = 100;

    // Sets the PatNo config item once; reset() leaves it alone.
    MedicalFixture() { db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'PatNo'"); }

    void reset()
    {
        // Clears the medical tables and the template headers, the medpswd config item and every
        // patient and doctor, then re-adds the single patient.
        for (const char *table : {"tblMedicalHistory", "tblMedicalHistorySub", "tblMedicalHistoryCustom",
                                  "tblMedicalHistoryTxt", "tblMedicalHistoryPrint", "tblmedtemplatehdr"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(QString::fromLatin1(table))));
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'medpswd'");
        db().exec(u"DELETE FROM `Employee Data` WHERE `Type` IN ('Patient', 'Doctor')");
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, "
                  u"`Town`, `Post Code`, `Date of Birth`, `Sex`, `Telephone No`) VALUES (?, 'Patient', 'Mrs', 'Siân', "
                  u"'O''Neil', '2 Mill Lane', 'York', 'YO1 7HH', '1961-05-17', 'F', '01904 496 111')",
                  {Patient});
        // A new TestServices gives the case a fresh prompter with no queued answers and no shown
        // messages.
        services = std::make_unique<TestServices>(db());
    }

    practice::Services &svc() { return services->services; }
    ScriptedPrompter &prompter() { return services->prompter; }

    // A wording template with its own table; the wording of question n is "<prefix> n".
    int addTemplate(const QString &prefix)
    {
        db().exec(u"INSERT INTO tblmedtemplatehdr (dateCreated) VALUES ('2025-01-01')");
        const int id = int(db().lastInsertId());
        // The template's wording table is named after its header id and quoted, since it is built
        // into SQL text.
        const QString table = db::quoteIdentifier(QStringLiteral("tblmedhistorytmptxt%1").arg(id));
        // Dropped first because reset() deletes only the header rows, so a table under that name
        // may remain.
        db().exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        db().exec(QStringLiteral("CREATE TABLE %1 (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, MedIndex INT, "
                                 "MedDescriptionTxt VARCHAR(250), DummyIndex INT)")
                      .arg(table));
        // Questions are numbered 1 to QuestionCount, so with prefix Old, question 3 reads "Old 3".
        for (int q = 1; q <= medical::QuestionCount; ++q)
            db().exec(QStringLiteral("INSERT INTO %1 (MedIndex, MedDescriptionTxt, DummyIndex) VALUES (?, ?, ?)").arg(table),
                      {q, QStringLiteral("%1 %2").arg(prefix).arg(q), id});
        return id;
    }

    int addCustomQuestion(const QString &description)
    {
        db().exec(u"INSERT INTO tblMedicalHistoryCustom (Description) VALUES (?)", {description});
        return int(db().lastInsertId());
    }

    static int questionOf(const QString &column)
    {
        const auto &columns = medical::questionColumns();
        // Answers the column's position in questionColumns(); a name not in the list gives the
        // list's size.
        return int(std::find(columns.begin(), columns.end(), column) - columns.begin());
    }

    // A record of the patient under the template, answered no to all but the given yeses.
    int addAnsweredRecord(int templateId, const QStringList &yesColumns = {}, int isVoid = 0)
    {
        // Template 0, which most cases use, refers to no header row.
        db().exec(u"INSERT INTO tblMedicalHistory (Patid, medIdx, DateTaken, `void`) VALUES (?, ?, '2025-06-01', ?)",
                  {Patient, templateId, isVoid});
        const int id = int(db().lastInsertId());
        // Every question is answered no first; the listed columns are then set to yes by position.
        medical::answerNoToAll(db(), id);
        for (const QString &column : yesColumns)
            medical::setAnswer(db(), id, questionOf(column), medical::AnswerYes);
        return id;
    }

    QString text(QStringView sql, const db::Params &params = {})
    {
        // A NULL result reads as "<null>", so it can be told apart from an empty string.
        return db().scalar(sql, params).value_or(QStringLiteral("<null>"));
    }
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
};

} // namespace kest::test
