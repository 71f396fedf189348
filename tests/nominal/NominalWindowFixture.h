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

class NominalWindowFixture : public testsupport::TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] bool showMain(int width = 1400, int height = 800);
    template <class T> T *showChild()
    {
        auto *w = platform::ui::Forms::instance<T>();
        EXPECT_TRUE(main->showChild(w));
        return w;
    }
    // An account: code, description, balance in pounds, bank flag.
    void addAccount(const char *code, const char *description, double pounds, bool bank = false);
    void setPeriod(int period);

    frmMain *main = nullptr;
    std::optional<widgets::WindowLinksScope> links;
};

} // namespace nominaltest
