/*
 * Gives a test class its own practice database and test services, with helpers to empty the people
 * tables, insert a person, and set or read one column of a person row. clear deletes from Employee
 * Data, tblContacts2 and tblOrganisation, resets the PatNo counter to 100 and empties the
 * prompter. Tests that call it therefore get new IDs starting at 100.
 */
#pragma once

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>

namespace kest::test {

// One practice database for a test class; each test starts from a people
// table holding only what it adds.
class PeopleFixture {
public:
    // database is declared before services, so it is already built when services is given its
    // db().
    PeopleFixture() : database(TestDatabase::Content::Practice), services(database.db()) {}

    db::Database &db() { return database.db(); }

    void clear()
    {
        for (const char *table : {"`Employee Data`", "`tblContacts2`", "`tblOrganisation`"})
            db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        // This reset is why the first payroll ID or previous-address key a test takes is 100.
        db().exec(QStringLiteral("UPDATE tblGlobalSysConfig SET NumberValue = 100 WHERE Item = 'PatNo'"));
        services.prompter.clear();
    }

    struct Person {
        int payrollId = 0;
        QString type = QStringLiteral("Patient");
        QString surname = {};
        QString forenames = {};
        QDate dateOfBirth = {};
        QString address1 = {};
        QString town = {};
    };
    // Text fields go through textOrNull, and the date is bound as given. Fields not listed in a
    // brace initialiser keep Person's defaults, so {id, type, surname} leaves the rest empty.
    void add(const Person &p)
    {
        db().exec(QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Forenames`, "
                                 "`Date of Birth`, `Address1`, `Town`) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {p.payrollId, db::SqlValue::textOrNull(p.type), db::SqlValue::textOrNull(p.surname),
                   db::SqlValue::textOrNull(p.forenames), p.dateOfBirth, db::SqlValue::textOrNull(p.address1),
                   db::SqlValue::textOrNull(p.town)});
    }
    // The column name is quoted with quoteIdentifier and spliced into the statement; the value and
    // the ID are bound as parameters.
    void set(int payrollId, const QString &column, const db::SqlValue &value)
    {
        db().exec(QStringLiteral("UPDATE `Employee Data` SET %1 = ? WHERE `Payroll ID` = ?")
                      .arg(db::quoteIdentifier(column)),
                  {value, payrollId});
    }
    // Returns an empty string when no row matches or the query gives no value.
    QString textOf(int payrollId, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM `Employee Data` WHERE `Payroll ID` = ?")
                               .arg(db::quoteIdentifier(column)),
                           {payrollId})
            .value_or(QString());
    }

    TestDatabase database;
    TestServices services;
};

} // namespace kest::test
