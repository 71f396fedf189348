/*
 * Computes SHA-256 digests with libsodium, in one call for bytes in memory and piece by piece for
 * a device; the file version opens the file and uses the device version. Both ways initialise the
 * library first and give no digest if that fails.
 */
#include "platform/crypto/Hash.h"

#include <QFile>
#include <QIODevice>

#include <sodium.h>

namespace platform::crypto {

namespace {

constexpr qint64 kPiece = 64 * 1024;

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

} // namespace

QByteArray sha256(const QByteArray &bytes)
{
    QByteArray digest(kSha256Bytes, '\0');
    // Failure shows as an empty array, not as 32 zero bytes.
    if (!ready())
        return {};
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(digest.data()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    return digest;
}

std::optional<QByteArray> sha256(QIODevice &device)
{
    if (!ready())
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    QByteArray piece(kPiece, '\0');
    for (;;) {
        // A read may return less than a full piece, so only the n bytes received are hashed. A
        // negative count abandons the digest, since a partial one would look valid.
        const qint64 n = device.read(piece.data(), kPiece);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char *>(piece.constData()),
                                  static_cast<unsigned long long>(n));
    }
    QByteArray digest(kSha256Bytes, '\0');
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char *>(digest.data()));
    return digest;
}

std::optional<QByteArray> sha256File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return sha256(file);
}

} // namespace platform::crypto
