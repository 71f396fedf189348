// The updater's start: only beside a running accounts program, and only with the exact argument "L1" or
// "P1"; anything else ends it at once without a word.
#pragma once

#include <QStringList>

namespace updater {

class frmMain;

// `arguments` are the command line's arguments after the program's name. The window when it was shown
// (modeless; the program lives while it is loaded), else nullptr.
frmMain *Updater_Main(const QStringList &arguments);

} // namespace updater
