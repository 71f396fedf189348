// What the billing windows share: the small picker button beside a box, the list columns sized by shares
// of the list's width, and the right and period check of every posting window of the client ledger.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>
#include <QVector>
#include <functional>

namespace billing {

// A "..." button with its tool tip, narrow enough to sit beside its box.
QPushButton *pickerButton(QWidget *parent, const char *name, const QString &tip);

// Pixel widths of the list's columns: one unit is (the list's width in twips - 320) / 100 to the nearest
// whole number (a half to the even one), and each column gets its share of units.
QVector<int> shareColumnWidths(const QTreeWidget &list, const QVector<int> &shares);
// Runs `apply` again whenever the list changes size, so the shares follow the width the window gives it.
void Follow_List_Width(QTreeWidget &list, std::function<void()> apply);
// The same arithmetic in twips, for a list `widthTwips` wide.
QVector<int> shareColumnTwips(int widthTwips, const QVector<int> &shares);

// True, after saying why, when the user may not post to the client ledger now: the transaction entry right
// is needed, and nothing is posted once the year end's period has begun.
bool Refuse_Client_Posting();

} // namespace billing
