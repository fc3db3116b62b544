/*
 * Calls the practitioner and note-template functions directly on a NotesFixture that the class
 * builds once. The fixture is reset before each test, and cleanup requires that every queued
 * answer was used. Validation messages and the delete confirmation go through the scripted
 * prompter, so tests queue answers and compare its recorded texts. They also read the templates
 * table back through the fixture.
 */
#include "NotesFixture.h"
#include "notes/ClinicalNotes.h"
#include "notes/NoteTemplates.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::notes;

// The practitioners and their note templates.
class NoteTemplatesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::NotesFixture> f;

    // Titles in the order noteTemplates returns them, which the comparisons depend on.
    QStringList titles(int dentist)
    {
        QStringList list;
        for (const NoteTemplate &note : noteTemplates(f->db(), dentist))
            list << note.title;
        return list;
    }

private slots:
    void initTestCase() { f = std::make_unique<test::NotesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void thePractitionerListHoldsDentistsAndHygienists()
    {
        const std::vector<Practitioner> list = practitioners(f->db());
        // Only the fixture dentist and the hygienist appear; the patient row in the same employee
        // table is left out.
        QCOMPARE(list.size(), size_t(2));
        // shown puts the surname, two spaces, then the forenames; name puts the title first, then
        // the forenames and surname.
        QCOMPARE(list.front().shown, QStringLiteral("Ashworth  Helen"));
        QCOMPARE(list.front().name, QStringLiteral("Dr Helen Ashworth"));
        QCOMPARE(list.back().payrollId, test::NotesFixture::Hygienist);
    }

    void eachPractitionerSeesTheirOwnTemplatesByTitle()
    {
        f->addTemplate(QStringLiteral("Extraction"), QStringLiteral("XLA under LA"), test::NotesFixture::Dentist);
        const int exam = f->addTemplate(QStringLiteral("Examination"), QStringLiteral("Soft tissues NAD"),
                                        test::NotesFixture::Dentist);
        // Titles come back sorted, not in insertion order, since Extraction was added first.
        QCOMPARE(titles(test::NotesFixture::Dentist), (QStringList{"Examination", "Extraction"}));
        QCOMPARE(titles(test::NotesFixture::Hygienist), QStringList());
        // Payroll id 0 returns every practitioner's templates.
        QCOMPARE(titles(0), (QStringList{"Examination", "Extraction"}));
        QCOMPARE(templateText(f->db(), exam), QStringLiteral("Soft tissues NAD"));
    }

    void aTemplateNeedsATitleAndAText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A title of only a space counts as missing.
        QTest::newRow("no title") << " " << "Soft tissues NAD";
        QTest::newRow("no text") << "Examination" << "";
    }
    void aTemplateNeedsATitleAndAText()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Id 0 asks for a new template; nullopt means nothing was saved and no row was written.
        QCOMPARE(saveNoteTemplate(f->svc(), {0, title, text, test::NotesFixture::Dentist}), std::nullopt);
        QCOMPARE(f->prompter().texts(), QStringList{"Information missing from either Title or Text box"});
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblClinicalNotesCustom"), qint64(0));
    }

    void templatesAreSavedEditedAndDeletedAfterAsking()
    {
        // Id 0 inserts and returns the new row's id, used for the edit and deletes below.
        const std::optional<int> id =
            saveNoteTemplate(f->svc(), {0, QStringLiteral("Scale & polish"), QStringLiteral("OHI given; \"TePe\" size 2"),
                                        test::NotesFixture::Hygienist});
        QVERIFY(id);
        QCOMPARE(f->text(u"SELECT theDateCreated FROM tblClinicalNotesCustom WHERE id = ?", {*id}),
                 QStringLiteral("2026-12-04 10:30:00"));
        // Saving with an existing id updates that row and returns the same id.
        QCOMPARE(saveNoteTemplate(f->svc(), {*id, QStringLiteral("Scale & polish"), QStringLiteral("OHI given"),
                                             test::NotesFixture::Hygienist}),
                 id);
        QCOMPARE(noteTemplate(f->db(), *id)->text, QStringLiteral("OHI given"));
        // Answers are used in order: No for the first delete, Yes for the second.
        f->prompter().answerNo().answerYes();
        // A declined confirmation returns false and keeps the row.
        QVERIFY(!deleteNoteTemplate(f->svc(), *id));
        QVERIFY(deleteNoteTemplate(f->svc(), *id));
        QCOMPARE(f->prompter().texts(), (QStringList{"Are you sure?", "Are you sure?"}));
        QVERIFY(!noteTemplate(f->db(), *id));
    }
};

KEST_TEST(NoteTemplatesTest)
#include "NoteTemplatesTest.moc"
