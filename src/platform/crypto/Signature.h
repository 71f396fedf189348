// Detached Ed25519 signatures (libsodium): the check that a published file is the one its maker signed.
#pragma once

#include <QByteArray>

namespace platform::crypto {

inline constexpr int kSignPublicKeyBytes = 32;
inline constexpr int kSignatureBytes = 64;

// True only when `signature` (64 bytes) is the signature of `message` under `publicKey` (32 bytes). A key
// or a signature of the wrong size never verifies.
bool verifyDetached(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

} // namespace platform::crypto
