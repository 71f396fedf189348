#include "platform/files/Disks.h"
#include "support/TestFolders.h"

#include <QStorageInfo>

#include <gtest/gtest.h>

namespace files = platform::files;

using DisksTest = TolvaneTest;

TEST(Disks, NetworkFileSystemTypes)
{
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
    const qint64 expected = QStorageInfo(dataFolder()).bytesAvailable() / 1024;
    EXPECT_GT(kb, 0);
    EXPECT_NEAR(static_cast<double>(kb), static_cast<double>(expected), 64.0 * 1024); // others write too
}

TEST_F(DisksTest, FreeSpaceOfAMissingFolderIsUnknown)
{
    EXPECT_EQ(files::freeSpaceKB(dataFolder() + "no/such/folder"), -1);
}

TEST_F(DisksTest, LocalTemporaryFolderIsNotOnTheNetwork)
{
    const QByteArray type = QStorageInfo(dataFolder()).fileSystemType();
    if (files::isNetworkFileSystemType(type))
        GTEST_SKIP() << "the temporary folder is on " << type.constData() << " here";
    EXPECT_FALSE(files::isOnNetwork(dataFolder())) << type.constData();
}
