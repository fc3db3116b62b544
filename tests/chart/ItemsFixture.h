/*
 * Builds a throwaway practice database for chart item tests. The constructor inserts two patients,
 * each with a claim-form header and a course header, adds a standing fee scale, and then loads the
 * chart set. The test services are built on the database's connection, so they depend on the
 * database member existing first. Tests then call items, click and add, which hand the stored
 * course ids to the chart functions. Those functions read and write through the same database.
 */
#pragma once

#include "chart/ChartIndex.h"
#include "chart/TreatmentItems.h"
#include "core/Money.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <memory>

// A practice with an adult and a child patient, each with a claim form and a
// course, a small standing fee scale and the adult chart set loaded.
namespace kest::test {

// Adult and Child are used as the payroll id, the claim-form patient number and the claim-form
// patient index alike.
struct ItemsFixture {
    static constexpr int Adult = 100;
    static constexpr int Child = 101;
    // Both course headers take this as their DateCreated. Against it, the two birth dates below
    // give ages of 46 and 11.
    const QDate courseDate{2026, 11, 20};

    // Members initialise in declaration order, and env is constructed from database->db(), so
    // database must stay declared before env.
    std::unique_ptr<TestDatabase> database = std::make_unique<TestDatabase>();
    std::unique_ptr<TestServices> env = std::make_unique<TestServices>(database->db());
    // Treatment Header ids returned by addPatientWithCourse. They are zero only until the
    // constructor has run.
    int adultCourse = 0;
    int childCourse = 0;

    ItemsFixture()
    {
        adultCourse = addPatientWithCourse(Adult, QDate(1980, 5, 17));
        childCourse = addPatientWithCourse(Child, QDate(2015, 3, 1));
        addFees();
        chart::loadChartSet(db(), env->log, false);
    }

    db::Database &db() { return database->db(); }
    const practice::Services &services() { return env->services; }

    // Inserts the patient, then a claim form for that patient, then a course header that points at
    // the form. Each lastInsertId is read straight after its own insert, because the next insert
    // replaces it. Returns the course header id.
    int addPatientWithCourse(int patient, const QDate &born)
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Date of Birth`) "
                  u"VALUES (?, 'Patient', 'Okafor', ?)",
                  {patient, born});
        db().exec(u"INSERT INTO `FP17B Header` (PatientNu, PatientIndex, PDOB) VALUES (?, ?, ?)", {patient, patient, born});
        const int form = int(db().lastInsertId());
        db().exec(u"INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, DateCreated, Processed) "
                  u"VALUES (?, ?, ?, 0)",
                  {form, patient, courseDate});
        return int(db().lastInsertId());
    }

    void addFee(const char *code, const char *dentist, const char *patient, const char *scaleCode, const char *category,
                const char *type = "0", const char *dentistMax = "0", const char *patientMax = "0", int rpa = 0)
    {
        // The parsed optional is dereferenced unchecked, so every amount passed to addFee is
        // expected to be text that Money::parse accepts.
        const auto money = [](const char *text) { return *Money::parse(QString::fromLatin1(text)); };
        // ShortCode is built from the code, so code 1421 gets the short code "Short 1421".
        db().exec(u"INSERT INTO FeeScales (Code, `Dentist Fee`, `patient Charges`, ScaleCode, `Cat Code`, Type, "
                  u"DentistMax, PatientMax, RPA, ShortCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {code, money(dentist), money(patient), scaleCode, category, type, money(dentistMax), money(patientMax),
                   rpa, QStringLiteral("Short %1").arg(QLatin1String(code))});
    }

    // PEX has two rows and PXR three, each with a different ScaleCode, so one code can have
    // several fee rows. PCAP is the only row given maxima (100 and 50), and 3001 is the only row
    // with an RPA value (-1).
    void addFees()
    {
        addFee("1421", "3", "73.50", "NHS+B+2", "T");
        addFee("1426", "3", "73.50", "NHS+B+2", "T");
        addFee("1501", "3", "73.50", "NHS+B+2", "T");
        addFee("2712", "12", "319.10", "NHS+B+3", "T");
        addFee("2741", "12", "319.10", "NHS+B+3", "T");
        addFee("0101", "1", "26.80", "NHS+B+1", "A");
        addFee("0201", "1", "26.80", "NHS+B+1", "B");
        addFee("1021", "3", "73.50", "NHS+B+2", "A");
        addFee("1811", "1", "26.80", "NHS+B+1", "A");
        addFee("9164", "0", "0", "0", "A");
        addFee("9173", "0", "0", "0", "A");
        addFee("3001", "21", "319.10", "NHS+B+O", "A", "0", "0", "0", -1);
        addFee("PFA", "95", "95", "", "T", "1");
        addFee("PEX", "45", "45", "", "A", "1");
        addFee("PEX", "0", "0", "LK-01", "A", "1");
        addFee("PXR", "15", "15", "CB>00<04", "B", "1");
        addFee("PXR", "12", "12", "CB>03<10", "B", "1");
        addFee("PXR", "10", "10", "CB>09", "B", "1");
        addFee("PCAP", "40", "30", "", "B", "1", "100", "50");
    }

    // The course's items in one table, ordinary or free.
    std::vector<chart::TreatmentItem> items(int course, chart::ItemTable table, bool freeItems = false)
    {
        // Reads the course's items from one table, with freeItems selecting the free items.
        return chart::courseItems(db(), course, table, freeItems);
    }

    std::optional<chart::ChartOutcome> click(int course, int graphic, int material, const char *designation,
                                             const char *code, bool childOption = false, bool freeItem = false,
                                             chart::ChartMode mode = chart::ChartMode::Nhs)
    {
        // By default this charts in NHS mode, without the child option and as a charged item. The
        // graphic and material are passed together as one pair.
        return chart::chartItem(services(), {course, {graphic, material}, QString::fromLatin1(designation),
                                             QString::fromLatin1(code), mode, childOption, freeItem});
    }

    chart::AddResult add(int course, const char *code, const char *tooth = "", int quantity = 1, bool freeItem = false,
                         const char *band = "")
    {
        // The tooth and band default to empty strings and the quantity to one, so a bare code adds
        // a single item with no tooth.
        return chart::addItemByCode(services(), {course, QString::fromLatin1(code), QString::fromLatin1(tooth), quantity,
                                                 freeItem, QString::fromLatin1(band)});
    }
};

} // namespace kest::test
