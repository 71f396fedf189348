// The practice's words for a matter and its kin, put into captions, tool tips and messages.
#pragma once

#include <QString>

namespace shell {

inline const QString MatterTerm = QStringLiteral("Matter");

} // namespace shell
