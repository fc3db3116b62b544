#pragma once

#include <QString>

namespace kest::practice {

// The longest password a box takes: what is stored is a hash of one length whatever the password's.
inline constexpr int LongestPassword = 128;

// Login passwords are kept only as Argon2id hash strings (libsodium).
QString hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &typed);
// The hash to store for a password being set: the password is trimmed first,
// as stored passwords have always been compared trimmed.
QString storedPasswordHash(const QString &password);
// Whether a stored value is one of our hash strings (not an old clear-text one).
bool isPasswordHash(const QString &stored);
// Whether the typed password is the stored one: a hash, or a value an older
// program kept in the clear (never empty).
bool passwordMatches(const QString &stored, const QString &typed);

} // namespace kest::practice
