#include "shell/LoginEntry.h"

#include "common/Globals.h"

namespace shell {

// Until the login window is in place the start-up goes on as whoever is already logged in.
bool showLogin()
{
    return common::LoginOk;
}

} // namespace shell
