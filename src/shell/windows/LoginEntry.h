#pragma once

namespace shell {

// The login step of the start-up: shows frmLogin modally; true once a user has logged in (LoginOk).
bool showLogin();

} // namespace shell
