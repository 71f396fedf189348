// scripts/sign-release signs a release folder so that the updater accepts it: its signatures verify under
// the public key it prints, and the updater installs what it signed.
#include "platform/crypto/Hash.h"
#include "support/TestFolders.h"
#include "updater/LocalSite.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/UpdateRun.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Runs the signing script on a small release and hands the result to the updater's own engine. One
// key signs a first release, which is installed; the same folder is then signed again with other
// versions or another key, and the updater is asked each time whether it takes it. The steps build
// on each other, because what is accepted depends on the version installed before.
const char kProgramBytes[] = "\x7f"
                             "ELF\0\x01\xff program";
// The length is given because the bytes contain a NUL: without it the array would end after the
// four bytes of the ELF mark instead of holding all 15.
const QByteArray kProgram(kProgramBytes, sizeof kProgramBytes - 1);

class SignReleaseTest : public TolvaneTest
{
protected:
};

// Waits up to 60 seconds and returns standard output only. The exit code is handed back just when
// asked for, so a failing program does not by itself fail the test.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(SignReleaseTest, SignedReleaseIsInstalledByTheUpdater)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    const QString script = QStringLiteral(TOLVANE_SOURCE_DIR "/scripts/sign-release");
    testsupport::LocalSite site;
    const QString key = userFolder() + QStringLiteral("/maker-key.pem");
    int code = -1;
    run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ed25519", "-out", key}, &code);
    ASSERT_EQ(code, 0);

    site.put(QStringLiteral("Law/DFiles.txt"), "\\\nTolvane\n*");
    site.put(QStringLiteral("Law/Tolvane"), kProgram);
    // A name ending in a blank, to show that names go into the manifest untrimmed.
    site.put(QStringLiteral("Law/name with trailing blank "), "x");
    const QString out = run(script, {key, site.folder(), "1.1.0"}, &code);
    ASSERT_EQ(code, 0) << out.toStdString();
    const qsizetype at = out.indexOf(QStringLiteral("PublicKey="));
    ASSERT_GE(at, 0) << out.toStdString();
    // The key follows the 10 characters of "PublicKey=" as 64 hex digits, which make 32 bytes.
    // fromHex skips characters that are not hex, so the size check below catches a malformed key.
    const QByteArray publicKey = QByteArray::fromHex(out.mid(at + 10, 64).toLatin1());
    ASSERT_EQ(publicKey.size(), 32);

    // The manifest names the product, the version and every file but the signatures, with its SHA-256.
    QFile manifest(site.folder() + QStringLiteral("/Law/Manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    const QByteArray listed = manifest.readAll();
    // The names stand in byte order, capitals before small letters: DFiles.txt, Tolvane, name.
    EXPECT_EQ(listed, "Product: Law\nVersion: 1.1.0\n" + platform::crypto::sha256("\\\nTolvane\n*").toHex() +
                          "  DFiles.txt\n" + platform::crypto::sha256(kProgram).toHex() + "  Tolvane\n" +
                          platform::crypto::sha256("x").toHex() + "  name with trailing blank \n");
    EXPECT_TRUE(QFile::exists(site.folder() + QStringLiteral("/Law/Manifest.txt.sig")));
    // The site has no Property folder, so the script must not make a manifest for it.
    EXPECT_FALSE(QFile::exists(site.folder() + QStringLiteral("/Property/Manifest.txt")));

    updater::saveUpdateSite(site.address(), publicKey);
    QTemporaryDir proc; // the accounts program is closed
    const updater::ProcessListRootScope closed(proc.path());
    ASSERT_TRUE(updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {}));
    QFile installed(programFolder() + QStringLiteral("/Tolvane"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), kProgram);
    // The version is compared as a number: 1.1.0 reads back as 110.
    EXPECT_EQ(updater::installedVersion(updater::updateSite(), QStringLiteral("L"), programFolder()), 110);

    // The same release again, or an older one signed afresh, is refused.
    EXPECT_FALSE(
        updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {}));
    run(script, {key, site.folder(), "1.0.9"}, &code);
    // The script signs the older version without complaint; refusing it is up to the updater.
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(
        updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {}));

    // A newer release signed under another key is refused; under the maker's it goes in.
    const QString otherKey = userFolder() + QStringLiteral("/other-key.pem");
    run(QStringLiteral("openssl"), {"genpkey", "-algorithm", "ed25519", "-out", otherKey}, &code);
    run(script, {otherKey, site.folder(), "1.2.0"}, &code);
    // Signing succeeds with this key as well. The version is newer, so only the key can be the
    // reason for the refusal.
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(
        updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {}));
    // Signing again replaces the signatures made with the other key.
    run(script, {key, site.folder(), "1.2.0"}, &code);
    EXPECT_TRUE(updater::updateProgramFiles(updater::updateSite(), QStringLiteral("L"), programFolder(), {}));

    // Three bad calls: no version, a key file that does not exist, and a version of two parts
    // instead of three.
    run(script, {key, site.folder()}, &code);
    EXPECT_EQ(code, 2);
    run(script, {userFolder() + QStringLiteral("/none.pem"), site.folder(), "1.0.0"}, &code);
    EXPECT_NE(code, 0);
    run(script, {key, site.folder(), "1.0"}, &code);
    EXPECT_NE(code, 0);
}

} // namespace
