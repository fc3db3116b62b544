#pragma once

#include "db/Database.h"
#include "support/TestDatabase.h"

#include <memory>

namespace kest::test {

// A practice database holding the practice's own row and one dentist, with
// services over it: the ground of the tests that work on patients' claims
// and charts.
struct PracticeFixture {
    static constexpr int Dentist = 2;

    std::unique_ptr<TestDatabase> database = std::make_unique<TestDatabase>();
    std::unique_ptr<TestServices> services = std::make_unique<TestServices>(database->db());

    PracticeFixture()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Forenames`, `Surname`, `Address1`, `Town`, "
                  u"`Post Code`) VALUES (1, 'Practice', 'Kestrel Lane', 'Dental Practice', '14 Kestrel Lane', "
                  u"'Leeds', 'LS6 3EX')");
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, "
                  u"`Health Service Number`) VALUES (?, 'Dentist', 'Dr', 'Helen', 'Ashworth', '123456/0001')",
                  {Dentist});
    }

    db::Database &db() { return database->db(); }
};

} // namespace kest::test
