#include "medical/MedicalWording.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "medical/MedicalHistory.h"
#include "medical/MedicalPassword.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::medical {

namespace {

// The wording table of a template, named by its id.
QString wordingTableName(int templateId)
{
    return QStringLiteral("tblmedhistorytmptxt%1").arg(templateId);
}

QString wordingTable(int templateId)
{
    return db::quoteIdentifier(wordingTableName(templateId));
}

void ensureWordingTable(db::Database &db, int templateId)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                           "`id` INT NOT NULL AUTO_INCREMENT, `MedIndex` INT NULL DEFAULT NULL, "
                           "`MedDescriptionTxt` VARCHAR(250) NULL DEFAULT NULL, `DummyIndex` INT NULL DEFAULT NULL, "
                           "PRIMARY KEY (`id`), INDEX `MedIndex` (`MedIndex`)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=latin1 COLLATE='latin1_swedish_ci'")
                .arg(wordingTable(templateId)));
}

QString columnWording(int question)
{
    return QString(questionColumns().at(size_t(question))).replace(QLatin1Char('_'), QLatin1Char(' '));
}

} // namespace

int newestTemplate(db::Database &db)
{
    return int(db.scalarInteger(u"SELECT Max(tblmedtemplatehdr.ID) AS MaxOfID FROM tblmedtemplatehdr"));
}

QStringList loadWording(db::Database &db, int templateId)
{
    QStringList wording;
    for (int q = 0; q < QuestionCount; ++q)
        wording << columnWording(q);
    // A template without its table (never written) words its questions as the columns do.
    // Made only where a template is created: making a table would end a caller's transaction.
    if (templateId == 0 || !db::storedTableName(db, wordingTableName(templateId)))
        return wording;
    // One workstation's copy at a time: the table is the practice's, the wording the record's.
    db::Transaction transaction(db);
    db.exec(u"DELETE FROM tblMedicalHistoryTxt");
    db.exec(QStringLiteral("INSERT INTO tblMedicalHistoryTxt (MedIndex, MedDescriptionTxt) "
                           "SELECT MedIndex, MedDescriptionTxt FROM %1 ORDER BY id")
                .arg(wordingTable(templateId)));
    for (const db::Row row : db.query(u"SELECT MedIndex, MedDescriptionTxt FROM tblMedicalHistoryTxt ORDER BY id")) {
        const int question = row.int32(u"MedIndex") - 1;
        if (question >= 0 && question < QuestionCount && !row.isNull(u"MedDescriptionTxt"))
            wording[question] = row.text(u"MedDescriptionTxt");
    }
    transaction.commit();
    return wording;
}

std::optional<int> createWordingTemplate(practice::Services &services, const QStringList &wording)
{
    const std::optional<QString> typed = services.prompter.askPassword(
        QStringLiteral("Create new template from current Description"), QStringLiteral("Enter Password"));
    if (!typed)
        return std::nullopt;
    db::Database &db = services.db;
    if (!medicalPasswordMatches(db, *typed)) {
        services.prompter.inform(QStringLiteral("Incorrect password"), QStringLiteral("Enter Password"));
        return std::nullopt;
    }
    db.exec(u"INSERT INTO tblmedtemplatehdr (dateCreated) VALUES (CURDATE())");
    const int templateId = int(db.lastInsertId());
    try {
        // The table's DDL commits by itself, so the header is taken back by hand on a failure.
        ensureWordingTable(db, templateId);
        db::Transaction transaction(db);
        for (int q = 0; q < QuestionCount && q < wording.size(); ++q)
            db.exec(QStringLiteral("INSERT INTO %1 (MedIndex, MedDescriptionTxt, DummyIndex) VALUES (?, ?, ?)")
                        .arg(wordingTable(templateId)),
                    {q + 1, wording.at(q), templateId});
        transaction.commit();
    } catch (...) {
        db.exec(u"DELETE FROM tblmedtemplatehdr WHERE ID = ?", {templateId});
        throw;
    }
    return templateId;
}

} // namespace kest::medical
