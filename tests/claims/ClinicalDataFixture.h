#pragma once

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QMap>
#include <memory>

namespace kest::test {

// A patient whose claim form holds a birth date and an acceptance date, with
// one course, and a code map of its own: fillings 1421 and 1426 count teeth
// towards 9306, extractions 2101 towards 9307, radiographs 0201 their
// quantity towards 9304, and scale and polish 1001 ticks 9301.
struct ClinicalDataFixture {
    static constexpr int Patient = 100;

    std::unique_ptr<TestDatabase> database = std::make_unique<TestDatabase>();
    std::unique_ptr<TestServices> env = std::make_unique<TestServices>(database->db());
    int form = 0;
    int course = 0;

    explicit ClinicalDataFixture(const QDate &born = QDate(1980, 5, 17), const QDate &accepted = QDate(2024, 6, 3))
    {
        const auto dateOrNull = [](const QDate &date) { return date.isValid() ? db::SqlValue(date) : db::SqlValue(db::Null); };
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Date of Birth`) "
                  u"VALUES (?, 'Patient', 'Okafor', ?)",
                  {Patient, dateOrNull(born)});
        db().exec(u"INSERT INTO `FP17B Header` (PatientNu, PatientIndex, PDOB, `Acceptance Date`) VALUES (?, ?, ?, ?)",
                  {Patient, Patient, dateOrNull(born), dateOrNull(accepted)});
        form = int(db().lastInsertId());
        course = addCourse();
        db().exec(u"DELETE FROM tblclinicalcodemap");
        db().exec(u"INSERT INTO tblclinicalcodemap (Code, MapCode, MapCatCode, `Cat Code`) VALUES "
                  u"('1421', '9306', NULL, 'T'), ('1426', '9306', NULL, 'T'), ('2101', '9307', NULL, 'T'), "
                  u"('0201', '9304', NULL, 'B'), ('1001', '9301', 'A', 'A')");
    }

    db::Database &db() { return database->db(); }
    const practice::Services &services() { return env->services; }

    int addCourse()
    {
        db().exec(u"INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, DateCreated, Processed) "
                  u"VALUES (?, ?, '2024-06-03', 0)",
                  {form, Patient});
        return int(db().lastInsertId());
    }

    void setAutoUpdate(int value)
    {
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'isAutoClinicalUpdate'");
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES ('isAutoClinicalUpdate', '', ?)",
                  {value});
    }

    // A treatment item on both tables, as the item routines leave it.
    void addItem(int onCourse, const char *code, const char *tooth = "", int quantity = 1, int graphic = 0)
    {
        const QString toothText = QString::fromLatin1(tooth);
        for (const char *table : {"TreatmentNew", "Treatment"})
            db().exec(QStringLiteral("INSERT INTO %1 (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Tooth, Type, qty, "
                                     "TeethNotationCount, graphicidx, FreeBees, DateCreated) "
                                     "VALUES (?, ?, ?, ?, '0', ?, 1, ?, 0, '2024-06-03')")
                          .arg(QLatin1String(table)),
                      {onCourse, form, code, toothText, quantity, graphic ? db::SqlValue(graphic) : db::SqlValue(db::Null)});
    }

    // A graphic charted on a tooth ("LR5") with the item the chart made for it
    // under its tooth number ("85"): planned, or completed.
    void chart(int onCourse, const char *designation, const char *number, const char *code, bool completed)
    {
        static int graphic = 1000;
        ++graphic;
        db().exec(u"INSERT INTO ChartTreatment (TreatmentHdrIndex, FP17Index, Tooth, ChartIndex, NHSCode, PriCode, "
                  u"Completed) VALUES (?, ?, ?, ?, ?, '-1', ?)",
                  {onCourse, form, designation, graphic, code, completed ? 1 : 0});
        addItem(onCourse, code, qPrintable(QString::fromLatin1(number) + (completed ? "X" : "P")), 1, graphic);
    }

    // A data item entered earlier, on both tables.
    void addDataItem(int onCourse, const char *code, int quantity, const char *position = "")
    {
        for (const char *table : {"TreatmentNew", "Treatment"})
            db().exec(QStringLiteral("INSERT INTO %1 (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Tooth, Type, qty, "
                                     "TeethNotationCount, FreeBees) VALUES (?, ?, ?, ?, '0', ?, 1, 0)")
                          .arg(QLatin1String(table)),
                      {onCourse, form, code, position, quantity});
    }

    // The course's items whose code begins with 9, as "code" or "code/position" -> quantity, on one table.
    QMap<QString, int> dataSet(int onCourse, const char *table = "TreatmentNew")
    {
        QMap<QString, int> items;
        for (const db::Row row : db().query(QStringLiteral("SELECT TreatmentCode, Tooth, qty FROM %1 WHERE DummyIndex = ? "
                                                           "AND TreatmentCode LIKE '9%' ORDER BY id")
                                                .arg(QLatin1String(table)),
                                            {onCourse})) {
            QString key = row.text(u"TreatmentCode");
            if (const QString position = row.text(u"Tooth"); !position.isEmpty())
                key += QLatin1Char('/') + position;
            items.insert(key, items.value(key) + row.int32(u"qty"));
        }
        return items;
    }

    // The codes of the course's items beginning with 9 in the order they were written.
    QStringList dataCodesInOrder(int onCourse)
    {
        QStringList codes;
        for (const db::Row row : db().query(u"SELECT TreatmentCode FROM TreatmentNew WHERE DummyIndex = ? AND "
                                            u"TreatmentCode LIKE '9%' ORDER BY id",
                                            {onCourse}))
            codes << row.text(u"TreatmentCode");
        return codes;
    }

    qint64 rowsOf(int onCourse, const char *code, const char *table = "TreatmentNew")
    {
        return db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DummyIndex = ? AND TreatmentCode = ?")
                                      .arg(QLatin1String(table)),
                                  {onCourse, code});
    }
};

} // namespace kest::test
