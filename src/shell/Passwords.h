#pragma once

#include <QString>

namespace kest::shell {

// Login passwords are kept only as Argon2id hash strings (libsodium).
QString hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &typed);
// Whether a stored value is one of our hash strings (not an old clear-text one).
bool isPasswordHash(const QString &stored);

} // namespace kest::shell
