/*
 * Tests saving, listing, linking and deleting general practitioners, who are stored as `Employee
 * Data` rows of type Doctor. doctor() builds an unsaved practitioner with a fixed address and
 * telephone, and each test changes only the fields it checks. Saving prompts and returns nullopt
 * when a required field is missing. A new practitioner takes its id from the PatNo counter, and
 * saving an existing id updates that row in place.
 */
#include "MedicalFixture.h"
#include "medical/GeneralPractitioners.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::medical;

// The patients' general medical practitioners.
class PractitionersTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MedicalFixture> f;

    // The fields are, in order: id (0 while unsaved), surgery, name, street, town, an empty part
    // and telephone.
    static GeneralPractitioner doctor(const char *surgery, const char *name)
    {
        return {0, QString::fromUtf8(surgery), QString::fromUtf8(name), QStringLiteral("3 Woodhouse Street"),
                QStringLiteral("Leeds"), QString(), QStringLiteral("0113 496 0410")};
    }

private slots:
    void initTestCase() { f = std::make_unique<test::MedicalFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void theMarkedFieldsAreRequired_data()
    {
        QTest::addColumn<QString>("surgery");
        QTest::addColumn<QString>("name");
        QTest::newRow("no surgery") << "" << "Dr Anne O'Brien";
        // A name made only of spaces counts as missing, so the required-field check trims before
        // testing.
        QTest::newRow("no name") << "Hyde Park Surgery" << "  ";
    }
    void theMarkedFieldsAreRequired()
    {
        QFETCH(QString, surgery);
        QFETCH(QString, name);
        GeneralPractitioner d = doctor("", "");
        d.surgery = surgery;
        d.name = name;
        // The check fails before anything is written, so no Doctor row appears.
        QCOMPARE(savePractitioner(f->svc(), d), std::nullopt);
        QCOMPARE(f->prompter().texts(), QStringList{"Items marked * require data"});
        QCOMPARE(f->prompter().shown().front().title, QStringLiteral("Minimum information required"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Doctor'"), qint64(0));
    }

    void aNewPractitionerTakesTheNextPayrollIdAndIsLinkedAndListed()
    {
        const std::optional<int> first = savePractitioner(f->svc(), doctor("Meanwood Group Practice", "Dr Fiona Grant"));
        const std::optional<int> second = savePractitioner(f->svc(), doctor("Hyde Park Surgery", "Dr Anne O'Brien"));
        // The ids 500 and 501 come from PatNo, which then reads 502, so each new save takes the
        // counter's value and then advances it.
        QCOMPARE(first, std::optional<int>(500));
        QCOMPARE(second, std::optional<int>(501));
        QCOMPARE(f->count(u"SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'PatNo'"), qint64(502));
        // BySurgery puts Hyde Park before Meanwood, and fullName joins surgery and name with two
        // spaces; ByName puts "Dr Anne" before "Dr Fiona".
        QCOMPARE(generalPractitioners(f->db(), DoctorOrder::BySurgery).front().fullName(),
                 QStringLiteral("Hyde Park Surgery  Dr Anne O'Brien"));
        QCOMPARE(generalPractitioners(f->db(), DoctorOrder::ByName).front().name, QStringLiteral("Dr Anne O'Brien"));
        linkPractitioner(f->db(), test::MedicalFixture::Patient, *second);
        QCOMPARE(practitionerOf(f->db(), test::MedicalFixture::Patient), *second);

        GeneralPractitioner edited = *generalPractitioner(f->db(), *second);
        edited.telephone = QStringLiteral("0113 496 0999");
        // Saving an existing id returns the same id and updates the row, so there are still two
        // Doctor rows.
        QCOMPARE(savePractitioner(f->svc(), edited), second);
        QCOMPARE(generalPractitioner(f->db(), *second)->telephone, QStringLiteral("0113 496 0999"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'Doctor'"), qint64(2));
    }

    void deletingAsksAndUnlinksThePatients()
    {
        const int id = *savePractitioner(f->svc(), doctor("Hyde Park Surgery", "Dr Anne O'Brien"));
        linkPractitioner(f->db(), test::MedicalFixture::Patient, id);
        // The first confirmation is answered no and leaves the practitioner; the second is
        // answered yes, which deletes it and sets the patient's link to 0 while the patient row
        // stays.
        f->prompter().answerNo().answerYes();
        QVERIFY(!deletePractitioner(f->svc(), id));
        QVERIFY(generalPractitioner(f->db(), id));
        QVERIFY(deletePractitioner(f->svc(), id));
        QVERIFY(!generalPractitioner(f->db(), id));
        QCOMPARE(practitionerOf(f->db(), test::MedicalFixture::Patient), 0);
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Payroll ID` = ?", {test::MedicalFixture::Patient}),
                 qint64(1));
    }
};

KEST_TEST(PractitionersTest)
#include "PractitionersTest.moc"
