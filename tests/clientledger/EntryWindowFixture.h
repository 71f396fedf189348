// A client-ledger entry window test: the posting tests' practice (banks 7650 office, 7700 client), a client
// for the matters, the user allowed to post, and the window under test opened as the main window would.
#pragma once

#include "posting/PostingFixture.h"

#include "platform/ui/Form.h"
#include "platform/ui/Validation.h"
#include "support/WidgetDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace cltranstest {

using platform::runtime::Currency;
using postingtest::kM1;
using postingtest::kM2;
using postingtest::money;

class EntryWindowTest : public postingtest::PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) "
                                      "VALUES ('ABC001', 'John', 'Smith')"));
        common::UserRights.CliTrans = true;
    }
    void TearDown() override
    {
        // Whatever the test left typed, the window closes without its question.
        common::QuitRequested = true;
        if (opened && opened->isLoaded())
            opened->unload();
        PostingTest::TearDown();
    }

    // The one window of its class, loaded and active; unloaded after the test.
    template <class W> W &openWindow()
    {
        W *w = platform::ui::Forms::instance<W>();
        opened = w;
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(testsupport::showActive(w));
        return *w;
    }
    // Types into a box and leaves it for `next`, as the user would; false when the box kept the focus.
    static bool enter(platform::ui::Form &w, QLineEdit *box, const QString &text, QWidget *next)
    {
        w.validation()->setFocusTo(box);
        box->setText(text);
        return w.validation()->setFocusTo(next);
    }
    QPointer<platform::ui::Form> opened;
};

} // namespace cltranstest
