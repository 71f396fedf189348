/*
 * Checks the questions asked about the disk under a folder: whether it is a network share, how
 * much space is free, and whether it is an optical disc. The classifying functions are tested with
 * tables of plain names, and the folder functions with the fixture's real data folder. For discs a
 * mount table written by the test takes the place of the machine's own, so no drive is needed.
 */
#include "platform/files/Disks.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

namespace files = platform::files;

using DisksTest = TolvaneTest;

TEST(Disks, NetworkFileSystemTypes)
{
    // An empty type counts as a network, so an unknown file system falls on that side. "fuse" and
    // its network helpers count too, but "fuseblk" is a local block device, so a bare test for the
    // prefix "fuse" would be wrong.
    const struct
    {
        const char *type;
        bool network;
    } cases[] = {
        {"nfs", true},
        {"nfs4", true},
        {"cifs", true},
        {"smb3", true},
        {"fuse.sshfs", true},
        {"smbfs", true},
        {"9p", true},
        {"fuse", true},
        {"afs", true},
        {"fuse.gvfsd-fuse", true},
        {"fuse.kio-fuse", true},
        {"NFS", true},
        {"", true},
        {"ext4", false},
        {"tmpfs", false},
        {"overlay", false},
        {"xfs", false},
        {"btrfs", false},
        {"fuseblk", false},
        {"vfat", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::isNetworkFileSystemType(c.type), c.network) << c.type;
}

TEST_F(DisksTest, FreeSpaceOfTheDataFolderInKilobytes)
{
    const qint64 kb = files::freeSpaceKB(dataFolder());
    // Both figures are whole kilobytes, and the allowed difference of 64 * 1024 KB is 64 MB.
    const qint64 expected = QStorageInfo(dataFolder()).bytesAvailable() / 1024;
    EXPECT_GT(kb, 0);
    EXPECT_NEAR(static_cast<double>(kb), static_cast<double>(expected), 64.0 * 1024); // others write too
}

TEST_F(DisksTest, FreeSpaceOfAMissingFolderIsUnknown)
{
    // -1 keeps "unknown" apart from 0, which would mean a full disk.
    EXPECT_EQ(files::freeSpaceKB(dataFolder() + "no/such/folder"), -1);
}

TEST_F(DisksTest, LocalTemporaryFolderIsNotOnTheNetwork)
{
    const QByteArray type = QStorageInfo(dataFolder()).fileSystemType();
    if (files::isNetworkFileSystemType(type))
        GTEST_SKIP() << "the temporary folder is on " << type.constData() << " here";
    EXPECT_FALSE(files::isOnNetwork(dataFolder())) << type.constData();
}

TEST(Disks, OpticalMountsByDriveOrFileSystem)
{
    // Either sign is enough: a drive's device name, whatever the type, or a disc file system on
    // any device, such as an image on /dev/loop0. "/dev/srx" has no drive number and "sr0" no
    // /dev/, so neither passes by name.
    const struct
    {
        const char *device, *type;
        bool optical;
    } cases[] = {
        {"/dev/sr0", "iso9660", true}, {"/dev/sr1", "udf", true},       {"/dev/sr0", "auto", true},
        {"/dev/scd0", "vfat", true},   {"/dev/cdrom", "auto", true},    {"/dev/dvdrw", "auto", true},
        {"/dev/sdb1", "udf", true},    {"/dev/loop0", "iso9660", true}, {"/dev/sda1", "ext4", false},
        {"/dev/sdb1", "vfat", false},  {"/dev/srx", "ext4", false},     {"server:/share", "nfs4", false},
        {"tmpfs", "tmpfs", false},     {"sr0", "ext4", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::isOpticalMount(QString::fromLatin1(c.device), c.type), c.optical)
            << c.device << " " << c.type;
}

// The mount that holds the folder decides: the longest mount point above it, its name's blanks written as
// the table writes them.
TEST_F(DisksTest, AFolderIsOnADiscWhenTheMountThatHoldsItIsOne)
{
    // The table has to hold resolved paths, as a symbolic link in the temporary folder's path
    // would make the two spellings differ.
    const QString top = QDir(dataFolder()).canonicalPath();
    for (const char *sub : {"disc/inner", "disc/back up", "stick", "other"})
        ASSERT_TRUE(QDir().mkpath(top + "/" + QLatin1String(sub)));
    const QString table = tempFile(QStringLiteral("mounts"));
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray at = QFile::encodeName(top);
    file.write("/dev/sda1 / ext4 rw,relatime 0 0\n");
    file.write("/dev/sr0 " + at + "/disc iso9660 ro,nosuid 0 0\n");
    file.write("/dev/sdc1 " + at + "/disc/inner ext4 rw 0 0\n");
    // \040 is the octal code of a blank, since blanks separate the fields of the table. Left
    // undecoded, this mount would not match and the folder would fall to the disc above it.
    file.write("/dev/sdd1 " + at + "/disc/back\\040up ext4 rw 0 0\n");
    file.write("/dev/sdb1 " + at + "/stick vfat rw 0 0\n");
    // A disc at "stick x" must not be taken for the mount of "stick".
    file.write("/dev/sr1 " + at + "/stick\\040x udf ro 0 0\n");
    file.close();

    // The scope object must live until the last query below, and the table is closed first so that
    // its buffered lines are on disk.
    const files::MountTableScope mounts(table);
    // "disc/missing" does not exist and still gets the answer of the mount above its path. "other"
    // and the top folder fall through to the ext4 root.
    const struct
    {
        const char *folder;
        bool optical;
    } cases[] = {
        {"disc", true},         {"disc/", true},  {"disc/inner", false}, {"disc/back up", false},
        {"disc/missing", true}, {"stick", false}, {"other", false},      {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(files::isOnOpticalDisc(top + "/" + QLatin1String(c.folder)), c.optical) << c.folder;
}

TEST_F(DisksTest, NoMountTableNoDisc)
{
    const files::MountTableScope mounts(tempFile(QStringLiteral("no-such-table")));
    EXPECT_FALSE(files::isOnOpticalDisc(dataFolder()));
}
