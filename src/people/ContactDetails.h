#pragma once

#include "people/PostalAddress.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::people {

// What the communication windows show of the patient's own row.
struct PatientDetails {
    int payrollId = 0;
    QString title;
    QString forenames;
    QString surname;
    QDate dateOfBirth;
    PostalAddress address;
    QString telephone;
    QString mobile;
    QString fax;
    QString businessNo;
    QString email;
    int dentistId = 0;
};
std::optional<PatientDetails> patientDetails(db::Database &db, int payrollId);

// The patient's communication and recall row of `tblContacts2`. Ids of the
// pick lists are 0 when none is chosen.
struct ContactDetails {
    bool saved = false; // the patient has a row
    QString accountNo;
    QString mailDay;
    QString day;
    int departmentId = 0;
    int organisationId = 0;
    int categoryId = 0;
    int positionId = 0;
    QString directLine;
    QString directFax;
    QDate lastMail;
    std::optional<int> campaignId;
    std::optional<int> recallLevel;
    std::optional<int> recallFrequency;
    QDate lastVisit;
};
ContactDetails contactDetailsOf(db::Database &db, int patientId);

// Category and position are required ("Items marked * must be entered");
// adds the patient's row when missing and writes every column. Answers
// whether it saved.
bool saveContactDetails(practice::Services &services, int patientId, const ContactDetails &details);
// Asks first; answers whether the row was deleted.
bool deleteContactDetails(practice::Services &services, int patientId);

// The recall part alone, as the hospital/contact window edits it.
struct RecallDetails {
    std::optional<int> recallLevel;
    std::optional<int> recallFrequency;
    QDate lastMail;
    QDate lastVisit;
};
void saveRecallDetails(practice::Services &services, int patientId, const RecallDetails &recall);

struct PickItem {
    int id = 0;
    QString text;
};
enum class ContactPickList { Position, Category, Department, Organisation };
// The choices of one pick list, in name order.
std::vector<PickItem> contactPickList(db::Database &db, ContactPickList list);

} // namespace kest::people
