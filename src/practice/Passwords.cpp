/*
 * Hashes and checks login passwords with libsodium, initialising the library before any call. New
 * passwords are stored as crypto_pwhash strings at the interactive cost limits. A check accepts
 * either such a string or an older clear-text value; the clear-text value is compared through
 * fixed-length digests, so the time taken does not depend on where the texts differ.
 */
#include "practice/Passwords.h"

#include <sodium.h>
#include <stdexcept>

namespace kest::practice {

namespace {

void initialiseSodium()
{
    // The static runs sodium_init only on the first call; a failure is remembered and thrown again
    // on every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), (unsigned long long)utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("out of memory hashing a password");
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &storedHash, const QString &typed)
{
    initialiseSodium();
    // A value that is not one of our hash strings never verifies here.
    if (!isPasswordHash(storedHash))
        return false;
    const QByteArray hash = storedHash.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), (unsigned long long)utf8.size()) == 0;
}

QString storedPasswordHash(const QString &password)
{
    return hashPassword(password.trimmed());
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (isPasswordHash(stored))
        return verifyPassword(stored, typed);
    // An empty stored value never matches, not even an empty typed password.
    if (stored.isEmpty())
        return false;
    // A value kept in the clear by an older program: equal-length digests of
    // both, compared in constant time.
    initialiseSodium();
    const auto digest = [](const QString &text) {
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

} // namespace kest::practice
