// What the nominal ledger's single-entry windows (memo, office bank transfer, cancelled petty-cash payment)
// share: the load with its rights, font and size, and the posting with its busy pointer and its report. The
// amount box's check, the warnings, the abandon question and what follows every Update Ledgers are every
// entry window's (posting/windows).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace nominal {

struct PostingResult;

// The start of a load: false when the user may not post now; else the window's font and its size in twips.
bool Load_Entry_Window(QWidget &window, int widthTwips, int heightTwips);

enum class EntryPosted { Posted, NotPosted, Fatal };
// Runs the posting under the busy pointer; one not posted is said (reportUnposted) as `what`.
EntryPosted Post_Entry(const QString &what, const std::function<PostingResult()> &post);

} // namespace nominal
