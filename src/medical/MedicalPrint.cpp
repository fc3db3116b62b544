/*
 * Builds the medical-history print-out by staging data in shared tables and reading it back.
 * fillHeader and fillPrintRows rewrite tblMedicalHistoryHeader and tblMedicalHistoryPrint,
 * addPatientBlock and addQuestions build the document from them, and the header is blanked again
 * afterwards, all in one transaction. The closing paragraphs come from tblmedtemp, which
 * usePrintedTexts refills from one of two stored copies and savePrintedTextsAsPracticeOwn saves as
 * the practice's copy. Printing also stamps the patient's `Reports To` with the print date, which
 * lastPrinted reads back.
 */
#include "medical/MedicalPrint.h"

#include "core/DateText.h"
#include "core/TextParts.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "medical/GeneralPractitioners.h"
#include "medical/MedicalHistory.h"
#include "medical/MedicalWording.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::medical {

namespace {

void fillHeader(db::Database &db, int patient)
{
    // Emptied first, so addPatientBlock's LIMIT 1 can read only this patient's header. An unknown
    // patient leaves the table empty, and the block is then skipped.
    db.exec(u"DELETE FROM tblMedicalHistoryHeader");
    const db::ResultSet rows = db.query(u"SELECT * FROM `Employee Data` WHERE `Payroll ID` = ?", {patient});
    if (rows.isEmpty())
        return;
    const db::Row p = rows.first();
    // A `doctornu` that matches no doctor row gives nullopt, and medDrInfo is then stored empty.
    const std::optional<GeneralPractitioner> doctor = generalPractitioner(db, p.int32(u"doctornu"));
    // Address lines, town and county are joined with commas; the postcode is kept apart in
    // medPostcode.
    const QString address = joinNonEmpty({p.text(u"Address1"), p.text(u"Address2"), p.text(u"Address3"),
                                        p.text(u"Town"), p.text(u"County")},
                                       QStringLiteral(", "));
    db.exec(u"INSERT INTO tblMedicalHistoryHeader (medTitle, medName, medDOB, medAddress, medPostcode, medEmail, "
            u"medHomePhone, medWorkPhone, medJob, medSex, medDrInfo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {p.text(u"Title"), joinNonEmpty({p.text(u"Forenames"), p.text(u"Surname")}, QStringLiteral(" ")),
             toDisplayDate(p.date(u"Date of Birth")), address, p.text(u"Post Code"), p.text(u"E-Mail"),
             p.text(u"Telephone No"), p.text(u"Mobile No"), p.text(u"Department"), p.text(u"Sex"),
             doctor ? doctor->printedDetails() : QString()});
}

void fillPrintRows(db::Database &db, const MedicalRecord &record)
{
    db.exec(u"Delete from tblMedicalHistoryPrint");
    const QString insert = QStringLiteral("INSERT INTO tblMedicalHistoryPrint (Description, Result, Details) VALUES (?, ?, ?)");
    // The wording of the template the record was taken under, indexed the same way as the answers.
    const QStringList wording = loadWording(db, record.templateId);
    // Fixed questions go in first, in question order, then the extras in id order; addQuestions
    // reads the rows back by id in that order.
    for (int q = 0; q < QuestionCount; ++q)
        db.exec(insert, {wording.at(q), db::SqlValue::textOrNull(record.answers.at(size_t(q))),
                         joinNonEmpty({record.details.at(size_t(q)), record.customTexts.at(size_t(q))}, QStringLiteral("; "))});
    for (const ExtraAnswer &extra : record.extras)
        db.exec(insert, {extra.description, db::SqlValue::textOrNull(extra.result),
                         joinNonEmpty({extra.details, extra.customText}, QStringLiteral("; "))});
}

void addPatientBlock(db::Database &db, practice::PrintDocument &document)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM tblMedicalHistoryHeader ORDER BY id LIMIT 1");
    if (rows.isEmpty())
        return;
    const db::Row h = rows.first();
    document.addFields({{QStringLiteral("Patient"), joinNonEmpty({h.text(u"medTitle"), h.text(u"medName")}, QStringLiteral(" "))},
                        {QStringLiteral("Date of birth"), h.text(u"medDOB")},
                        {QStringLiteral("Sex"), h.text(u"medSex")},
                        {QStringLiteral("Address"), joinNonEmpty({h.text(u"medAddress"), h.text(u"medPostcode")}, QStringLiteral(", "))},
                        {QStringLiteral("Home telephone"), h.text(u"medHomePhone")},
                        {QStringLiteral("Mobile"), h.text(u"medWorkPhone")},
                        {QStringLiteral("E-mail"), h.text(u"medEmail")},
                        {QStringLiteral("Occupation"), h.text(u"medJob")},
                        {QStringLiteral("General medical practitioner"),
                         h.text(u"medDrInfo").replace(QLatin1Char('\n'), QStringLiteral(", "))}});
}

void addQuestions(db::Database &db, practice::PrintDocument &document)
{
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Question"), practice::Align::Left, 9},
                     {QStringLiteral("Yes"), practice::Align::Centre, 1},
                     {QStringLiteral("No"), practice::Align::Centre, 1},
                     {QStringLiteral("Details"), practice::Align::Left, 6}};
    // A Result of '1' puts an X under Yes and '2' puts one under No; any other value, unanswered
    // included, leaves both blank.
    for (const db::Row row : db.query(u"SELECT tblMedicalHistoryPrint.Description, if(Result='1','X',' ') AS Yes, "
                                      u"if(Result='2','X',' ') AS No, Details FROM tblMedicalHistoryPrint ORDER BY id"))
        table.rows.push_back({row.text(u"Description"), row.text(u"Yes"), row.text(u"No"), row.text(u"Details")});
    document.addTable(std::move(table));
}

void clearHeader(db::Database &db)
{
    // Blanks the personal fields without deleting the row; the next fillHeader deletes every
    // header row anyway.
    db.exec(u"UPDATE tblMedicalHistoryHeader SET medName = Null, medDOB = Null, medAddress = Null, "
            u"medHomePhone = Null, medEmail = Null, medJob = Null, medSex = Null, medWorkPhone = Null, "
            u"medPostcode = Null, medTitle = Null, medLastVisit = Null, medDrInfo = Null");
}

void copyPrintedTexts(db::Database &db, const QString &from, const QString &to, bool withIndex)
{
    // Replaces all of the target table's rows with the source's rows.
    db.exec(QStringLiteral("DELETE FROM %1").arg(to));
    // With withIndex set, each copied row gets DummyIndex 1 and rows are copied in id order. For
    // example, saving to tblmedtempprt runs INSERT INTO tblmedtempprt (txtConst, txtDescription,
    // DummyIndex) SELECT txtConst, txtDescription, 1 FROM tblmedtemp ORDER BY id.
    db.exec(QStringLiteral("INSERT INTO %1 (txtConst, txtDescription%2) SELECT txtConst, txtDescription%3 FROM %4 %5")
                .arg(to, withIndex ? QStringLiteral(", DummyIndex") : QString(),
                     withIndex ? QStringLiteral(", 1") : QString(), from,
                     withIndex ? QStringLiteral("ORDER BY id") : QString()));
}

} // namespace

practice::PrintDocument medicalHistoryPrintOut(practice::Services &services, int recordId)
{
    db::Database &db = services.db;
    const std::optional<MedicalRecord> record = loadRecord(db, recordId);
    practice::PrintDocument document;
    document.title = MedicalHistoryTitle;
    document.letterhead = practice::practiceLetterhead(db);
    document.printed = services.clock.now().date();
    // An unknown record gives a document with only the title, letterhead and date, and nothing is
    // written.
    if (!record)
        return document;
    // The print tables are the practice's: one workstation fills and reads them at a time.
    db::Transaction transaction(db);
    fillHeader(db, record->patient);
    fillPrintRows(db, *record);
    addPatientBlock(db, document);
    document.addParagraph(QStringLiteral("Date Taken: ") + toDisplayDate(record->taken));
    addQuestions(db, document);
    for (const PrintedText &text : printedTexts(db))
        document.addParagraph(text.text);
    document.addParagraph(QStringLiteral("Signed: ______________________________    Date: ______________"));
    // The print date is stamped on the patient when the document is built; lastPrinted reads it
    // back.
    db.exec(u"UPDATE `Employee Data` SET `Reports To` = ? WHERE `Payroll ID` = ?",
            {toSqlDate(document.printed), record->patient});
    // Cleared before the commit so no patient's details stay in the shared header table.
    clearHeader(db);
    transaction.commit();
    return document;
}

std::vector<PrintedText> printedTexts(db::Database &db)
{
    std::vector<PrintedText> texts;
    for (const db::Row row : db.query(u"SELECT id, txtConst, txtDescription FROM tblmedtemp ORDER BY id"))
        texts.push_back({row.int32(u"id"), row.text(u"txtConst"), row.text(u"txtDescription")});
    return texts;
}

void setPrintedText(db::Database &db, int id, const QString &text)
{
    db.exec(u"UPDATE tblmedtemp SET txtDescription = ? WHERE id = ?", {db::SqlValue::textOrNull(text), id});
}

void usePrintedTexts(db::Database &db, PrintedTextCopy copy)
{
    db::Transaction transaction(db);
    // PracticeOwn restores from tblmedtempprt, the copy that savePrintedTextsAsPracticeOwn writes;
    // any other choice restores from tblmedtempprt1.
    copyPrintedTexts(db, copy == PrintedTextCopy::PracticeOwn ? QStringLiteral("tblmedtempprt") : QStringLiteral("tblmedtempprt1"),
                     QStringLiteral("tblmedtemp"), false);
    transaction.commit();
}

void savePrintedTextsAsPracticeOwn(practice::Services &services)
{
    // Replaced inside one transaction rather than dropped and made again, so a
    // failure keeps the practice's previous copy.
    db::Transaction transaction(services.db);
    copyPrintedTexts(services.db, QStringLiteral("tblmedtemp"), QStringLiteral("tblmedtempprt"), true);
    transaction.commit();
    services.prompter.inform(QStringLiteral("New Templated created successfully"), MedicalHistoryTitle);
}

} // namespace kest::medical
