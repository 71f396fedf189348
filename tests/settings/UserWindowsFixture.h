// The windows of users, payees, interest bands and time settings under a main window, on the shared
// connection of a fresh data file, with MANAGER logged on and cheap password hashes.
#pragma once

#include "../common/DataConnectionFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/InitialData.h"
#include "platform/crypto/Password.h"
#include "platform/ui/MdiMainForm.h"

#include <QTableView>
#include <QTest>

namespace userwindows {

// The main window, only as the frame of the child windows.
class frmMainStandIn : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

} // namespace userwindows

class UserWindowsFixture : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        common::FontName = QStringLiteral("Sans Serif");
        common::FontSize = 8;
        datafiles::Init_Manager_User(common::DataConnection, QStringLiteral("BOSS1"));
        common::DataConnection.execute(QStringLiteral("UPDATE Users SET Process = 0"));
        common::CurrentUser = common::kManagerUser;
        common::LoginOk = true;
        // The payee, interest band and time windows are the Settings menu's.
        common::UserRights.SettingsMenu = true;
        main = new userwindows::frmMainStandIn;
        ASSERT_TRUE(testsupport::showMainWindow(main));
    }
    void TearDown() override
    {
        main->unload();
        delete main;
        DataConnectionFixture::TearDown();
    }
    // Opens the window as the main window's child and waits until it is active.
    template <class T> T *openChild()
    {
        // A window closed just before is freed once the event loop runs, as between two clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        T *w = platform::ui::Forms::instance<T>();
        EXPECT_TRUE(main->showChild(w));
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->activeChild() == w && w->isActiveWindow(); }, 2000));
        // The activation settles the focus; the test types only after it.
        QTest::qWait(10);
        return w;
    }
    // A double-click on a row of a grid, as the mouse gives it.
    static void doubleClickRow(QTableView *grid, int row)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    qint32 addUser(const QString &name, const QString &password, bool active = false)
    {
        return common::DataConnection
            .scalar(
                QStringLiteral("INSERT INTO Users (UserName, FullName, Password, Active) VALUES (?, ?, ?, ?) "
                               "RETURNING Number"),
                {name, name + QStringLiteral(" Full"), platform::crypto::hashPassword(password), active})
            .toInt();
    }
    platform::db::Recordset user(const QString &name)
    {
        return common::DataConnection.query(QStringLiteral("SELECT * FROM Users WHERE UserName = ?"), {name});
    }
    int count(const QString &sql, const platform::db::Params &params = {})
    {
        return common::DataConnection.scalar(sql, params).toInt();
    }

    userwindows::frmMainStandIn *main = nullptr;
};
