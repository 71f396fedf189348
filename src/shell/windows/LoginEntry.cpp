#include "shell/LoginEntry.h"

#include "common/Globals.h"
#include "shell/frmLogin.h"

namespace shell {

bool showLogin()
{
    platform::ui::Forms::instance<frmLogin>()->exec();
    return common::LoginOk;
}

} // namespace shell
