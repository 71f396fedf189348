#include "updater/engine/FileList.h"

namespace updater {

namespace {
constexpr int kMaxLines = 31;
constexpr int kMaxPosition = 32767;
} // namespace

FileList readFileList(const QString &text)
{
    FileList list;
    QStringList lines(kMaxLines + 1);
    int n = 0;
    bool ended = false;
    // Position p counts from 1, as the list's layout is defined.
    auto at = [&text](int p) { return p <= text.size() ? text.at(p - 1) : QChar(); };
    for (int p = 1; !ended && n != kMaxLines; ++p) {
        if (p > kMaxPosition || p > text.size())
            return list; // no end marker
        QChar c = at(p);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            ++n;
            ++p;
            c = at(p);
            if (p > text.size())
                return list;
        }
        lines[n] += c;
        if (c == QLatin1Char('*'))
            ended = true;
    }
    if (!ended || n >= kMaxLines)
        return list; // longer than the list may be
    list.ok = true;
    list.lastLine = n;
    list.lines = lines.mid(0, n + 1);
    for (int j = 0; j <= n - 1; j += 2)
        list.files.push_back({lines[j], lines[j + 1]});
    return list;
}

} // namespace updater
