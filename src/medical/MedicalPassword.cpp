#include "medical/MedicalPassword.h"

#include "db/Database.h"
#include "practice/Passwords.h"
#include "practice/PracticeSettings.h"

namespace kest::medical {

namespace {

// The value every practice starts with until it sets its own.
constexpr char DefaultPassword[] = "mH7#kD2!vQ9$xL4p";

} // namespace

void ensureMedicalPassword(db::Database &db)
{
    if (!practice::globalItemExists(db, PasswordItem))
        practice::ensureGlobalItem(db, PasswordItem, practice::hashPassword(QString::fromLatin1(DefaultPassword)), 1);
}

bool medicalPasswordMatches(db::Database &db, const QString &typed)
{
    ensureMedicalPassword(db);
    return practice::passwordMatches(practice::getGlobalText(db, PasswordItem), typed);
}

} // namespace kest::medical
