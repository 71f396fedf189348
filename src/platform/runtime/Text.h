// The line break of the program's messages and text files: carriage return and line feed.
#pragma once

#include <QString>

namespace platform::runtime {

inline const QString vbCrLf = QStringLiteral("\r\n");

} // namespace platform::runtime
