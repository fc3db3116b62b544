#pragma once

#include "claims/ClaimForm.h"
#include "claims/ClaimFormColumns.h"
#include "db/Database.h"
#include "support/PracticeFixture.h"

#include <QDate>
#include <QHash>
#include <algorithm>

namespace kest::test {

// The practice with its dentist, and patients added by the test.
struct ClaimsFixture : PracticeFixture {
    const QDate today{2026, 12, 4};

    ClaimsFixture()
    {
        // New people are numbered after the patients the tests add.
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'PatNo'");
    }

    void addPatient(int payrollId, const QString &surname, const QDate &born = QDate(1980, 5, 17))
    {
        db().exec(QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, "
                                 "`Sex`, `Date of Birth`, `Address1`, `Town`, `Post Code`, `Health Service Number`, "
                                 "`National Insurance No`, `TheDentist`) "
                                 "VALUES (?, 'Patient', 'Mrs', 'Siân', ?, 'F', ?, '2 Mill Lane', 'York', 'YO1 7HH', "
                                 "'4010232137', 'QQ123456C', ?)"),
                   {payrollId, surname, born, Dentist});
    }

    claims::ClaimForm openForm(int payrollId)
    {
        return *claims::openClaimForm(db(), payrollId, today);
    }

    // Gives every column of the form a value of its own (seeded so that two
    // fillings differ), so that a copy into the wrong column shows.
    void fillEveryColumn(claims::ClaimForm &form, int seed)
    {
        QHash<QString, int> widths;
        for (const db::Row row : db().query(u"SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM "
                                            u"information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                            u"AND TABLE_NAME = 'FP17B Header'"))
            widths.insert(row.text(u"COLUMN_NAME"), row.int32(u"CHARACTER_MAXIMUM_LENGTH"));
        int i = seed;
        for (const claims::FormColumn &column : claims::claimFormColumns()) {
            ++i;
            if (column.name == u"PatientNu" || column.name == u"PatientIndex")
                continue;
            switch (column.kind) {
            case claims::FieldKind::Number: form.setNumber(column.name, 1000 + i); break;
            case claims::FieldKind::Date: form.setDate(column.name, QDate(2000, 1, 1).addDays(i)); break;
            case claims::FieldKind::Money: form.setMoney(column.name, Money::fromPence(100 * i + 1)); break;
            default:
                form.setText(column.name, QString::number(i).right(std::max(1, widths.value(column.name))));
            }
        }
    }

    // One column of the patient's form as the database holds it; "<null>" for null.
    QString stored(const char *column, int patient = 100)
    {
        return db()
            .scalar(QStringLiteral("SELECT %1 FROM `FP17B Header` WHERE PatientNu = ?")
                        .arg(db::quoteIdentifier(QString::fromLatin1(column))),
                    {patient})
            .value_or(QStringLiteral("<null>"));
    }

    // The form's row in full, column by column, as the database gives it.
    QStringList formRow(int formId)
    {
        const db::ResultSet rows = db().query(u"SELECT * FROM `FP17B Header` WHERE id = ?", {formId});
        QStringList values;
        for (int c = 0; c < rows.columnCount(); ++c)
            values << rows.columns()[c] + QLatin1Char('=')
                          + (rows.isNull(0, c) ? QStringLiteral("<null>") : rows.first().text(c));
        return values;
    }
};

} // namespace kest::test
