// Clear-text passwords left in Users by earlier versions are replaced by their salted hash, so that
// no file keeps a password a reader could use; the login still admits whoever types the old password.
#pragma once

namespace platform::db {
class Connection;
}

namespace datafiles {

// Hashes every non-empty Users.Password that is not a hash yet; returns how many it hashed. Inside a
// transaction of the caller's it uses it; otherwise it is its own unit. A file without Users (or
// without Password) has nothing to hash. Throws DbError; a failed hash throws std::runtime_error and
// leaves the file as it was.
int hashClearPasswords(platform::db::Connection &conn);

} // namespace datafiles
