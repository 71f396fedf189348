// What the tests of the nominal windows share: the data file open with a small chart, the practice font,
// the nominal rights, and a main window shown to hold the child windows under test.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"
#include "widgets/WindowLinks.h"

#include <optional>

namespace nominaltest {

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

class NominalWindowFixture : public testsupport::MainWindowTest<frmMain>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, wide enough for the nominal windows side by side.
    [[nodiscard]] bool showMain(int width = 1400, int height = 800)
    {
        return MainWindowTest::showMain(width, height);
    }
    // An account: code, description, balance in pounds, bank flag.
    void addAccount(const char *code, const char *description, double pounds, bool bank = false);
    void setPeriod(int period);

    std::optional<widgets::WindowLinksScope> links;
};

} // namespace nominaltest
