/*
 * Exercises password hashing on top of libsodium: a stored text is made by hashPassword, told from
 * old clear text by isPasswordHash, checked by verifyPassword and judged for renewal by
 * passwordNeedsRehash. The cost limits are state shared by the whole process: hashes are made at
 * the limits in force, and a renewal is judged against them. Checking has a ceiling of its own,
 * which the tests show by moving the limits between making a hash and verifying it. The fixture
 * therefore sets the limits before each of its tests and restores the defaults after it.
 */
#include "platform/crypto/Password.h"

#include <gtest/gtest.h>

#include <sodium.h>

#include <string>

using namespace platform::crypto;

namespace {

// Cheap limits keep the tests fast; every test leaves the default behind.
class PasswordTest : public ::testing::Test
{
protected:
    // ASSERT makes gtest skip the test body when the limits are not taken, so no test runs at an
    // unexpected cost.
    void SetUp() override { ASSERT_TRUE(setPasswordLimits(minimumPasswordLimits())); }
    void TearDown() override { setPasswordLimits(interactivePasswordLimits()); }
};

TEST_F(PasswordTest, HashVerifiesOnlyItsOwnPassword)
{
    const QString stored = hashPassword(QStringLiteral("SECRET42"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("SECRET42")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("SECRET43")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("secret42")));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("SECRET4")));
    EXPECT_FALSE(verifyPassword(stored, QString()));
    // A typed copy of the hash itself is not the password.
    EXPECT_FALSE(verifyPassword(stored, stored));
}

TEST_F(PasswordTest, HashesOfOnePasswordDifferAndFitTheColumn)
{
    const QString a = hashPassword(QStringLiteral("SAME"));
    const QString b = hashPassword(QStringLiteral("SAME"));
    // Each hash carries its own random salt, so stored texts cannot be compared with each other to
    // check a password.
    EXPECT_NE(a, b);
    EXPECT_TRUE(verifyPassword(a, QStringLiteral("SAME")));
    EXPECT_TRUE(verifyPassword(b, QStringLiteral("SAME")));
    // crypto_pwhash_STRBYTES is 128 with the closing NUL, so at most 127 characters reach the
    // column.
    EXPECT_LE(a.size(), 127);
    EXPECT_TRUE(a.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)));
}

TEST_F(PasswordTest, NonAsciiPasswordsUseUtf8)
{
    const QString clear = QStringLiteral("Grüße £5 日本");
    const QString stored = hashPassword(clear);
    EXPECT_TRUE(verifyPassword(stored, clear));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("Grusse £5 日本")));

    // The hash is of the UTF-8 bytes: libsodium checks it the same way.
    const QByteArray utf8 = clear.toUtf8();
    // libsodium returns 0 for a match. toLatin1 loses nothing, as the hash text is plain ASCII.
    EXPECT_EQ(crypto_pwhash_str_verify(stored.toLatin1().constData(), utf8.constData(),
                                       static_cast<unsigned long long>(utf8.size())),
              0);

    // Here the clear text itself is the stored value, so these two go through the direct
    // comparison, not the hash.
    EXPECT_TRUE(verifyPassword(clear, clear));
    EXPECT_FALSE(verifyPassword(clear, QStringLiteral("Grüsse £5 日本")));
}

TEST_F(PasswordTest, LegacyClearTextIsComparedExactlyAndNeedsRehash)
{
    struct Case
    {
        const char *stored;
        const char *typed;
        bool admits;
    };
    const Case cases[] = {
        {"ABC123", "ABC123", true},
        {"ABC123", "ABC12", false},   // a prefix
        {"ABC123", "ABC1234", false}, // longer
        {"ABC123", "abc123", false},  // case counts
        {"ABC123", "ABC124", false},  // last character
        {"X", "X", true},
        {"ABC123", "", false}, // empty typed
        {"", "", false},       // empty stored admits nobody
        {"", "ANYTHING", false},
    };
    for (const Case &c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        SCOPED_TRACE(QStringLiteral("%1 / %2").arg(stored, QString::fromUtf8(c.typed)).toStdString());
        EXPECT_FALSE(isPasswordHash(stored));
        EXPECT_TRUE(passwordNeedsRehash(stored));
        EXPECT_EQ(verifyPassword(stored, QString::fromUtf8(c.typed)), c.admits);
    }
    // Null strings, beside the empty ones of the table: they must admit nobody either.
    EXPECT_FALSE(verifyPassword(QString(), QString()));
}

TEST_F(PasswordTest, EmptyNewPasswordIsStoredAsARealHash)
{
    // A user may change to an empty password; the hash must then admit it and nothing else.
    const QString stored = hashPassword(QString());
    ASSERT_TRUE(isPasswordHash(stored));
    EXPECT_TRUE(verifyPassword(stored, QString()));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("A")));
}

TEST_F(PasswordTest, TextThatOnlyLooksLikeAHashIsTreatedAsClearText)
{
    const QString real = hashPassword(QStringLiteral("PW"));
    // The third keeps the real hash's length but ends in a space, which its base64 alphabet lacks;
    // the fourth outgrows the 127 characters a hash may have. Both start like a real one, so a
    // look at the prefix alone would take them for hashes.
    const QString damaged[] = {
        QStringLiteral("$argon2id$"),
        QStringLiteral("$argon2id$v=19$m=garbage"),
        real.left(real.size() - 1) + QLatin1Char(' '),
        real + QStringLiteral("x").repeated(200),
        QStringLiteral("$2y$10$abcdefghijklmnopqrstuv"),
    };
    for (const QString &s : damaged) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_FALSE(isPasswordHash(s));
        EXPECT_TRUE(passwordNeedsRehash(s));
        EXPECT_FALSE(verifyPassword(s, QStringLiteral("PW")));
    }
}

TEST_F(PasswordTest, RehashFollowsTheLimitsInForce)
{
    const QString cheap = hashPassword(QStringLiteral("PW"));
    EXPECT_FALSE(passwordNeedsRehash(cheap));

    PasswordLimits stronger = minimumPasswordLimits();
    // One pass more is enough to make the older hash count as too cheap.
    stronger.opsLimit += 1;
    ASSERT_TRUE(setPasswordLimits(stronger));
    EXPECT_EQ(passwordLimits().opsLimit, stronger.opsLimit);
    EXPECT_TRUE(passwordNeedsRehash(cheap));
    // It still verifies: the limits of a hash are stored in it.
    EXPECT_TRUE(verifyPassword(cheap, QStringLiteral("PW")));

    const QString strong = hashPassword(QStringLiteral("PW"));
    EXPECT_FALSE(passwordNeedsRehash(strong));
}

// A hash planted with a cost above the program's own is refused unchecked: each planted one here holds
// the password typed, so only the refusal makes the check fail. Raising the limits to its cost lets it
// verify again.
TEST_F(PasswordTest, HashCostlierThanTheProgramsOwnIsRefusedUnchecked)
{
    const PasswordLimits own = interactivePasswordLimits();
    // Each entry exceeds the default in one measure and takes the library's minimum in the other,
    // so the two ceilings are tested apart. The memory step is 1024 bytes because a hash records
    // its memory in KiB; a smaller step would vanish in it.
    const PasswordLimits costlier[] = {
        {own.opsLimit + 1, crypto_pwhash_MEMLIMIT_MIN},
        {crypto_pwhash_OPSLIMIT_MIN, own.memLimit + 1024},
    };
    for (const PasswordLimits &cost : costlier) {
        SCOPED_TRACE(std::to_string(cost.opsLimit) + " passes, " + std::to_string(cost.memLimit) + " bytes");
        ASSERT_TRUE(setPasswordLimits(cost));
        const QString planted = hashPassword(QStringLiteral("PW"));
        ASSERT_FALSE(planted.isEmpty());
        ASSERT_TRUE(setPasswordLimits(minimumPasswordLimits()));
        EXPECT_TRUE(isPasswordHash(planted));
        EXPECT_FALSE(verifyPassword(planted, QStringLiteral("PW")));
        ASSERT_TRUE(setPasswordLimits(own));
        EXPECT_FALSE(verifyPassword(planted, QStringLiteral("PW"))) << "the default limits do not admit it";
        ASSERT_TRUE(setPasswordLimits(cost));
        EXPECT_TRUE(verifyPassword(planted, QStringLiteral("PW")))
            << "within the limits in force it verifies";
    }
}

TEST_F(PasswordTest, HashAtTheDefaultCostStillVerifiesUnderLowerLimits)
{
    // The limits are lowered only after hashing, so the ceiling for checking cannot be simply the
    // limits in force: the default cost is admitted even while they are lower.
    ASSERT_TRUE(setPasswordLimits(interactivePasswordLimits()));
    const QString made = hashPassword(QStringLiteral("PW"));
    ASSERT_TRUE(setPasswordLimits(minimumPasswordLimits()));
    EXPECT_TRUE(verifyPassword(made, QStringLiteral("PW")));
}

TEST_F(PasswordTest, LimitsOutsideTheLibraryRangeAreRefused)
{
    const PasswordLimits before = passwordLimits();
    // A refused call must change neither value; a half-applied pair would show in the two compares
    // below.
    EXPECT_FALSE(setPasswordLimits({0, crypto_pwhash_MEMLIMIT_MIN}));
    EXPECT_FALSE(setPasswordLimits({crypto_pwhash_OPSLIMIT_MIN, 1}));
    EXPECT_EQ(passwordLimits().opsLimit, before.opsLimit);
    EXPECT_EQ(passwordLimits().memLimit, before.memLimit);
}

// Not a PasswordTest, so no SetUp lowers the limits; it relies on that fixture's TearDown having
// restored the defaults if those tests ran first in the process.
TEST(PasswordDefaults, InteractiveLimitsByDefault)
{
    const PasswordLimits limits = passwordLimits();
    EXPECT_EQ(limits.opsLimit, static_cast<unsigned long long>(crypto_pwhash_OPSLIMIT_INTERACTIVE));
    EXPECT_EQ(limits.memLimit, static_cast<std::size_t>(crypto_pwhash_MEMLIMIT_INTERACTIVE));
    const QString stored = hashPassword(QStringLiteral("MANAGER"));
    // The m= field is in KiB: 67108864 bytes are written as m=65536.
    EXPECT_TRUE(stored.contains(QStringLiteral("m=%1,").arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)));
    EXPECT_TRUE(verifyPassword(stored, QStringLiteral("MANAGER")));
}

} // namespace
