// The controls the record window's tabs make alike. Each tab is built in a file of its own
// (frmClientDetailsClientTab.cpp, frmClientDetailsMattersTab.cpp, frmClientDetailsCodesTab.cpp).
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QAnyStringView>
#include <QString>

namespace clients {

// A box of `maxLength` characters; short codes and dates get a box of their size, not the column's.
QLineEdit *detailsLineBox(QWidget *parent, QAnyStringView name, int maxLength);
// The narrow "..." button beside a box that opens its list.
QPushButton *detailsListButton(QWidget *parent, QAnyStringView name, const QString &tip);
// A box with its button, side by side, and a label or check box after them that takes the rest.
QWidget *detailsWithButton(QWidget *parent, QWidget *box, QWidget *btn, QWidget *label = nullptr);

} // namespace clients
