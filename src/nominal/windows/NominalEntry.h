// What the nominal ledger's single-entry windows (memo, office bank transfer, cancelled petty-cash payment)
// share: the load with its rights, font and size, the amount box's check, the posting with its busy pointer
// and its report, what follows every Update Ledgers, and the question before an entry is abandoned.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace nominal {

struct PostingResult;

// The start of a load: false when the user may not post now; else the window's font and its size in twips.
bool Load_Entry_Window(QWidget &window, int widthTwips, int heightTwips);

// The amount box's check: a number, shown as money.
bool amountBox_Validate(QLineEdit *box);

enum class EntryPosted { Posted, NotPosted, Fatal };
// Runs the posting under the busy pointer; one not posted is said (reportUnposted) as `what`.
EntryPosted Post_Entry(const QString &what, const std::function<PostingResult()> &post);

// After Update Ledgers, posted or not: the focus back to `first`, and the program ends when this user's
// log-in has been taken over.
void Entry_Done(QWidget *first);

// True when the user keeps the window open rather than abandon its entry.
bool Keep_Entry(QWidget &window, const QString &question);

} // namespace nominal
