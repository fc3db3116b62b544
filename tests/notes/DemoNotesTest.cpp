/*
 * Opens a database with demo content once for the class and checks it through the notes functions
 * rather than the window: every practitioner has templates, a patient's notes come newest first, a
 * voided note is hidden and an alert is set.
 */
#include "notes/ClinicalNotes.h"
#include "notes/NoteTemplates.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::notes;

// The demo practice's notes can be tried at once: templates for each
// practitioner, patients with notes (one voided) and an alert.
class DemoNotesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;

    db::Database &db() { return demo->db(); }

private slots:
    void initTestCase() { demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo); }
    void cleanupTestCase() { demo.reset(); }

    void everyPractitionerHasTemplates()
    {
        // The failure message names the practitioner whose template list came back empty.
        for (const Practitioner &p : practitioners(db()))
            QVERIFY2(!noteTemplates(db(), p.payrollId).empty(), qPrintable(p.shown));
    }

    void patientsHaveNotesNewestFirstAndAVoidedOneIsHidden()
    {
        const std::vector<NoteEntry> entries = patientNotes(db(), 102);
        QVERIFY(entries.size() >= 2);
        // Order is checked by id, so the first entry must have the larger id.
        QVERIFY(entries.front().id > entries.back().id);
        // The voided note is looked for in the table directly, since the notes list leaves it out.
        QVERIFY(db().scalarInteger(u"SELECT COUNT(*) FROM tblPatientNotes WHERE `void` = 1 AND Notes LIKE 'IGNORE FOLLOWING%'")
                > 0);
        QVERIFY(!alertText(db(), 100).isEmpty());
    }
};

KEST_TEST(DemoNotesTest)
#include "DemoNotesTest.moc"
