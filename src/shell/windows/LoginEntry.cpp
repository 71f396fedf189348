/*
 * Runs the login window and answers from the shared LoginOk, not exec()'s result.
 */
#include "shell/windows/LoginEntry.h"

#include "common/Globals.h"
#include "shell/windows/frmLogin.h"

namespace shell {

bool showLogin()
{
    platform::ui::Forms::instance<frmLogin>()->exec();
    return common::LoginOk;
}

} // namespace shell
