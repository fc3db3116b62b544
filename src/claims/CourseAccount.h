#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

// The patient's account as processing a course needs it. The ledger sits
// above the claims, so it comes in through this interface; the accounts
// subsystem provides the one the program uses.
namespace kest::claims {

// The kinds of money a processed course puts on the account.
enum class CourseMoneyKind { NhsTreatment, PrivateTreatment, Sundries };

// Both sides of the account, in the ledger's sign: a charge is negative.
struct AccountSides {
    Money patient;
    Money dentist;
};

struct CoursePosting {
    CourseMoneyKind kind = CourseMoneyKind::NhsTreatment;
    int patient = 0;      // the account holder
    int course = 0;
    int form = 0;         // the claim form the money comes from
    int dentist = 0;
    QString item;
    QString notes;
    AccountSides amount;
    QDate date;
};

class CourseAccount {
public:
    virtual ~CourseAccount() = default;
    // What the course's postings of the kind come to.
    virtual AccountSides posted(int patient, int course, CourseMoneyKind kind) = 0;
    // What the sundries sold with the course charge (positive).
    virtual Money courseSundries(int course) = 0;
    // The patient's whole account.
    virtual AccountSides balance(int patient) = 0;
    virtual void post(const CoursePosting &posting) = 0;
};

} // namespace kest::claims
