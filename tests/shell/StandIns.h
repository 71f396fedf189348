// Windows of other subsystems as the shell tests need them, by the names the main window opens.
#pragma once

#include "ShellFixture.h"
#include "shell/windows/frmMain.h"

namespace shelltest {

class frmClients : public StandIn
{
    Q_OBJECT
};

class frmBackup : public StandIn
{
    Q_OBJECT
};

class frmBatch : public StandIn
{
    Q_OBJECT
};

} // namespace shelltest
