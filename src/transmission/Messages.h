#pragma once

#include "practice/PrintDocument.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

// The lines the payment authority sent, as the practice reads and archives them.
namespace kest::transmission {

inline const QString PrintMessageTitle = QStringLiteral("Print Message");

// The five kinds of line by the names people see: "Response", "Service Payment",
// "Bulletin", "Acknowledgement", "Payment Schedule".
QStringList messageTypeNames();
QString messageTypeName(const QString &type);
// The `Report`.`Type` of a name; "" for none.
QString messageTypeOf(const QString &name);

struct MessageLine {
    int id = 0;
    QString type;
    QString claimNo;
    QString contract;
    QString message;
    QString serialNo;
    QString patient;        // `PatDetails`
    QDate dateSent;
    QDateTime created;
};

// At most one filter is set.
struct MessageFilter {
    QString type = {};      // a `Report`.`Type`
    QString serialNo = {};  // a schedule
    int claim = 0;
};

// The dentist's contract as the claims window shows it: its first 14 characters.
QString dentistContract(db::Database &db, int dentist);

// The unarchived lines with more to say than 3 characters, for the contract
// or for every contract ("0"), newest first.
std::vector<MessageLine> messageLines(db::Database &db, const QString &contract, const MessageFilter &filter = {});
// Every schedule (`SerialNo`) of the stored lines.
QStringList scheduleNumbers(db::Database &db);
// "Mrs Sian Jones": title, forename and surname of the claim's patient; "" for none.
QString claimPatientTitleName(db::Database &db, int claim);

// The line after the current one in a list; the last stays current.
std::optional<MessageLine> nextLine(const std::vector<MessageLine> &lines, int currentId);

void archiveMessage(db::Database &db, int id);
// After "Are you sure you wish to delete this message?": archived.
bool deleteMessage(db::Database &db, platform::Prompter &prompter, int id);
// After "Claim will re-appear in Reconcile. Do you wish to continue?": the
// line's claim back among the paid claims. A claim already posted to the
// account or deleted is not brought back (it would be posted twice).
bool returnToReconcile(db::Database &db, platform::Prompter &prompter, const MessageLine &line);

// Asks "Print Current? No to print All Messages"; the current line, or all
// unarchived responses of the contract. nullopt when cancelled.
std::optional<practice::PrintDocument> messagesDocumentToPrint(db::Database &db, platform::Prompter &prompter,
                                                              const QString &contract,
                                                              const std::optional<MessageLine> &current,
                                                              const QDateTime &now);
practice::PrintDocument messagesDocument(db::Database &db, const std::vector<MessageLine> &lines, const QDateTime &now);

} // namespace kest::transmission
