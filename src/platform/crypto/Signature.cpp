/*
 * Checks a detached Ed25519 signature with libsodium, after initialising the library once.
 */
#include "platform/crypto/Signature.h"

#include <sodium.h>

namespace platform::crypto {

bool verifyDetached(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    static const bool ready = sodium_init() >= 0;
    // libsodium gets the signature and key as bare pointers and reads 64 and 32 bytes from them,
    // so the sizes must be checked before the call.
    if (!ready || signature.size() != kSignatureBytes || publicKey.size() != kSignPublicKeyBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

} // namespace platform::crypto
