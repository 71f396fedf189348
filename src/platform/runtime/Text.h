// The line break of the program's messages and text files: carriage return and line feed.
#pragma once

#include <QString>

namespace platform::runtime {

inline const QString vbCrLf = QStringLiteral("\r\n");

// `to` made the `n` Latin-1 characters at `from`, in place when its buffer is its own and holds them: a cell
// given a text at every row need not be made and freed each time.
inline void assignLatin1(QString &to, const char *from, qsizetype n)
{
    if (to.capacity() < n || !to.isDetached()) {
        to = QString::fromLatin1(from, n);
        return;
    }
    to.resize(n);
    QChar *at = to.data();
    for (qsizetype i = 0; i < n; ++i)
        at[i] = QLatin1Char(from[i]);
}

} // namespace platform::runtime
