// Every window and routine of the catalogue, asked for by name as a logged-in user who holds no right: each
// is refused unless it is listed here with the reason it needs none; what opens has every button pressed,
// each box answered as safely as it can be; and the data files stay byte for byte as they were. Opened past
// the catalogue's own rights, each window refuses the same way, and it opens for a user who holds exactly
// what the catalogue names for it.
#include "ShellFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "datafiles/Schema.h"
#include "platform/ask/Ask.h"
#include "reportout/windows/CriteriaWindow.h"
#include "shell/windows/EntryRights.h"
#include "shell/windows/WindowCatalogue.h"
#include "support/DataFingerprint.h"
#include "widgets/WindowLinks.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>

#include <map>

using namespace shelltest;
using common::Rights;
using platform::ui::Form;
using platform::ui::Forms;

namespace {

// What a user without rights may open, and why it needs none.
const std::map<QString, QString> kWindowsOpenToAll = {
    {"frmAbout", "the Help menu's About, for every user"},
    {"frmBackup", "the reminder that every user's exit shows"},
    {"frmMessages", "the messages module, which has no right"},
    {"frmUpdater", "the Help menu's update check, for every user"},
};
const std::map<QString, QString> kRoutinesOpenToAll = {
    {"Check_New_Messages", "the new-message notice of every user"},
};

bool isRightsRefusal(const QString &text)
{
    return text.startsWith(QLatin1String("You do not have the rights")) ||
           text.startsWith(QLatin1String("Only MANAGER")) ||
           text.startsWith(QLatin1String("Only the MANAGER"));
}

// Answers every box as safely as it can be answered, Cancel, else No, else its first button, and an input
// box with nothing; keeps what each box said.
class SafeAnswers : public platform::ui::MessageAnswerer
{
public:
    SafeAnswers() : previous(platform::ui::setMessageAnswerer(this)) {}
    ~SafeAnswers() override { platform::ui::setMessageAnswerer(previous); }
    SafeAnswers(const SafeAnswers &) = delete;
    SafeAnswers &operator=(const SafeAnswers &) = delete;

    MsgResult answerMessage(const platform::ask::MessageRequest &request) override
    {
        shown.append(request.text);
        const QVector<MsgResult> buttons = platform::ask::buttonsOf(request.buttons);
        for (const MsgResult safe : {MsgResult::vbCancel, MsgResult::vbNo})
            if (buttons.contains(safe))
                return safe;
        return buttons.value(0, MsgResult::vbOK);
    }
    QString answerInput(const platform::ask::InputRequest &request) override
    {
        shown.append(request.prompt);
        return {};
    }
    void beep() override {}

    bool refusedForRights() const { return std::any_of(shown.begin(), shown.end(), isRightsRefusal); }
    QString all() const { return shown.join(QStringLiteral(" | ")); }

    QStringList shown;

private:
    platform::ui::MessageAnswerer *previous;
};

class WindowsByNameTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        setPeriod(5);
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Users (UserName, FullName, Active) VALUES ('ANN', 'Ann', 1)"));
        logIn(QStringLiteral("ANN"), Rights{});
        showMain();
        // A modal window is closed as soon as it shows: the safe answer to whatever it asks.
        previousHook = Form::setModalHook([](Form &form) { closeAtOnce(&form); });
    }

    void TearDown() override
    {
        Form::setModalHook(previousHook);
        ShellTest::TearDown();
    }

    // Each file of the data folder by name, the shared memory of a journal aside (a reader writes it).
    QMap<QString, QByteArray> dataFiles() const
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo &info : QDir(dataFolder()).entryInfoList(QDir::Files)) {
            if (info.fileName().endsWith(QLatin1String("-shm")))
                continue;
            QFile file(info.filePath());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(info.filePath());
            files.insert(info.fileName(), file.readAll());
        }
        return files;
    }

    static QStringList changedFiles(const QMap<QString, QByteArray> &before,
                                    const QMap<QString, QByteArray> &after)
    {
        QStringList changed;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value() || !before.contains(it.key()))
                changed.append(it.key());
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()))
                changed.append(it.key());
        return changed;
    }

    static void closeAtOnce(Form *form)
    {
        QPointer<Form> f(form);
        if (f && f->isLoaded() && !f->unload(platform::ui::UnloadMode::Code) && f && f->isLoaded()) {
            // A question that kept it open was answered No: it goes without questions, as at a quit.
            common::QuitRequested = true;
            f->unload(platform::ui::UnloadMode::Code);
            common::QuitRequested = false;
        }
    }

    // Every window but the main one, and the ones made that never loaded.
    void closeOthers()
    {
        for (Form *form : Forms::loaded())
            if (form != main.data())
                closeAtOnce(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::deleteWaiting();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool othersOpen() const { return Forms::count() > 1; }

    // Presses each button of the window in turn, opening it again by name when a press closed it.
    void pressEveryButton(const QString &name)
    {
        Form *window = Forms::find(name);
        ASSERT_TRUE(window);
        const qsizetype count = window->findChildren<QAbstractButton *>().size();
        for (qsizetype i = 0; i < count; ++i) {
            if (!Forms::find(name)) {
                closeOthers();
                widgets::openLinkedWindow(name, widgets::LinkKind::Child);
            }
            window = Forms::find(name);
            ASSERT_TRUE(window) << "it did not open again before button " << i;
            const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
            if (i < buttons.size()) {
                buttons.at(i)->click();
                ++pressed;
            }
            QCoreApplication::sendPostedEvents();
        }
    }

    // What the data file holds, written again or not.
    static QStringList changes() { return testsupport::dataFingerprint(common::DataConnection); }

    // Runs one step, which must leave the data files as they were.
    template <class Step> void writesNothing(const Step &step)
    {
        const QMap<QString, QByteArray> before = dataFiles();
        const QStringList changesBefore = changes();
        step();
        EXPECT_EQ(changedFiles(before, dataFiles()), QStringList());
        EXPECT_EQ(testsupport::fingerprintChanges(changesBefore, changes()), QStringList());
    }

    // The data files at rest, as another program would find them.
    QMap<QString, QByteArray> dataFilesAtRest()
    {
        common::DataConnection.close();
        QMap<QString, QByteArray> files = dataFiles();
        common::Open_Data_Connection();
        return files;
    }

    SafeAnswers answers;
    int pressed = 0;

private:
    Form::ModalHook previousHook;
};

TEST_F(WindowsByNameTest, AUserWithoutRightsOpensOnlyWhatNeedsNoneAndWritesNothing)
{
    const QStringList windows = shell::windowNames();
    ASSERT_GT(windows.size(), 150);
    for (const auto &[name, why] : kWindowsOpenToAll)
        EXPECT_TRUE(windows.contains(name)) << qPrintable(name);
    const QMap<QString, QByteArray> atRest = dataFilesAtRest();
    QStringList openedWindows;
    for (const QString &name : windows) {
        SCOPED_TRACE(name.toStdString());
        answers.shown.clear();
        writesNothing([&] {
            widgets::openLinkedWindow(name, widgets::LinkKind::Child);
            if (othersOpen())
                openedWindows.append(name);
            if (kWindowsOpenToAll.count(name)) {
                EXPECT_FALSE(answers.refusedForRights()) << qPrintable(answers.all());
                if (othersOpen()) {
                    const int before = pressed;
                    pressEveryButton(name);
                    EXPECT_GT(pressed, before) << "no button pressed";
                }
            } else {
                EXPECT_TRUE(answers.refusedForRights()) << qPrintable(answers.all());
            }
            closeOthers();
        });
    }
    QStringList expected;
    for (const auto &[name, why] : kWindowsOpenToAll)
        expected.append(name);
    EXPECT_EQ(openedWindows, expected);

    const QStringList routines = shell::routineNames();
    for (const auto &[name, why] : kRoutinesOpenToAll)
        EXPECT_TRUE(routines.contains(name)) << qPrintable(name);
    for (const QString &name : routines) {
        SCOPED_TRACE(name.toStdString());
        answers.shown.clear();
        writesNothing([&] {
            widgets::runLinkedRoutine(name);
            EXPECT_EQ(answers.refusedForRights(), kRoutinesOpenToAll.count(name) == 0)
                << qPrintable(answers.all());
            closeOthers();
        });
    }

    EXPECT_EQ(changedFiles(atRest, dataFilesAtRest()), QStringList());
}

// However a window is reached, its own load checks what it needs: opened past the catalogue, each refuses
// a user without rights as the catalogue would, and the catalogue names a need for exactly those.
TEST_F(WindowsByNameTest, EachWindowRefusesAUserWithoutRightsHoweverItIsOpened)
{
    for (const QString &name : shell::windowNames()) {
        SCOPED_TRACE(name.toStdString());
        const bool openToAll = kWindowsOpenToAll.count(name) > 0;
        EXPECT_EQ(shell::windowNeeds(name).empty(), openToAll);
        answers.shown.clear();
        writesNothing([&] {
            Form *window = shell::windowMaker(name)(false);
            ASSERT_TRUE(window);
            const bool loaded = window->showModeless();
            EXPECT_EQ(loaded, openToAll) << qPrintable(answers.all());
            EXPECT_EQ(answers.refusedForRights(), !openToAll) << qPrintable(answers.all());
            closeOthers();
        });
    }
}

// The catalogue asks no more than the window: a user who holds what it names (one of its choices, where it
// gives one) is not refused for rights, by the catalogue or by the window.
TEST_F(WindowsByNameTest, AUserWhoHoldsWhatTheCatalogueNamesIsNotRefused)
{
    int walked = 0;
    for (const QString &name : shell::windowNames()) {
        const shell::Needs needs = shell::windowNeeds(name);
        if (needs.empty())
            continue;
        std::vector<std::vector<shell::Right>> choices;
        if (needs.anyOf.empty())
            choices.push_back(needs.rights);
        for (const shell::Right one : needs.anyOf) {
            choices.push_back(needs.rights);
            choices.back().push_back(one);
        }
        for (const std::vector<shell::Right> &held : choices) {
            SCOPED_TRACE(testing::Message() << name.toStdString() << " with " << held.size() << " rights");
            Rights rights;
            for (const shell::Right right : held)
                rights.*right = true;
            logIn(needs.manager ? common::kManagerUser : QStringLiteral("ANN"), rights);
            answers.shown.clear();
            widgets::openLinkedWindow(name, widgets::LinkKind::Child);
            EXPECT_FALSE(answers.refusedForRights()) << qPrintable(answers.all());
            closeOthers();
            ++walked;
        }
    }
    EXPECT_GT(walked, 140);
}

// Every report's criteria window opens with the focus in its first box and Tab takes the boxes in reading
// order, OK and Cancel last. OK pressed at once checks every box as leaving it would: a report that needs a
// value (one matter, one client) refuses with the focus in its box; the others run with their boxes empty.
TEST_F(WindowsByNameTest, EveryCriteriaWindowStartsInItsFirstBoxAndChecksItsBoxesAtOk)
{
    const std::map<QString, QString> kNeedsAValue = {
        {"frmTR_TimeDisb", "txtMatterRef"},
        {"frmCR_BillsToClient", "txtCliRef"},
    };
    const QString archive = dataFile(datafiles::kArchiveFile);
    platform::db::removeDataFile(archive);
    datafiles::createEmptyDataFile(archive, datafiles::FileKind::Archive);
    logIn(common::kManagerUser, allRights());
    int walked = 0;
    for (const QString &name : shell::windowNames()) {
        SCOPED_TRACE(name.toStdString());
        Form *form = shell::windowMaker(name)(false);
        auto *window = dynamic_cast<reportout::CriteriaWindow *>(form);
        if (!window) {
            closeOthers();
            continue;
        }
        ++walked;
        answers.shown.clear();
        ASSERT_TRUE(window->showModeless()) << qPrintable(answers.all());
        QCoreApplication::processEvents();

        QWidget *focus = window->focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(focus, window->cmdOk);
        EXPECT_NE(focus, window->cmdCancel);
        // The window's round of tab stops, from the box the focus starts in.
        QList<QWidget *> stops{focus};
        for (QWidget *w = focus->nextInFocusChain(); w && w != focus; w = w->nextInFocusChain())
            if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) &&
                w->isEnabled() && !w->focusProxy())
                stops.append(w);
        QStringList names;
        for (QWidget *w : std::as_const(stops))
            names << w->objectName();
        ASSERT_GE(stops.size(), 3);
        EXPECT_EQ(stops.mid(stops.size() - 2), (QList<QWidget *>{window->cmdOk, window->cmdCancel}))
            << qPrintable(names.join(u' '));

        const auto needs = kNeedsAValue.find(name);
        window->cmdOk->click();
        QCoreApplication::processEvents();
        if (needs != kNeedsAValue.end()) {
            EXPECT_TRUE(window->isLoaded()) << "ran without its value";
            EXPECT_FALSE(answers.shown.isEmpty()) << "refused without saying why";
            ASSERT_NE(window->focusWidget(), nullptr);
            EXPECT_EQ(window->focusWidget()->objectName(), needs->second);
        }
        closeOthers();
    }
    EXPECT_GT(walked, 40);
}

// The code-table editor edits the table it was given: asked for by name without one, it refuses quietly.
TEST_F(WindowsByNameTest, TheCodeEditorWithoutATableRefusesToOpen)
{
    logIn(QStringLiteral("ANN"), [] {
        Rights r;
        r.SettingsMenu = true;
        return r;
    }());
    EXPECT_FALSE(widgets::openLinkedWindow(QStringLiteral("frmCodes"), widgets::LinkKind::Child));
    EXPECT_FALSE(othersOpen());
    EXPECT_EQ(answers.shown, QStringList());
    EXPECT_TRUE(shell::openWindow(QStringLiteral("frmCodes"), shell::OpenKind::New, nullptr, [](Form &codes) {
        codes.findChild<QLabel *>(QStringLiteral("labFileName"))->setText(QStringLiteral("LocalityCodes"));
    }));
    EXPECT_TRUE(othersOpen());
    EXPECT_EQ(answers.shown, QStringList());
    closeOthers();
}

// The practice details and default codes of a new practice: open to the set-up while its step is due, before
// anybody has logged in; once done, only MANAGER opens them.
TEST_F(WindowsByNameTest, TheSetUpWindowsOpenWhileTheirStepIsDueOrForManager)
{
    for (const auto &[window, step] : {std::pair{"frmInitCompany", datafiles::kSetupPracticeDetails},
                                       std::pair{"frmDefaultCodes", datafiles::kSetupDefaultCodes}}) {
        SCOPED_TRACE(window);
        const QString name = QString::fromLatin1(window);
        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = ?"), {int(step)});
        common::CurrentUser.clear();
        common::LoginOk = false;
        common::UserRights = Rights{};
        answers.shown.clear();
        EXPECT_TRUE(widgets::openLinkedWindow(name, widgets::LinkKind::Child));
        EXPECT_TRUE(othersOpen());
        EXPECT_FALSE(answers.refusedForRights()) << qPrintable(answers.all());
        closeOthers();

        common::DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = 0"));
        logIn(QStringLiteral("ANN"), allRights());
        answers.shown.clear();
        EXPECT_FALSE(widgets::openLinkedWindow(name, widgets::LinkKind::Child));
        EXPECT_FALSE(shell::windowMaker(name)(false)->showModeless());
        EXPECT_FALSE(othersOpen());
        EXPECT_EQ(answers.shown, QStringList(2, QStringLiteral("Only the MANAGER user can run this task.")));
        closeOthers();

        logIn(common::kManagerUser, Rights{});
        EXPECT_TRUE(widgets::openLinkedWindow(name, widgets::LinkKind::Child));
        EXPECT_TRUE(othersOpen());
        closeOthers();
    }
}

} // namespace
