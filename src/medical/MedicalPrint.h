#pragma once

#include "practice/PrintDocument.h"

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::medical {

// The questionnaire as the patient checks and signs it: the patient's details
// and practitioner, "Date Taken: ", each question with its answer and
// details, and the practice's printed texts. It goes through the print tables
// (`tblMedicalHistoryHeader`, `tblMedicalHistoryPrint`), records the date on
// the patient (`Reports To`) and clears the header afterwards.
practice::PrintDocument medicalHistoryPrintOut(practice::Services &services, int recordId);

// The printed texts in use (`tblmedtemp`, in order) and the two copies they
// are filled from: the practice's own and the one supplied with the program.
struct PrintedText {
    int id = 0;
    QString place;   // txtConst
    QString text;    // txtDescription
};
std::vector<PrintedText> printedTexts(db::Database &db);
void setPrintedText(db::Database &db, int id, const QString &text);

enum class PrintedTextCopy { PracticeOwn, Supplied };
void usePrintedTexts(db::Database &db, PrintedTextCopy copy);
// Keeps the texts in use as the practice's own copy and says so.
void savePrintedTextsAsPracticeOwn(practice::Services &services);

} // namespace kest::medical
