// What the client ledger's single-entry and transfer windows share: control placement in twips, the rights
// and period every one of them checks when it opens and before it posts, the matter box's keys, and how a
// posting that was not committed is told.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/RowPosting.h"

#include <QString>

class QObject;

namespace clientledger {

// A control's place in its parent, in twips.
void placeTw(QWidget *control, int left, int top, int width, int height = 315);
// A picker button beside a box: clicked, never tabbed to.
void noTabStop(QWidget *button);

// True when the user holds CliTrans and the current period is at most 12; otherwise says why.
bool Client_Entry_Allowed();
// The start of a load: false when the user may not post now (said); else the window takes the program's font.
bool Load_Client_Entry(QWidget &window);

// Apostrophes and double quotes are dropped, letters made capitals.
void filterMatterKeys(QLineEdit *box, QObject *context);

// Why a single posting was not committed, in a sentence; empty for a posted one.
QString Posting_Failure_Text(const posting::RowResult &result);
// Tells the user that `what` ("memo", "transfer") was not posted and why, unless the program is ending.
// True when it was posted.
bool Report_Posting(const posting::RowResult &result, const QString &what);

// The nominal bank-account picker (codes 7650 to 7999, banks only) under `box`.
void Pick_Bank_Account(QLineEdit *box);

} // namespace clientledger
