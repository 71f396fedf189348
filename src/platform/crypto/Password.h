// Salted one-way password hashes (Argon2id through libsodium), and the check of a typed password
// against what a user row stores: a hash, or clear text left by data files of earlier versions.
#pragma once

#include <QString>

#include <cstddef>

namespace platform::crypto {

// The work factors of a new hash. A hash made with other factors still verifies; it only reports
// that it needs a rehash.
struct PasswordLimits
{
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
};

// libsodium's interactive limits: the default.
PasswordLimits interactivePasswordLimits();
// The smallest limits libsodium accepts (cheap; for tests).
PasswordLimits minimumPasswordLimits();
PasswordLimits passwordLimits();
// False, and the limits unchanged, when either value is outside what libsodium accepts.
bool setPasswordLimits(const PasswordLimits &limits);

// A new hash with a fresh salt, at most 127 ASCII characters (a column of 128 holds it).
// An empty password hashes like any other. Empty only when hashing failed (out of memory):
// never store that.
QString hashPassword(const QString &clear);

// True when `typed` is the password that `stored` holds. A stored hash is checked by libsodium, unless
// its cost is above the limits in force and the default ones: then it is refused without the work;
// anything else is legacy clear text, compared in constant time, and never matches when either side
// is empty (an empty stored value admits nobody).
bool verifyPassword(const QString &stored, const QString &typed);

// True when `stored` is a hash that hashPassword made (or one libsodium reads).
bool isPasswordHash(const QString &stored);

// True for legacy clear text, and for a hash made with limits other than the current ones:
// rehash it after a successful verifyPassword.
bool passwordNeedsRehash(const QString &stored);

} // namespace platform::crypto
