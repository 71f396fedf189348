// What the tests of the clients windows share: the data file open, the practice font, and a main window
// shown to hold the child windows under test.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"
#include "widgets/WindowLinks.h"

#include <initializer_list>
#include <optional>

namespace clientstest {

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

class ClientsWindowFixture : public testsupport::MainWindowTest<frmMain>
{
protected:
    void SetUp() override;
    // Clears the window links a test set, then closes the main window.
    void TearDown() override;

    // Rows of Client_Details, each giving the listed columns in their order.
    void addClients(const char *columns, std::initializer_list<std::initializer_list<const char *>> rows);

    // The window links a test sets; none ("not available yet") while empty.
    std::optional<widgets::WindowLinksScope> links;
};

} // namespace clientstest
