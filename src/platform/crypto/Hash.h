// SHA-256 digests (libsodium): what a signed release manifest lists for each of its files.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

namespace platform::crypto {

inline constexpr int kSha256Bytes = 32;

QByteArray sha256(const QByteArray &bytes);
// The digest of what is left to read in `device`, read in pieces; none when a read fails.
std::optional<QByteArray> sha256(QIODevice &device);
// The digest of a file's contents; none when it cannot be read.
std::optional<QByteArray> sha256File(const QString &path);

} // namespace platform::crypto
