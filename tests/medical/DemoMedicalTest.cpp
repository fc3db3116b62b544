/*
 * Checks the demo database's medical histories, built once for all cases. Patient 105 has two
 * records under different wordings; the later record uses the newest template, has two extra
 * questions and holds only yes or no answers. Patient 101's first record is voided, and the
 * practice has three general practitioners, one of them assigned to patient 110.
 */
#include "medical/GeneralPractitioners.h"
#include "medical/MedicalHistory.h"
#include "medical/MedicalWording.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::medical;

// The demo practice's medical histories can be tried at once: two wordings,
// questionnaires old and new, one voided, further questions and GPs.
class DemoMedicalTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;

    db::Database &db() { return demo->db(); }

private slots:
    void initTestCase() { demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo); }
    void cleanupTestCase() { demo.reset(); }

    void patientsHaveQuestionnairesUnderTheWordingOfTheirDay()
    {
        const std::vector<int> ids = recordIds(db(), 105);
        QCOMPARE(ids.size(), size_t(2));
        const MedicalRecord old = *loadRecord(db(), ids.front());
        const MedicalRecord current = *loadRecord(db(), ids.back());
        // Question 23 differs between the two templates, which shows that the older record keeps
        // the wording of its own template.
        QCOMPARE(loadWording(db(), old.templateId).at(23), QStringLiteral("Do you smoke or use tobacco?"));
        QCOMPARE(loadWording(db(), current.templateId).at(23),
                 QStringLiteral("Do you smoke, vape or chew tobacco (\"paan\", \"gutkha\")?"));
        QCOMPARE(current.templateId, newestTemplate(db()));
        QCOMPARE(current.extras.size(), size_t(2));
        for (const QString &answer : current.answers)
            QVERIFY(answer == AnswerYes || answer == AnswerNo);
        QVERIFY(loadRecord(db(), recordIds(db(), 101).front())->voided);
    }

    void patientsHaveTheirPractitioners()
    {
        QCOMPARE(generalPractitioners(db(), DoctorOrder::BySurgery).size(), size_t(3));
        // The id from practitionerOf must name an existing practitioner.
        QVERIFY(generalPractitioner(db(), practitionerOf(db(), 110)));
    }
};

KEST_TEST(DemoMedicalTest)
#include "DemoMedicalTest.moc"
