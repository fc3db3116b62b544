#include "medical/MedicalPassword.h"

#include "db/Database.h"
#include "practice/Passwords.h"
#include "practice/PracticeSettings.h"

#include <sodium.h>

namespace kest::medical {

namespace {

// The value every practice starts with until it sets its own.
constexpr char DefaultPassword[] = "mH7#kD2!vQ9$xL4p";

// Compares in constant time: equal-length digests of both, then sodium_memcmp.
bool sameClearText(const QString &stored, const QString &typed)
{
    if (sodium_init() < 0)
        return false;
    auto digest = [](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
        crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), size_t(out.size()),
                           reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()), nullptr, 0);
        return out;
    };
    const QByteArray a = digest(stored);
    const QByteArray b = digest(typed);
    return sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

void ensureMedicalPassword(db::Database &db)
{
    if (!practice::globalItemExists(db, PasswordItem))
        practice::ensureGlobalItem(db, PasswordItem, practice::hashPassword(QString::fromLatin1(DefaultPassword)), 1);
}

bool medicalPasswordMatches(db::Database &db, const QString &typed)
{
    ensureMedicalPassword(db);
    const QString stored = practice::getGlobalText(db, PasswordItem);
    if (practice::isPasswordHash(stored))
        return practice::verifyPassword(stored, typed);
    return !stored.isEmpty() && sameClearText(stored, typed);
}

} // namespace kest::medical
