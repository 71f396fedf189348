/*
 * Signs byte arrays with fresh libsodium key pairs and checks that verifyDetached accepts a
 * signature just for the exact bytes and the matching public key. KeyPair makes its keys on
 * construction and signs with the secret half; the tests then spoil one input at a time and expect
 * a refusal.
 */
#include "platform/crypto/Signature.h"

#include <gtest/gtest.h>

#include <sodium.h>

using platform::crypto::verifyDetached;

namespace {

struct KeyPair
{
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};
    KeyPair()
    {
        // sodium_init returns 0 the first time and 1 when it was already done, so both count as
        // success; it has to come before the key generation.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QByteArray sign(const QByteArray &message) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return sig;
    }
};

TEST(SignatureTest, OnlyTheSignedBytesUnderTheirKeyVerify)
{
    const KeyPair maker;
    const KeyPair other;
    // The length is given because the text holds a NUL: 1 + 11 + 1 + 5 = 18 bytes. The literal is
    // split after \x7f since the E would be read as a further hex digit.
    const QByteArray file("\x7f"
                          "ELF program\0bytes",
                          18);
    const QByteArray sig = maker.sign(file);

    EXPECT_TRUE(verifyDetached(file, sig, maker.publicKey));
    EXPECT_TRUE(verifyDetached(QByteArray(), maker.sign(QByteArray()), maker.publicKey));

    QByteArray tampered = file;
    tampered[3] = 'X';
    QByteArray badSig = sig;
    badSig[10] = static_cast<char>(badSig[10] ^ 1);
    EXPECT_FALSE(verifyDetached(tampered, sig, maker.publicKey));
    EXPECT_FALSE(verifyDetached(file + "!", sig, maker.publicKey));
    EXPECT_FALSE(verifyDetached(file, badSig, maker.publicKey));
    EXPECT_FALSE(verifyDetached(file, sig, other.publicKey));
    EXPECT_FALSE(verifyDetached(file, other.sign(file), maker.publicKey));
}

TEST(SignatureTest, KeysAndSignaturesOfTheWrongSizeNeverVerify)
{
    const KeyPair maker;
    const QByteArray file("program");
    const QByteArray sig = maker.sign(file);
    // One byte short of the 64 of a signature, then one byte over.
    EXPECT_FALSE(verifyDetached(file, sig.left(63), maker.publicKey));
    EXPECT_FALSE(verifyDetached(file, sig + '\0', maker.publicKey));
    EXPECT_FALSE(verifyDetached(file, QByteArray(), maker.publicKey));
    EXPECT_FALSE(verifyDetached(file, sig, maker.publicKey.left(31)));
    EXPECT_FALSE(verifyDetached(file, sig, QByteArray()));
    EXPECT_FALSE(verifyDetached(file, sig, QByteArray(32, '\0')));
}

} // namespace
