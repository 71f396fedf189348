// Controls the settings windows make alike.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>

#include <initializer_list>

namespace settings {

// A button with its name and tool tip.
QPushButton *settingsButton(const QString &caption, const QString &name, const QString &tip,
                            QWidget *parent = nullptr);
// The "..." button beside a box that opens its picker, no wider than its dots and the margin.
QPushButton *pickerButton(QWidget *parent, const QString &name, const QString &tip, int margin = 8);

// The buttons side by side, in order.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// Amount keys, and no more than `longest` characters typed. The box itself has no length limit, so a
// figure shown with its decimals is never cut short.
void amountKeys(QLineEdit *box, int longest);

} // namespace settings
