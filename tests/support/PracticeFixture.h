#pragma once

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <memory>

namespace kest::test {

// A practice database holding the practice's own row (its letter head) and
// one dentist, with services over it: the ground of the tests that work on
// patients' claims, charts and accounts.
struct PracticeFixture {
    static constexpr int Dentist = 2;

    std::unique_ptr<TestDatabase> database = std::make_unique<TestDatabase>();
    std::unique_ptr<TestServices> services = std::make_unique<TestServices>(database->db());

    PracticeFixture()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Forenames`, `Surname`, `Address1`, `Town`, "
                  u"`Post Code`, `Telephone No`, `E-Mail`) VALUES (1, 'Practice', 'Kestrel Lane', 'Dental Practice', "
                  u"'14 Kestrel Lane', 'Leeds', 'LS6 3EX', '0113 496 0321', 'reception@kestrellane.example')");
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, "
                  u"`Health Service Number`) VALUES (?, 'Dentist', 'Dr', 'Helen', 'Ashworth', '123456/0001')",
                  {Dentist});
    }

    db::Database &db() { return database->db(); }
};

} // namespace kest::test
