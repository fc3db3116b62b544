#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }

// The patient's account: the postings of `Transaction`. A posting is only
// ever added; a correction is a posting of its own. Amounts keep one sign
// rule on both sides: what is charged (owed by the patient, earned by the
// dentist) is negative, what is paid is positive, so a side's sum is its
// balance (negative: still owed).
namespace kest::accounts {

// Cost pools (`Cost Pool`.`CostPoolCode`) the program posts to.
inline const QString NhsTreatmentPool = QStringLiteral("1020");
inline const QString NhsPaymentPool = QStringLiteral("1021");
inline const QString NhsPatientPaymentPool = QStringLiteral("1022");
inline const QString PrivateTreatmentPool = QStringLiteral("1030");
inline const QString PrivatePaymentPool = QStringLiteral("1031");
inline const QString SundriesPool = QStringLiteral("1035");

struct Posting {
    int id = 0;
    int accountHolder = 0;   // the patient's payroll id
    int course = 0;          // `Ref`: a Treatment Header id; 0 for none
    int typeRef = 0;         // `TypeRef`: the record the posting comes from; 0 for none
    QString item;
    Money patient;           // `Cinout`
    Money dentist;           // `DCinout`
    QDate date;
    QString type;
    QString costPool;
    int dentistId = 0;
    QString paymentMethod;
    QString event;
    QString notes;
};

// A course or record reference as the account shows it: empty for none (0).
QString referenceText(int id);

// The one write of the ledger: adds the posting and answers its id.
int addPosting(db::Database &db, const Posting &posting);

std::optional<Posting> findPosting(db::Database &db, int id);

// The patient's postings that carry an amount, oldest first.
std::vector<Posting> postingsOf(db::Database &db, int patient);

struct Balance {
    Money patient;
    Money dentist;
    bool isZero() const { return patient.isZero() && dentist.isZero(); }
};

// The sums of the patient's postings by course and originating record, leaving
// out those that come to nothing on both sides; in course order.
struct CourseBalance {
    int accountHolder = 0;
    int course = 0;
    int typeRef = 0;
    Balance balance;
};
std::vector<CourseBalance> courseBalances(db::Database &db, int patient);

Balance accountBalance(db::Database &db, int patient);
// The sums of postings already read.
Balance balanceOf(const std::vector<Posting> &postings);
Balance courseBalance(db::Database &db, int patient, int course);
// The course's postings of one cost pool.
Balance coursePoolBalance(db::Database &db, int patient, int course, const QString &costPool);

// The dentist of the course's postings (the first that names one); 0 for none.
int dentistOfCourse(db::Database &db, int course);

// Amounts written as Null by other programs become 0.
void zeroNullAmounts(db::Database &db);

// Who the account belongs to, as the account window and the statement name them.
struct AccountNames {
    QString patient;     // "Mrs Siân Jones"
    QString dentist;     // the patient's dentist, "Dr Helen Ashworth"; empty for none
    bool found = false;
};
AccountNames accountNames(db::Database &db, int patient);

} // namespace kest::accounts
