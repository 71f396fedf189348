// The start-up's first stage: the regional settings, one copy per workstation, the data folder, the probes
// and upgrade steps in their order, the earlier-year files, and the hashing of clear passwords.
#include "common/StartUp.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"
#include "platform/db/DataLocation.h"
#include "platform/db/StatementCount.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/os/Machine.h"
#include "platform/os/SingleInstance.h"
#include "support/SecondProcess.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace common;
using platform::db::Connection;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

namespace {

// Holds the one-copy lock as another running copy would, until told to go.
const bool copyRegistered =
    testsupport::registerPeer(QStringLiteral("startup-copy"), [](const QStringList &) {
        // The lock lasts as long as this object, so the peer must stay inside the lambda while the
        // test makes its own start. Exit code 2 means that the lock was taken already, 0 that the
        // peer held it and was then told to go.
        platform::os::SingleInstance copy;
        if (!copy.tryAcquire())
            return 2;
        // Said only once the lock is held. The test waits for this word, as it might otherwise
        // start first and take the lock itself.
        testsupport::peerSay(QStringLiteral("running"));
        testsupport::peerListen();
        return 0;
    });

// A file that will not open fails the test but does not end it: the result is then an empty array,
// so a comparison made with it afterwards may fail as well.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Every table's definition and rows, to see whether a start changed anything.
QStringList dumpOf(const QString &path)
{
    // Works through sqlite_master and rowid, so it serves data files of SQLite only. It opens a
    // connection of its own, and the tests close DataConnection before they call it.
    Connection conn;
    conn.open(path);
    QStringList lines;
    QStringList tables;
    // The fixed order makes two dumps of the same content equal line by line, whatever order the
    // tables and indexes were made in.
    auto schema = conn.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (; !schema.eof(); schema.moveNext()) {
        lines << schema.text(QStringLiteral("sql"));
        // SQLite's own tables give their definition, if they have one, but not their rows; only
        // the program's tables are listed for the second loop.
        if (schema.text(QStringLiteral("type")) == QStringLiteral("table") &&
            !schema.text(QStringLiteral("name")).startsWith(QStringLiteral("sqlite_")))
            tables << schema.text(QStringLiteral("name"));
    }
    for (const QString &table : tables) {
        auto rows = conn.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        for (; !rows.eof(); rows.moveNext()) {
            QStringList values;
            // A null is written as <null>, so that a step turning nulls into empty text shows as a
            // change. A row with the values 7, null and empty text ends up as "7|<null>|".
            for (int i = 0; i < rows.columns().size(); ++i)
                values << (rows.value(i).isNull() ? QStringLiteral("<null>") : rows.value(i).toString());
            lines << table + QStringLiteral(": ") + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// Each test gets a fresh fixture, so the two counters begin at 0. A test that goes through several
// cases in a loop has to reset them itself, and has to close DataConnection, which is global,
// before it touches the files.
class StartUpTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        // Every start hashes the clear passwords it finds, so the limits are brought down to the
        // minimum before any test makes a start.
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        // Facts that Check_Regional_Settings accepts. Without them a start would depend on the
        // locale of the machine the tests run on, and under the C locale it would be refused
        // before reaching what the test is about.
        platform::os::setLocaleFacts({QLocale::UnitedKingdom, QStringLiteral("44"),
                                      QStringLiteral("dd/MM/yyyy"), QStringLiteral("dd MMMM yyyy"),
                                      QStringLiteral("en_GB.UTF-8")});
    }

    QString dataPathFile() const { return configFolder() + QStringLiteral("/") + datafiles::kDataPathFile; }

    // The data connection closed and the practice made afresh where the test's is (files in its folder, or
    // the server's schemas): an empty main file, no archive.
    void freshPractice()
    {
        // Closed first, because the files it may have open are removed below.
        DataConnection.close();
        // Set by hand because the tests using this call Open_Data_Connection directly, without
        // Main, which would otherwise have taken the path from DataPath.Dat.
        DataPath = dataPlace();
        for (const QString &name : {datafiles::kMainFile, datafiles::kArchiveFile})
            if (platform::db::dataFileExists(dataFile(name)))
                platform::db::removeDataFile(dataFile(name));
        datafiles::createEmptyDataFile(mainDataFile(), datafiles::FileKind::Main);
    }

    // Each entry becomes one line ended by CR LF, and an empty list gives a file that exists but
    // has no lines, which a start treats differently from a missing file.
    void writeDataPath(const QStringList &lines) { platform::files::writeLines(dataPathFile(), lines); }

    // One start as main() makes it; the windows are counted, the data-folder window answers as told.
    bool start(bool chooserAccepts = true)
    {
        // The connection is global and outlives a start, so it is closed here to let a second
        // start within one test begin as a new process would.
        DataConnection.close();
        // Local to the call, so that the lock does not outlast the start and a test can make
        // several starts one after another.
        platform::os::SingleInstance copy;
        // The window hands its answer over in two parts: the folder goes into DataPath.Dat, and
        // the return value says whether one was chosen. When it is cancelled nothing is written,
        // so the file stays missing.
        const StartUpWindows windows{[this, chooserAccepts] {
                                         ++chooserShown;
                                         if (chooserAccepts)
                                             writeDataPath({dataPlace()});
                                         return chooserAccepts;
                                     },
                                     [this] { ++splashShown; }};
        return Main(copy, windows);
    }

    // A failed ASSERT leaves this helper but not the test that called it, so the test's own checks
    // still run after a refused start.
    void startOnDataFolder()
    {
        writeDataPath({dataPlace()});
        ASSERT_TRUE(start());
    }

    // How often the data-folder window was asked for; 0 shows that a start ended before the
    // question or did not need it.
    int chooserShown = 0;
    // How often the splash window was asked for. A refused start must leave it at 0, so it tells
    // whether the first stage was passed.
    int splashShown = 0;
};

// The country is judged before the dates. The last case has formats that pass for 44 and is still
// refused for its code 1, and the fourth is wrong in both and gets one message, the one about the
// country.
TEST_F(StartUpTest, RegionalSettings)
{
    struct Case
    {
        const char *code, *shortFormat, *longFormat;
        bool passes;
        // Also decides whether an answer is queued and whether one message or none is expected.
        const char *title; // of the one refusal; nullptr: none
    };
    const Case cases[] = {
        {"353", "dd/MM/yyyy", "dd MMMM yyyy", true, nullptr},
        {"44", "dd/MM/yyyy", "dddd, d MMMM yyyy", true, nullptr},
        {"44", "d/M/yyyy", "dd MMMM yyyy", false, "Error!!!!!"},
        {"1", "M/d/yy", "dddd, MMMM d, yyyy", false, "Error, Country Code = 1"},
        {"1", "dd/MM/yyyy", "dd MMMM yyyy", false, "Error, Country Code = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code + std::string(" ") + c.shortFormat);
        platform::os::LocaleFacts facts;
        facts.countryCode = QString::fromLatin1(c.code);
        facts.shortDateFormat = QString::fromLatin1(c.shortFormat);
        facts.longDateFormat = QString::fromLatin1(c.longFormat);
        platform::os::setLocaleFacts(facts);
        // The record is emptied for each case, since the size and the last message checked below
        // are meant to be this case's alone.
        messages().clearRecord();
        if (c.title)
            messages().answer(MsgResult::vbOK);
        EXPECT_EQ(Check_Regional_Settings(), c.passes);
        ASSERT_EQ(messages().messages().size(), c.title ? 1 : 0) << "one refusal at most";
        if (c.title) {
            EXPECT_EQ(messages().last().title, QLatin1String(c.title));
            EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        }
    }
    // The formats this platform gives British and Irish users pass as they stand.
    for (const QLocale::Territory territory : {QLocale::UnitedKingdom, QLocale::Ireland}) {
        // The language is held at English for both territories, so that only the country differs
        // between the two rounds.
        const QLocale locale(QLocale::English, territory);
        platform::os::LocaleFacts facts;
        facts.territory = territory;
        facts.countryCode = platform::os::countryCodeOf(territory);
        facts.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
        facts.longDateFormat = locale.dateFormat(QLocale::LongFormat);
        platform::os::setLocaleFacts(facts);
        EXPECT_TRUE(Check_Regional_Settings()) << facts.longDateFormat.toStdString();
    }
}

// The machine's default locale has no country: a newcomer is told so once, with what was found and what
// to set, before the data-folder question and before any file is made.
TEST_F(StartUpTest, UnderTheCLocaleTheStartIsRefusedOnceBeforeAnythingIsAskedOrWritten)
{
    // With no DataPath.Dat a start that got past the regional check would open the chooser, so the
    // count of 0 below proves the order of the two.
    ASSERT_FALSE(QFile::exists(dataPathFile()));
    // Name, size and time of change to the millisecond: a file written again with the same length
    // is noticed too, not just a new or a longer one.
    const auto listing = [this] {
        QStringList files;
        for (const QFileInfo &f : QDir(dataFolder()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
            files << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                         f.lastModified().toString(Qt::ISODateWithMs);
        return files;
    };
    const QStringList before = listing();
    platform::os::LocaleFacts c;
    // The C locale belongs to no territory, which is why the title expected below has "none" where
    // a country code would stand, with the locale's name after it in brackets.
    c.territory = QLocale::c().territory();
    c.countryCode = platform::os::countryCodeOf(c.territory);
    c.shortDateFormat = QLocale::c().dateFormat(QLocale::ShortFormat);
    c.longDateFormat = QLocale::c().dateFormat(QLocale::LongFormat);
    c.name = QStringLiteral("C.UTF-8");
    platform::os::setLocaleFacts(c);
    messages().answer(MsgResult::vbOK, QStringLiteral("Incorrect country code"));
    EXPECT_FALSE(start());
    // Shows that the queued answer was really taken by a message; the size check after it shows
    // that there was no further one.
    messages().verifyAllUsed();
    ASSERT_EQ(messages().messages().size(), 1) << "one refusal, not a second for the dates";
    EXPECT_EQ(messages().last().title, QStringLiteral("Error, Country Code = none (C.UTF-8)"));
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("LANG=en_GB.UTF-8")));
    EXPECT_EQ(chooserShown, 0) << "the data folder is not asked for";
    EXPECT_EQ(splashShown, 0);
    EXPECT_FALSE(QFile::exists(dataPathFile()));
    EXPECT_FALSE(DataConnection.isOpen());
    EXPECT_EQ(listing(), before) << "no data file made or changed";
}

TEST_F(StartUpTest, ASecondCopyIsRefusedBeforeTheDataPathIsRead)
{
    // The lock is between running copies, so the other holder is a real second process and not
    // another object in this one.
    testsupport::SecondProcess other(QStringLiteral("startup-copy"));
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(other.waitForLine(QStringLiteral("running"))) << other.errorOutput().toStdString();

    messages().answer(MsgResult::vbOK, QStringLiteral("already have a copy"));
    EXPECT_FALSE(start());
    const auto shown = messages().last();
    EXPECT_EQ(shown.text, QStringLiteral("You already have a copy of Tolvane Law running."));
    EXPECT_EQ(shown.title, QStringLiteral("Warning!"));
    EXPECT_EQ(shown.icon, MsgIcon::vbExclamation);
    EXPECT_EQ(shown.buttons, MsgButtons::vbOKOnly);
    // DataPath.Dat is missing here, so looking for it would have brought up the chooser. Together
    // with the empty DataPath this shows that the copy check comes first.
    EXPECT_EQ(chooserShown, 0);
    EXPECT_EQ(splashShown, 0);
    EXPECT_TRUE(DataPath.isEmpty());
    EXPECT_FALSE(DataConnection.isOpen());

    // Once the other copy has ended, this one starts.
    other.writeLine(QStringLiteral("go"));
    // Waits for the peer to end, so the lock is free before the next start is tried. Exit code 0
    // confirms that the peer had held it until then.
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0);
    // DataPath.Dat is still missing, so this start gets its folder through the chooser, which
    // accepts by default.
    EXPECT_TRUE(start());
    EXPECT_EQ(splashShown, 1);
}

// The chooser is for a missing DataPath.Dat only. A file that is there but names no folder ends
// the start at once, without a question. In each case the same message comes last.
TEST_F(StartUpTest, WithoutADataFolderTheProgramEnds)
{
    const struct
    {
        const char *name;
        bool fileThere;
        // In the second case the first line is blank and the next names a folder. The start is
        // still refused, so the lines after the first are not searched for a path.
        QStringList lines;
        int chooserShown;
    } cases[] = {
        {"DataPath.Dat empty", true, {}, 0},
        {"first line blank", true, {QStringLiteral("  "), QStringLiteral("/elsewhere/")}, 0},
        {"DataPath.Dat missing, the window cancelled", false, {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chooserShown = 0;
        // Earlier cases leave their DataPath.Dat behind. Without this the last case would find a
        // file and never reach the chooser.
        QFile::remove(dataPathFile());
        if (c.fileThere)
            writeDataPath(c.lines);
        messages().answer(MsgResult::vbOK, QStringLiteral("No data path"));
        EXPECT_FALSE(start(false));
        EXPECT_EQ(messages().last().text, QStringLiteral("No data path setup."));
        EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        EXPECT_EQ(chooserShown, c.chooserShown);
        EXPECT_EQ(splashShown, 0);
        EXPECT_FALSE(DataConnection.isOpen());
        // A refused start neither makes the file nor takes it away, so the next start meets the
        // same state.
        EXPECT_EQ(QFile::exists(dataPathFile()), c.fileThere);
    }
}

// The chooser runs inside Main, which must read DataPath.Dat again afterwards. The test shows that
// the path, the platform's data folder and the open connection all come from what the window has
// just written, without a restart.
TEST_F(StartUpTest, AFolderChosenInTheWindowIsUsedInTheSameStart)
{
    ASSERT_FALSE(QFile::exists(dataPathFile()));
    EXPECT_TRUE(start(true));
    EXPECT_EQ(chooserShown, 1);
    EXPECT_EQ(splashShown, 1);
    EXPECT_EQ(DataPath, dataPlace());
    EXPECT_EQ(platform::os::dataFolder(), dataFolder());
    EXPECT_EQ(DataConnection.filePath(),
              testsupport::onServerLeg() ? mainDataFile() : QFileInfo(mainDataFile()).absoluteFilePath());
    EXPECT_EQ(UserSettingsFolder, userFolder());
    EXPECT_TRUE(InCurrentYear);
    EXPECT_FALSE(QuitRequested);
}

// Makes a folder or file unwritable to this process for as long as it lives. Root may write anything,
// so as root the process acts as "nobody" instead, who may read the test's folders but write only the
// lock folder; otherwise the write bits are taken away.
class Unwritable
{
public:
    // For root the modes are widened first and the user changed last, because changing the mode of
    // files owned by others needs root's rights. If nobody cannot be used, the test fails and
    // actingAs stays empty.
    Unwritable(const QString &refused, const QString &dataFolder) : path(refused)
    {
        const bool asFolder = QFileInfo(path).isDir();
        if (::geteuid() != 0) {
            ::chmod(QFile::encodeName(path).constData(), asFolder ? 0555 : 0444);
            // actingAs stays empty here, so restore() gives back the write bits and leaves the
            // user alone.
            return;
        }
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody) {
            ADD_FAILURE() << "no user nobody to act as";
            return;
        }
        // Every folder between the data folder and the temporary folder must be open to others, or
        // nobody could not even reach the files. The walk stops at the temporary folder, or at the
        // root if the data folder lies elsewhere.
        for (QDir up(dataFolder);
             up.absolutePath() != QDir::tempPath() && up.absolutePath() != QStringLiteral("/"); up.cdUp())
            ::chmod(QFile::encodeName(up.absolutePath()).constData(), 0755);
        ::chmod(QFile::encodeName(platform::os::lockFolder()).constData(), 0777);
        // When only one file is to be refused, the folder and its other files stay writable.
        ::chmod(QFile::encodeName(dataFolder).constData(), asFolder ? 0755 : 0777);
        // When one file is to be refused it is made writable here along with the rest, and the
        // chmod after the loop closes it again, so the two must stay in this order. When the
        // folder is refused, its files become read-only for nobody as well.
        for (const QFileInfo &file : QDir(dataFolder).entryInfoList(QDir::Files))
            ::chmod(QFile::encodeName(file.absoluteFilePath()).constData(), asFolder ? 0644 : 0666);
        ::chmod(QFile::encodeName(path).constData(), asFolder ? 0755 : 0644);
        // Nobody stands in for the account whose settings these are, which only that account may read.
        const QString config = platform::os::configFolder();
        ::chmod(QFile::encodeName(config).constData(), 0755);
        ::chmod(QFile::encodeName(QDir(config).filePath(datafiles::kDataPathFile)).constData(), 0644);
        // Changes the effective user only. The real user remains root, which is what lets
        // restore() change back.
        if (::seteuid(nobody->pw_uid) != 0) {
            ADD_FAILURE() << "cannot act as nobody";
            return;
        }
        actingAs = QString::fromLocal8Bit(nobody->pw_name);
    }
    // Also runs when a failed ASSERT leaves the test early, so that later tests do not go on as
    // nobody.
    ~Unwritable() { restore(); }
    // May be called more than once: the second call finds actingAs empty and just sets the mode
    // again. The user is changed back first, as nobody may not change the mode of root's files.
    void restore()
    {
        if (!actingAs.isEmpty()) {
            EXPECT_EQ(::seteuid(0), 0);
            actingAs.clear();
        }
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    }
    // The name that the refusal should give. Ask for it before restore(), which clears actingAs
    // and would make this return the login name instead.
    QString user() const { return actingAs.isEmpty() ? platform::os::userLoginName() : actingAs; }

private:
    QString path;
    // Set once the change of user has succeeded; empty means that the process still acts as
    // itself.
    QString actingAs;
};

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using StartUpInAFolder = StartUpTest;

// A start that cannot write names what is refused and by whom, then offers the chooser once. The
// chooser stands in for a user who has the rights put right and picks the same folder again, so an
// accepted choice must carry the same start through.
TEST_F(StartUpInAFolder, AnUnwritableDataFolderIsSaidAsSuchAndAnotherCanBeChosen)
{
    // SQLite keeps a write-ahead journal beside the database under this name. If it cannot be
    // written the database cannot be either, although the main file itself has its write bits.
    const QString wal = mainDataFile() + QStringLiteral("-wal");
    const struct
    {
        const char *name;
        QString path;
        // The words the message opens with. An unwritable journal counts as the data file, but the
        // path shown on the next lines is the journal's own.
        QString what;
        bool chooserAccepts;
    } cases[] = {
        {"the folder", dataFolder(), QStringLiteral("The data folder"), true},
        {"the main file", mainDataFile(), QStringLiteral("The data file"), true},
        {"a journal left beside it", wal, QStringLiteral("The data file"), true},
        {"the folder, and the chooser cancelled", dataFolder(), QStringLiteral("The data folder"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataConnection.close();
        writeDataPath({dataFolder()});
        // Only the third case wants a journal, so one left from an earlier round is removed and an
        // empty one is made when it is needed.
        QFile::remove(wal);
        if (c.path == wal)
            platform::files::writeLines(wal, {});
        const QByteArray before = bytesOf(mainDataFile());
        chooserShown = splashShown = 0;
        // Held by pointer so that the chooser can end the refusal in the middle of the start,
        // while Main is still running.
        auto refused = std::make_unique<Unwritable>(c.path, dataFolder());
        // Taken now, because the object is gone by the time the message is checked.
        const QString user = refused->user();
        QByteArray seenByChooser;
        const auto chooser = [&] {
            ++chooserShown;
            // Read before access is given back: this is the file as Main left it when it asked,
            // and it must equal the bytes from before the start.
            seenByChooser = bytesOf(mainDataFile());
            // The owner has since given write access back.
            refused.reset();
            if (c.chooserAccepts)
                writeDataPath({dataFolder()});
            return c.chooserAccepts;
        };
        messages().answer(MsgResult::vbOK, QStringLiteral("cannot be written"));
        // A cancelled chooser brings a second message, the one for having no data path, so a
        // second answer has to be queued.
        if (!c.chooserAccepts)
            messages().answer(MsgResult::vbOK, QStringLiteral("No data path"));
        bool started = false;
        {
            // Main is called directly instead of through start(), whose chooser could not lift the
            // refusal. The braces end the lock together with the start.
            platform::os::SingleInstance copy;
            started = Main(copy, StartUpWindows{chooser, [this] { ++splashShown; }});
        }
        // Does nothing after the chooser has run. If Main never asked, it gives the rights back
        // before the checks and the next round.
        refused.reset();
        const auto said = messages().messages();
        ASSERT_GE(said.size(), c.chooserAccepts ? 1 : 2);
        // Counted from the end. With an accepted chooser the refusal is the last message, and with
        // a cancelled one it is followed by the message about the data path, so it is the last but
        // one: of two messages, number 0.
        const auto &problem = said[said.size() - (c.chooserAccepts ? 1 : 2)];
        EXPECT_TRUE(
            problem.text.startsWith(c.what + QStringLiteral("\r\n\r\n") + c.path + QStringLiteral("\r\n")))
            << problem.text.toStdString();
        EXPECT_TRUE(problem.text.contains(QStringLiteral("cannot be written by the user ") + user +
                                          QStringLiteral(" (it is owned by ")))
            << problem.text.toStdString();
        EXPECT_TRUE(problem.text.contains(QStringLiteral("Your data files have not been changed.")));
        // Nothing is damaged when a file merely cannot be written, so the message must not send
        // the user to a backup.
        EXPECT_FALSE(problem.text.contains(QStringLiteral("restore")));
        EXPECT_EQ(problem.title, QStringLiteral("Warning."));
        EXPECT_EQ(problem.icon, MsgIcon::vbExclamation);
        EXPECT_EQ(chooserShown, 1);
        EXPECT_EQ(seenByChooser, before);
        EXPECT_EQ(started, c.chooserAccepts);
        EXPECT_EQ(splashShown, c.chooserAccepts ? 1 : 0);
        EXPECT_EQ(DataConnection.isOpen(), c.chooserAccepts);
        messages().clearRecord();
    }
    DataConnection.close();
}

// DataPath.Dat names a folder here, but the folder does not exist. The message repeats the path
// exactly as written in the file, and the start must not create the folder to help itself.
TEST_F(StartUpTest, AMissingDataFolderIsNamedAndNothingOpens)
{
    const QString gone = dataFolder() + QStringLiteral("share/gone/");
    writeDataPath({gone});
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to find"));
    EXPECT_FALSE(start());
    EXPECT_EQ(messages().last().text,
              QStringLiteral("Unable to find the specified data folder :-\r\n\r\n") + gone +
                  QStringLiteral("\r\n\r\nPlease check that the folder exists or if its a network drive that "
                                 "you are connected to the network."));
    EXPECT_EQ(messages().last().title, QStringLiteral("Error!!!!"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
    EXPECT_FALSE(DataConnection.isOpen());
    EXPECT_EQ(splashShown, 0);
    EXPECT_FALSE(QFileInfo::exists(gone));
}

// The folder is there but the main file is not. SQLite would by default make an empty database
// when opening a missing file, so the test checks that none has appeared, and that the start ended
// before the earlier-year placeholders were made.
TEST_F(StartUpTest, AFolderWithoutTheDataFileEndsWithTheDataErrorMessage)
{
    QFile::remove(mainDataFile());
    writeDataPath({dataFolder()});
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to locate the Tolvane Law datafiles"));
    EXPECT_FALSE(start());
    EXPECT_EQ(messages().last().title, QStringLiteral("Data Access Error"));
    // Besides returning false the start sets this global flag, which stays false in a start that
    // succeeds.
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(splashShown, 0);
    EXPECT_FALSE(QFile::exists(mainDataFile()));
    for (const QString &file : datafiles::kEarlierYearFiles)
        EXPECT_FALSE(QFile::exists(dataFolder() + file)) << file.toStdString();
}

// The stages in the case names are numbered three higher than the steps they lead to: stages 11
// and 13 give steps 8 and 10, and stages 4 and 17 give 1 and 14. Steps 6 and 16 are reported in
// every case.
TEST_F(StartUpTest, TheProbesRunTheMissingStepsInTheirOrder)
{
    const struct
    {
        const char *name;
        QStringList changes; // made to a new main file first
        bool archive;
        // In the order they ran, which is not by number throughout: the bank-account flag is seen
        // to after step 16, so its case ends with 16, 15.
        QList<int> steps;
    } cases[] = {
        {"present generation", {}, true, {6, 16}},
        {"lacking stages 11 and 13",
         {QStringLiteral("ALTER TABLE Client_Details DROP COLUMN TaxNumber"),
          QStringLiteral("ALTER TABLE Nominal DROP COLUMN Status")},
         true,
         {6, 8, 10, 16}},
        {"lacking the bank-account flag",
         {QStringLiteral("ALTER TABLE Nominal DROP COLUMN BankAccount")},
         true,
         {6, 16, 15}},
        {"lacking stages 4 and 17",
         {QStringLiteral("DROP TABLE ChequeRequest"),
          QStringLiteral("ALTER TABLE Users DROP COLUMN ComputerName")},
         true,
         {1, 6, 14, 16}},
        {"archive missing", {}, false, {6, 7, 16}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves no archive, so the archive is there only in the cases that ask for it just below.
        freshPractice();
        if (c.archive)
            datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
        Open_Data_Connection();
        // The changes go through the open connection, after the file was made complete, so each
        // case lacks exactly what it names.
        for (const QString &sql : c.changes)
            DataConnection.execute(sql);

        QList<int> steps;
        EXPECT_TRUE(Upgrade_Data_Files(&steps));
        EXPECT_EQ(steps, c.steps);
        // All five are checked in every case, whichever was dropped. CR_Reference stands for the
        // whole ChequeRequest table, which one case removes.
        for (const auto &[table, column] : {std::pair{"Client_Details", "TaxNumber"},
                                            {"Nominal", "Status"},
                                            {"Nominal", "BankAccount"},
                                            {"ChequeRequest", "CR_Reference"},
                                            {"Users", "ComputerName"}})
            EXPECT_TRUE(DataConnection.columnExists(QLatin1String(table), QLatin1String(column))) << table;
        // Codes 11, 12, 13, 14 and 15, each once: a step that added them again on a file having
        // them would give more than 5.
        EXPECT_EQ(DataConnection
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM VAT_Rates WHERE Code BETWEEN 11 AND 15"))
                      .toInt(),
                  5);
        // A second run finds everything there; step 7 can do nothing without an archive.
        steps.clear();
        EXPECT_TRUE(Upgrade_Data_Files(&steps));
        EXPECT_EQ(steps, (c.archive ? QList<int>{6, 16} : QList<int>{6, 7, 16}));
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

// Once every step has made its change the main file is marked, and a start after it runs none of them: of
// the upgrade only its mark and the VAT codes are asked for. A file without the mark (an older file, or one
// whose steps did not all finish, step 26 among them) runs them all again and gains what it lacks.
TEST_F(StartUpTest, AStartWhoseStepsAreDoneSendsNoUpgradeStatement)
{
    // A repair that does nothing is enough: with one given step 26 counts as made, and without it
    // the file would never be marked.
    datafiles::setPaidItemRepair([](platform::db::TransactionGuard &) {});
    // The repair is a global setting, so it is cleared however the test ends, or the tests after
    // it would find it still set.
    const auto noRepair = qScopeGuard([] { datafiles::setPaidItemRepair({}); });
    const QString mark =
        QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = %1").arg(datafiles::detail::kMainFileUpToDate);
    freshPractice();
    datafiles::createEmptyDataFile(dataFile(datafiles::kArchiveFile), datafiles::FileKind::Archive);
    Open_Data_Connection();
    QList<int> steps;
    EXPECT_TRUE(Upgrade_Data_Files(&steps));
    EXPECT_EQ(steps, (QList<int>{6, 16}));
    EXPECT_TRUE(DataConnection.scalar(mark).isValid());

    steps.clear();
    // The counter runs on for the whole process, so the difference is what counts.
    const qint64 sent = platform::db::statementsRun();
    EXPECT_TRUE(Upgrade_Data_Files(&steps));
    EXPECT_EQ(steps, QList<int>{16});
    // One statement for the mark and one for the VAT codes. Any probe or step still running would
    // go over this.
    EXPECT_LE(platform::db::statementsRun() - sent, 2);

    // Without the mark the steps run again and put back an index the file lacks; without step 26 made
    // (no repair given) the file is not marked.
    DataConnection.execute(QStringLiteral("DROP INDEX ChequeRequest_Account"));
    DataConnection.execute(QStringLiteral("DELETE FROM UpgradeDone"));
    datafiles::setPaidItemRepair({});
    steps.clear();
    EXPECT_TRUE(Upgrade_Data_Files(&steps));
    EXPECT_EQ(steps, (QList<int>{6, 16}));
    // The steps did their work although the file stays unmarked: the missing mark costs a repeat
    // at the next start, not the changes.
    EXPECT_TRUE(DataConnection.indexExists(QStringLiteral("ChequeRequest_Account")));
    EXPECT_FALSE(DataConnection.scalar(mark).isValid());
    datafiles::setPaidItemRepair([](platform::db::TransactionGuard &) {});
    EXPECT_TRUE(Upgrade_Data_Files());
    EXPECT_TRUE(DataConnection.scalar(mark).isValid());

    // A file marked by the program before step 29 came (2028, the step not made) runs the steps once more:
    // on a server the step's column is changed.
    const bool server = platform::db::namesServer(mainDataFile());
    // Both go, so that the file has neither step 29 nor today's mark. With today's mark left in,
    // the run below would skip the steps.
    DataConnection.execute(QStringLiteral("DELETE FROM UpgradeDone WHERE Step IN (29, ?)"),
                           {datafiles::detail::kMainFileUpToDate});
    DataConnection.execute(QStringLiteral("INSERT INTO UpgradeDone (Step) VALUES (2028)"));
    // Puts the column back to the type it had before step 29, so that the check below sees the
    // step's own change. A data file of SQLite has no such type, and there the new mark alone
    // shows that the steps ran.
    if (server)
        DataConnection.execute(QStringLiteral("ALTER TABLE Transactions ALTER COLUMN Type TYPE citext"));
    EXPECT_TRUE(Upgrade_Data_Files());
    EXPECT_TRUE(DataConnection.scalar(mark).isValid());
    if (server) {
        EXPECT_EQ(
            DataConnection
                .scalar(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                       "table_schema = current_schema() AND table_name = 'transactions' "
                                       "AND column_name = 'type'"))
                .toString(),
            QStringLiteral("text"));
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

// A step whose file will not open (an archive that is no database) leaves the main file unmarked, so the
// next start runs the steps again.
TEST_F(StartUpInAFolder, AStepThatFailsLeavesTheMainFileUnmarked)
{
    datafiles::setPaidItemRepair([](platform::db::TransactionGuard &) {});
    const auto noRepair = qScopeGuard([] { datafiles::setPaidItemRepair({}); });
    freshPractice();
    // Plain text under the archive's name: the file exists, so it is not taken as missing, but it
    // cannot be opened as a database.
    platform::files::writeLines(dataFile(datafiles::kArchiveFile), {QStringLiteral("not a database")});
    Open_Data_Connection();
    // The upgrade still reports success, so an unreadable archive does not stop the start; the
    // withheld mark is what remembers the failure.
    EXPECT_TRUE(Upgrade_Data_Files());
    EXPECT_FALSE(DataConnection
                     .scalar(QStringLiteral("SELECT 1 FROM UpgradeDone WHERE Step = %1")
                                 .arg(datafiles::detail::kMainFileUpToDate))
                     .isValid());
}

// What a year end copies of a main file marked up to date is an earlier year up to date: it is not opened.
TEST_F(StartUpInAFolder, AYearEndsCopyOfAMarkedMainFileIsNotOpenedAsAnEarlierYear)
{
    datafiles::setPaidItemRepair([](platform::db::TransactionGuard &) {});
    const auto noRepair = qScopeGuard([] { datafiles::setPaidItemRepair({}); });
    DataConnection.close();
    DataPath = dataPlace();
    Open_Data_Connection();
    EXPECT_TRUE(Upgrade_Data_Files());
    // Closed before the copy below, so that everything written, the mark included, is in the file
    // that is copied and not in a journal beside it.
    DataConnection.close();
    const QString lastYear = dataFile(datafiles::kLastYearFile);
    // QFile::copy does not write over an existing file, so an old one has to go first.
    if (QFile::exists(lastYear))
        QFile::remove(lastYear);
    ASSERT_TRUE(QFile::copy(mainDataFile(), lastYear));
    const QByteArray copied = bytesOf(lastYear);
    datafiles::Upgrade_Earlier_Year_Files(DataPath);
    // Compared by bytes and not by content, so that even a write which leaves every row as it was
    // would show.
    EXPECT_EQ(bytesOf(lastYear), copied);
}

// Each case takes one early feature out of an otherwise complete file. Later features being there
// must not hide the gap, and the start has to end with the file exactly as it was, without trying
// to upgrade it.
TEST_F(StartUpInAFolder, FilesOfTheOldestGenerationsStopTheStartWithTheirMessage)
{
    const QString contact =
        QStringLiteral("\r\nContact Tolvane Software and quote this message and the following number: 1");
    const struct
    {
        const char *name;
        // Where an index uses the column it is dropped first, since SQLite refuses to drop an
        // indexed column.
        QStringList changes;
        QString text;
    } cases[] = {
        {"no MatterTrans.SuppCode",
         {QStringLiteral("DROP INDEX MatterTrans_SuppCode"),
          QStringLiteral("ALTER TABLE MatterTrans DROP COLUMN SuppCode")},
         QStringLiteral("The version number of your Tolvane Law program does not match your data files.")},
        {"MatterTrans.SuppCode but no Batch_Details.SuppCode",
         {QStringLiteral("ALTER TABLE Batch_Details DROP COLUMN SuppCode")},
         QStringLiteral("The version number of your Tolvane Law program does not match your data files.")},
        {"no InvoiceDetail",
         {QStringLiteral("DROP TABLE InvoiceDetail")},
         QStringLiteral("Your datafiles are from a program version prior to version 2.5.")},
        {"no Messages.FromUser, every later column there",
         {QStringLiteral("DROP INDEX Messages_From"),
          QStringLiteral("ALTER TABLE Messages DROP COLUMN FromUser")},
         QStringLiteral("Your datafiles are from a program version prior to version 4.5.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataConnection.close();
        QFile::remove(mainDataFile());
        datafiles::createEmptyDataFile(mainDataFile(), datafiles::FileKind::Main);
        {
            // A connection of its own, closed at the end of the block, so that the dump and the
            // start find the file free.
            Connection conn;
            conn.open(mainDataFile());
            for (const QString &sql : c.changes)
                conn.execute(sql);
        }
        // Taken after the changes: this is the state that the refused start must leave untouched.
        const QStringList before = dumpOf(mainDataFile());

        writeDataPath({dataFolder()});
        messages().answer(MsgResult::vbOK, c.text);
        EXPECT_FALSE(start());
        EXPECT_EQ(messages().last().text, c.text + contact);
        EXPECT_EQ(messages().last().title, QStringLiteral("Tolvane Law Error"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbCritical);
        EXPECT_EQ(splashShown, 0);
        DataConnection.close();
        EXPECT_EQ(dumpOf(mainDataFile()), before);
        // The earlier-year files come after the upgrade, so a start stopped by the version check
        // must not have made their placeholders.
        EXPECT_FALSE(QFile::exists(dataFolder() + datafiles::kLastYearFile));
    }
}

// A placeholder is a copy of DataPath.Dat, byte for byte. A file already under one of the names is
// left alone, even if, as here, it is no database.
TEST_F(StartUpInAFolder, MissingEarlierYearsBecomePlaceholdersAndExistingFilesStay)
{
    const QString kept = dataFolder() + datafiles::kYearBeforeLastFile;
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept as it is");
    }
    startOnDataFolder();
    EXPECT_EQ(splashShown, 1);
    const QByteArray dataPathBytes = bytesOf(dataPathFile());
    // The file's whole content is the folder followed by CR LF, which is therefore also what every
    // placeholder below must hold.
    EXPECT_EQ(dataPathBytes, QByteArray(dataFolder().toUtf8() + "\r\n"));
    for (const QString &file : datafiles::kEarlierYearFiles) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(bytesOf(dataFolder() + file),
                  file == datafiles::kYearBeforeLastFile ? QByteArray("kept as it is") : dataPathBytes);
    }
    // A placeholder opens as no database.
    Connection conn;
    // The placeholder's content is text, so a program part that tries to open such a year gets a
    // DbError and not an empty year.
    EXPECT_THROW(conn.open(dataFolder() + datafiles::kLastYearFile), platform::db::DbError);
}

// A restore killed before its unit committed leaves its marker without the commit and a copy beside a file:
// the next start takes the copy away before anything is opened, and the file stays as it was.
TEST_F(StartUpInAFolder, AStartUndoesARestoreStoppedBeforeItsUnitCommitted)
{
    const QString lastYear = dataFolder() + datafiles::kLastYearFile;
    const QString copy = lastYear + QStringLiteral(".restoring");
    const QString marker = dataFolder() + datafiles::kRestoreMarkerFile;
    // A copy stopped while it was written is under the name it is written under.
    const QString partial = dataFolder() + QStringLiteral(".LYDataP1.db.restoring.a1B2c3");
    // Lays out what the stopped restore left: the file itself, the finished copy, the half-written
    // one and an empty marker.
    for (const auto &[path, bytes] :
         {std::pair{lastYear, QByteArray("as it was")}, std::pair{copy, QByteArray("the backup's")},
          std::pair{partial, QByteArray("the back")}, std::pair{marker, QByteArray()}})
        platform::files::writeFileReplacing(path, bytes);
    startOnDataFolder();
    EXPECT_EQ(bytesOf(lastYear), QByteArray("as it was"));
    // The marker has to go as well as the copies, or the next start would take the restore for
    // unfinished again.
    for (const QString &path : {copy, partial, marker})
        EXPECT_FALSE(platform::files::exists(path)) << path.toStdString();
}

TEST_F(StartUpInAFolder, ASecondStartChangesNothing)
{
    // An earlier year of an older generation too: it is brought up on the first start only.
    const QString lastYear = dataFolder() + datafiles::kLastYearFile;
    datafiles::createEmptyDataFile(lastYear, datafiles::FileKind::Main);
    {
        Connection conn;
        conn.open(lastYear);
        // Makes the file one of an older generation, so that the first start has something to
        // change in it.
        conn.execute(QStringLiteral("ALTER TABLE Nominal DROP COLUMN BankAccount"));
        // A bank account's row, so that the first start has a row to fill in as well as a column
        // to add. The second must leave that value alone.
        conn.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description) VALUES ('7700', 'Client Bank')"));
    }
    startOnDataFolder();
    DataConnection.close();
    const QStringList files = {mainDataFile(), dataFolder() + datafiles::kArchiveFile, lastYear};
    QList<QStringList> before;
    // Taken after the first start, so the upgrade of the earlier year is part of the state that
    // has to hold.
    for (const QString &file : files)
        before << dumpOf(file);
    QList<QByteArray> placeholders;
    for (const QString &file : datafiles::kEarlierYearFiles)
        placeholders << bytesOf(dataFolder() + file);

    EXPECT_TRUE(start());
    DataConnection.close();
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(dumpOf(files.at(i)), before.at(i)) << files.at(i).toStdString();
    for (int i = 0; i < int(datafiles::kEarlierYearFiles.size()); ++i)
        EXPECT_EQ(bytesOf(dataFolder() + datafiles::kEarlierYearFiles.at(i)), placeholders.at(i));
    // One splash from each of the two starts, which shows that the second went all the way through
    // as well.
    EXPECT_EQ(splashShown, 2);
    EXPECT_TRUE(messages().messages().isEmpty());
}

// The passwords are put in as clear text in both the main file and an earlier year, because a
// start has to hash them wherever they are kept and not just in the file in use.
TEST_F(StartUpTest, NoClearPasswordIsLeftAfterAStart)
{
    const QString lastYear = dataFile(datafiles::kLastYearFile);
    datafiles::createEmptyDataFile(lastYear, datafiles::FileKind::Main);
    for (const QString &file : {mainDataFile(), lastYear}) {
        Connection conn;
        conn.open(file);
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('MANAGER', 'SECRET1')"));
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('CLERK', 'SECRET2')"));
    }
    startOnDataFolder();
    DataConnection.close();
    for (const QString &file : {mainDataFile(), lastYear}) {
        SCOPED_TRACE(file.toStdString());
        Connection conn;
        conn.open(file);
        // Both checks are needed: the first shows that clear text is gone, the second that the
        // hash was made from this user's own password, so that SECRET1 still lets MANAGER in.
        for (const auto &[user, typed] : {std::pair{"MANAGER", "SECRET1"}, {"CLERK", "SECRET2"}}) {
            const QString stored =
                conn.scalar(QStringLiteral("SELECT Password FROM Users WHERE UserName = ?"),
                            {QLatin1String(user)})
                    .toString();
            EXPECT_TRUE(platform::crypto::isPasswordHash(stored)) << user;
            EXPECT_TRUE(platform::crypto::verifyPassword(stored, QLatin1String(typed))) << user;
        }
    }
}

TEST_F(StartUpTest, EarlierYearFilesGainTheColumnsTheProgramReadsAndKeepTheirValues)
{
    // Year files made before the steps that the upgrade of earlier years leaves out.
    const QStringList older = {dataFile(datafiles::kTwoYearsBeforeLastFile),
                               dataFile(datafiles::kThreeYearsBeforeLastFile)};
    // Both files get the same gaps and the same rows, so one set of expectations serves for the
    // two.
    for (const QString &file : older) {
        datafiles::createEmptyDataFile(file, datafiles::FileKind::Main);
        Connection conn;
        conn.open(file);
        for (const char *sql :
             {"ALTER TABLE Nominal DROP COLUMN BankAccount", "ALTER TABLE Nominal DROP COLUMN Status",
              "ALTER TABLE Bills DROP COLUMN Canceled", "DROP TABLE SavedBankRec",
              "ALTER TABLE Client_Details DROP COLUMN ClientType"})
            conn.execute(QLatin1String(sql));
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance) VALUES (?, ?, ?)"),
                     {QStringLiteral("7650"), QStringLiteral("Office Bank"), 1234500});
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance) VALUES (?, ?, ?)"),
                     {QStringLiteral("4000"), QStringLiteral("Fees"), -990000});
        // Entered after Canceled was dropped, so the row has no value of its own for it and the
        // upgrade has to supply one.
        conn.execute(QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber) VALUES ('SMI001001', 7)"));
        conn.execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('SMI001', 'Smith')"));
    }
    startOnDataFolder();

    for (const QString &file : older) {
        SCOPED_TRACE(file.toStdString());
        Connection conn;
        conn.open(file);
        // SavedBankRec was dropped as a whole, so finding its Type column shows that the table has
        // been made again.
        for (const auto &[table, column] : {std::pair{"Nominal", "BankAccount"},
                                            {"Nominal", "Status"},
                                            {"Bills", "Canceled"},
                                            {"SavedBankRec", "Type"},
                                            {"Client_Details", "ClientType"}})
            EXPECT_TRUE(conn.columnExists(QLatin1String(table), QLatin1String(column)))
                << table << "." << column;
        // Sorted by code, so the fees account 4000 comes first and the bank account 7650 second,
        // the reverse of the order they were entered in.
        auto rs = conn.query(QStringLiteral(
            "SELECT Code, Description, Balance, Status, BankAccount FROM Nominal ORDER BY Code"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("Code")), QStringLiteral("4000"));
        EXPECT_EQ(rs.text(QStringLiteral("Description")), QStringLiteral("Fees"));
        EXPECT_EQ(rs.value(QStringLiteral("Balance")).toLongLong(), -990000);
        // The row was written while the column was missing, so this O comes from the upgrade.
        EXPECT_EQ(rs.text(QStringLiteral("Status")), QStringLiteral("O"));
        EXPECT_EQ(rs.value(QStringLiteral("BankAccount")).toInt(), 0);
        rs.moveNext();
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(QStringLiteral("Balance")).toLongLong(), 1234500);
        // The flag is worked out for each account and not set alike for all: 1 for the office
        // bank, 0 for the fees above.
        EXPECT_EQ(rs.value(QStringLiteral("BankAccount")).toInt(), 1);
        // Joining a null to text gives null in SQL, so a Canceled that had been added but left
        // unfilled would not give 7/0.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT BillNumber || '/' || Canceled FROM Bills")).toString(),
                  QStringLiteral("7/0"));
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Last_Name FROM Client_Details")).toString(),
                  QStringLiteral("Smith"));
        // What the year switch's reports read answers now.
        EXPECT_NO_THROW(conn.query(QStringLiteral("SELECT Type FROM SavedBankRec")));
    }
}

} // namespace
