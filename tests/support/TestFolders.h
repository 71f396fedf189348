// The fixture every test derives from. Each test gets its own temporary program, per-user, config, data
// and output folders and lock folder, a fresh main data file in the data folder, a fixed "now"
// (2026-06-15 10:00:00), the computer name "TESTPC", launchers that record instead of starting anything,
// and scripts for message boxes and modal windows: a box or modal window the test did not script fails
// it. A window still loaded at TearDown fails the test and is unloaded; then every process-wide setting
// is put back (resetProcessState(), which also runs after every plain TEST()).
#pragma once

#include "platform/db/Database.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/Form.h"
#include "support/MessageScript.h"
#include "support/QtPrinters.h"
#include "support/WidgetDriver.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// The names tests speak in, with the message box's (MessageScript.h) and the widget driver's: a test file
// takes them all by `using namespace testsupport;`.
using platform::runtime::Currency;
using platform::ui::Form;
using platform::ui::Forms;

class TolvaneTest : public ::testing::Test
{
public:
    static QDateTime fixedNow();
    static QString fixedComputerName() { return QStringLiteral("TESTPC"); }

protected:
    // The message and modal scripts are made here, before any member of a derived fixture, so that a
    // script a test makes itself is the one that answers.
    TolvaneTest();
    ~TolvaneTest() override;
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;
    QString userFolder() const;
    QString configFolder() const;
    QString dataFolder() const; // ends in "/"
    QString outputRoot() const;
    // A file of this test's own temporary folder, beside the folders above (a picture of a window, a copy).
    QString tempFile(const QString &name) const;
    // Runs an attempt at a MANAGER-only task as each session that is not the logged-on MANAGER (another
    // user, the name without a login, another spelling), answering the one refusal it must give.
    void asEachNonManager(const std::function<void()> &attempt);

    // Where this test's practice keeps its data files, as the data setting names it: the data folder, or
    // on the server leg the test database on the server (each file a schema there); a data file there.
    QString dataPlace() const;
    QString dataFile(const QString &name) const;
    // The main data file made for this test (every table, no rows but a new file's own), and a
    // connection to it opened on first use.
    QString mainDataFile() const;
    platform::db::Connection &db();

    // The answers this test gives to message and input boxes, and the modal windows it operates.
    MessageScript &messages() { return *messageScript; }
    ModalScript &modals() { return *modalScript; }

    // URLs the desktop launchers were asked to open during this test, in order.
    const std::vector<QUrl> &openedUrls() const { return opened; }
    // What the next folder choosers return, in order; "" (cancel) once they run out.
    void answerFolderChooser(const QStringList &folders) { chooserAnswers = folders; }
    // A test that puts a practice of SQLite files in the data folder on purpose on the server leg (a move
    // from the server into a folder); any other fails there when one appears (TearDown).
    void expectFilesInDataFolder() { filesInDataFolderExpected = true; }

private:
    QTemporaryDir root;
    std::unique_ptr<MessageScript> messageScript;
    std::unique_ptr<ModalScript> modalScript;
    std::unique_ptr<platform::db::Connection> connection;
    std::vector<QUrl> opened;
    QStringList chooserAnswers;
    bool filesInDataFolderExpected = false;
};

// A fixture whose windows under test open as children of a main window of its own: `Main` is the folder's
// empty MDI main window class.
template <class Main> class MainWindowTest : public TolvaneTest
{
protected:
    // Makes, sizes and shows the main window; false when it did not become active.
    [[nodiscard]] bool showMain(int width = 1100, int height = 800)
    {
        main = new Main;
        return showMainWindow(main, width, height);
    }
    // The one window of class T, shown as a child of the main window.
    template <class T> T *showChild()
    {
        auto *w = Forms::instance<T>();
        EXPECT_TRUE(main->showChild(w));
        return w;
    }
    // Unloads every window but the main one without questions.
    void closeAll() { unloadAllAsAtQuit(main); }
    // Unloads and frees the main window, when there is one.
    void closeMain()
    {
        if (main) {
            main->unload();
            delete main;
            main = nullptr;
        }
    }

    Main *main = nullptr;
};

} // namespace testsupport

// Every test program's fixtures derive from it by its short name.
using testsupport::TolvaneTest;
