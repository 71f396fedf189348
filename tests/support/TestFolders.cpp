/*
 * Gives each test a practice of its own and clears it away afterwards. SetUp() points the
 * platform's settings at folders under one temporary root, pins the clock, swaps the desktop's
 * launchers for recorders and last makes the main data file. The folder getters read those
 * settings back, so they follow a test that changes one. TearDown() goes the other way in a fixed
 * order: connection, windows, then the process-wide settings.
 */
#include "support/TestFolders.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/desktop/Desktop.h"
#include "platform/os/Folders.h"
#include "platform/os/Machine.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testsupport {

namespace {

// SetUp() makes these under the root; a new name here also needs its setter there.
const char *const subfolders[] = {"program", "user", "config", "data", "output", "lock"};

} // namespace

QDateTime TolvaneTest::fixedNow()
{
    return QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0));
}

TolvaneTest::TolvaneTest()
    : messageScript(std::make_unique<MessageScript>()), modalScript(std::make_unique<ModalScript>())
{
}

TolvaneTest::~TolvaneTest() = default;

void TolvaneTest::SetUp()
{
    ASSERT_TRUE(root.isValid()) << root.errorString().toStdString();
    for (const char *name : subfolders)
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(name)));

    namespace os = platform::os;
    os::setProgramFolder(root.filePath(QStringLiteral("program")));
    os::setUserFolder(root.filePath(QStringLiteral("user")));
    os::setConfigFolder(root.filePath(QStringLiteral("config")));
    os::setDataFolder(root.filePath(QStringLiteral("data")));
    // Only named: SetUp() does not make user/Data, as it is not among the subfolders.
    os::setDefaultDataFolder(root.filePath(QStringLiteral("user/Data")));
    os::setOutputRoot(root.filePath(QStringLiteral("output")));
    os::setLockFolder(root.filePath(QStringLiteral("lock")));
    pinTestClock(fixedNow());
    os::setComputerName(fixedComputerName());

    // This hook and the next hold `this`, so they must not outlive the fixture; the reset in
    // TearDown() takes them out.
    platform::desktop::setOpener([this](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    platform::desktop::setFolderChooser([this](QWidget *, const QString &, const QString &) {
        return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
    });

    // Before the main file is made, so that it does not meet schemas left by an earlier test.
    if (onServerLeg())
        clearServerPractice();
    datafiles::createEmptyDataFile(mainDataFile(), datafiles::FileKind::Main);
}

void TolvaneTest::TearDown()
{
    // On the server leg the practice is schemas: an SQLite file made anywhere in its data folder, under a
    // data file's name or any other (a restore's marker, a compaction's copy), is a test (or the program)
    // that went past them. A placeholder there is text, and a practice moved into a folder of its own lies
    // elsewhere.
    if (onServerLeg() && !filesInDataFolderExpected) {
        const QDir data(root.filePath(QStringLiteral("data")));
        for (QDirIterator it(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            // An SQLite file begins with these 15 characters and a zero byte; the length 16 takes
            // in the literal's own closing zero. An empty or shorter file does not match.
            if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
                ADD_FAILURE()
                    << data.relativeFilePath(file.fileName()).toStdString()
                    << " was made as an SQLite file in the data folder where the practice is schemas";
        }
    }
    // Closed while the folders and settings it was opened under still stand.
    connection.reset();
    // While this test's scripts still answer what the windows ask on unloading.
    unloadLeftWindows();
    resetProcessState();
}

QString TolvaneTest::programFolder() const
{
    return platform::os::programFolder();
}

QString TolvaneTest::userFolder() const
{
    return platform::os::userFolder();
}

QString TolvaneTest::configFolder() const
{
    return platform::os::configFolder();
}

QString TolvaneTest::dataFolder() const
{
    return platform::os::dataFolder();
}

QString TolvaneTest::outputRoot() const
{
    return platform::os::outputRoot();
}

QString TolvaneTest::tempFile(const QString &name) const
{
    return root.filePath(name);
}

QString TolvaneTest::dataPlace() const
{
    return testDataPlace();
}

QString TolvaneTest::dataFile(const QString &name) const
{
    return datafiles::fileAt(dataPlace(), name);
}

QString TolvaneTest::mainDataFile() const
{
    return dataFile(datafiles::kMainFile);
}

platform::db::Connection &TolvaneTest::db()
{
    // Later calls give the same connection; the reference holds until TearDown() resets it.
    if (!connection) {
        connection = std::make_unique<platform::db::Connection>();
        connection->open(mainDataFile());
    }
    return *connection;
}

void TolvaneTest::asEachNonManager(const std::function<void()> &attempt)
{
    const struct
    {
        const char *user;
        bool loggedOn;
    } sessions[] = {{"ANN", true}, {"MANAGER", false}, {"manager", true}};
    for (const auto &s : sessions) {
        SCOPED_TRACE(s.user);
        // Nothing puts these back on return: the test goes on as "manager", logged on, until it
        // sets them itself or TearDown() resets them.
        common::CurrentUser = QString::fromLatin1(s.user);
        common::LoginOk = s.loggedOn;
        // Scripted anew for each session and checked after each attempt, so a session that gets
        // through without the refusal fails under its own trace.
        messages().answer(platform::ui::MsgResult::vbOK,
                          QStringLiteral("Only the MANAGER user can run this task."));
        attempt();
        messages().verifyAllUsed();
    }
}

} // namespace testsupport
