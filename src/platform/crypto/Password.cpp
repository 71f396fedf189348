#include "platform/crypto/Password.h"

#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>

#include <atomic>
#include <cstring>

namespace platform::crypto {

namespace {

std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<std::size_t> g_memLimit{crypto_pwhash_MEMLIMIT_INTERACTIVE};

bool sodiumReady()
{
    // sodium_init is safe to call again, but once is enough; a static makes it thread-safe.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// UTF-8 bytes of a password that wipe themselves when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), static_cast<std::size_t>(m_bytes.size()));
    }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
};

bool limitsValid(const PasswordLimits &limits)
{
    return limits.opsLimit >= crypto_pwhash_OPSLIMIT_MIN && limits.opsLimit <= crypto_pwhash_OPSLIMIT_MAX &&
           limits.memLimit >= crypto_pwhash_MEMLIMIT_MIN && limits.memLimit <= crypto_pwhash_MEMLIMIT_MAX;
}

// The stored text as the NUL-terminated string libsodium reads, or empty when it cannot be a hash.
QByteArray hashText(const QString &stored)
{
    if (stored.isEmpty() || stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return {};
    for (const QChar c : stored) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return {};
    }
    return stored.toLatin1();
}

// Digests of equal length, so the comparison takes the same time whatever the lengths of the two texts.
bool equalInConstantTime(const SecretBytes &a, const SecretBytes &b)
{
    unsigned char da[crypto_generichash_BYTES];
    unsigned char db[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char *>(a.data()), a.size(), nullptr,
                       0);
    crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char *>(b.data()), b.size(), nullptr,
                       0);
    const bool same = sodium_memcmp(da, db, sizeof da) == 0;
    sodium_memzero(da, sizeof da);
    sodium_memzero(db, sizeof db);
    return same;
}

// A hash sets its own cost, so one planted in a user row could make every check of it take seconds and
// a great deal of memory. None costlier than what this program makes is checked at all: its limits in
// force, or the default ones where those are lower (hashes made before they were lowered).
bool costWithinOwn(const QByteArray &text)
{
    static const QRegularExpression params(
        QStringLiteral("^\\$argon2id?\\$v=\\d+\\$m=(\\d{1,12}),t=(\\d{1,12}),p=(\\d{1,3})\\$"));
    const QRegularExpressionMatch m = params.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return false;
    const unsigned long long memKiB = m.captured(1).toULongLong();
    const unsigned long long ops = m.captured(2).toULongLong();
    const unsigned long long lanes = m.captured(3).toULongLong();
    const PasswordLimits now = passwordLimits();
    const unsigned long long maxOps =
        std::max<unsigned long long>(now.opsLimit, crypto_pwhash_OPSLIMIT_INTERACTIVE);
    const unsigned long long maxMem =
        std::max<unsigned long long>(now.memLimit, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    return lanes == 1 && ops <= maxOps && memKiB <= maxMem / 1024;
}

} // namespace

PasswordLimits interactivePasswordLimits()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordLimits minimumPasswordLimits()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordLimits passwordLimits()
{
    return {g_opsLimit.load(), g_memLimit.load()};
}

bool setPasswordLimits(const PasswordLimits &limits)
{
    if (!limitsValid(limits))
        return false;
    g_opsLimit.store(limits.opsLimit);
    g_memLimit.store(limits.memLimit);
    return true;
}

QString hashPassword(const QString &clear)
{
    if (!sodiumReady())
        return {};
    const SecretBytes secret(clear);
    const PasswordLimits limits = passwordLimits();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.data(), secret.size(), limits.opsLimit, limits.memLimit) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    if (!sodiumReady())
        return false;
    const QByteArray text = hashText(stored);
    if (text.isEmpty())
        return false;
    if (!text.startsWith(crypto_pwhash_argon2id_STRPREFIX) &&
        !text.startsWith(crypto_pwhash_argon2i_STRPREFIX))
        return false;
    // -1 means the parameters or the encoding cannot be read.
    const PasswordLimits limits = passwordLimits();
    return crypto_pwhash_str_needs_rehash(text.constData(), limits.opsLimit, limits.memLimit) != -1;
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty() || !sodiumReady())
        return false;
    const SecretBytes secret(typed);
    if (isPasswordHash(stored)) {
        const QByteArray text = hashText(stored);
        if (!costWithinOwn(text))
            return false;
        return crypto_pwhash_str_verify(text.constData(), secret.data(), secret.size()) == 0;
    }
    if (secret.isEmpty())
        return false;
    const SecretBytes legacy(stored);
    return equalInConstantTime(legacy, secret);
}

bool passwordNeedsRehash(const QString &stored)
{
    if (!isPasswordHash(stored))
        return true;
    const QByteArray text = hashText(stored);
    if (!text.startsWith(crypto_pwhash_STRPREFIX))
        return true;
    const PasswordLimits limits = passwordLimits();
    return crypto_pwhash_str_needs_rehash(text.constData(), limits.opsLimit, limits.memLimit) != 0;
}

} // namespace platform::crypto
