// The window kit: controls made with the name of the member that keeps them, and the row of buttons at the
// foot of a frame. A control's objectName is its member's name, which the tests and the window catalogue
// find it by.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <utility>

namespace widgets {

// A T made in `parent` and named `name`; `args` go to T's constructor before the parent (a caption, a
// title).
template <class T, class... Args> T *named(QWidget *parent, QAnyStringView name, Args &&...args)
{
    auto *control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    return control;
}

// The same, added to `layout` as well (with the stretch given).
template <class T, class... Args>
T *namedIn(QBoxLayout *layout, int stretch, QWidget *parent, QAnyStringView name, Args &&...args);

// A list of entries with no tree lines: its headings, the columns `centred` centred and `right`
// right-aligned.
void listHeadings(QTreeWidget *list, const QStringList &headings, std::initializer_list<int> centred,
                  std::initializer_list<int> right);

// A box that takes at most `maxLength` characters (no limit at 0), as wide as its longest value.
QLineEdit *lineBox(QWidget *parent, QAnyStringView name, int maxLength = 0);
// A box that holds a default (details a window fills in): entered by the keyboard, by the window or by a
// click, its text is selected, so what is typed replaces it; a click that drags out a selection keeps that.
// Only while the text is still the default: the one the window wrote last, unless `isDefault` says.
void selectOnEntry(QLineEdit *box, std::function<bool()> isDefault = {});
// A label, empty unless given a text.
QLabel *label(QWidget *parent, QAnyStringView name, const QString &text = {});
// A label in a sunken panel, as the figures and notes a window shows but does not take. A long text in it
// never squeezes the boxes of its row: it takes the room the row has, and an amount (right-aligned) keeps
// the width of the largest with its separators.
QLabel *panelLabel(QWidget *parent, QAnyStringView name);
// A label that a run's progress is written in, empty at first and at least `minimumWidth` pixels wide, so
// the window keeps its size as the text changes.
QLabel *statusLabel(QWidget *parent, QAnyStringView name, int minimumWidth);

// What a box holds decides its width. The key filters say so; a right-aligned box holds amounts.
enum class BoxKind { Text, Digits, Amount };
void setBoxKind(QLineEdit *box, BoxKind kind);
// The longest value a box of that kind and length holds: digits for codes, numbers and dates, an amount as
// typed (pounds, point, pence), capitals for other texts; empty for texts longer than a reference.
QString longestValue(BoxKind kind, int maxLength);
// That of the box, of the kind its key filter or its alignment gives it.
QString longestValueOf(const QLineEdit &box);
// A box laid out with others stays at least as wide as its longest value, in its font as that changes.
// lineBox and the key filters do it for their boxes, Apply_Font for every box of a window.
void keepWideEnough(QLineEdit *box);
// A button with its caption and tool tip.
QPushButton *button(QWidget *parent, QAnyStringView name, const QString &caption, const QString &tip = {});
// One row of a window's table of buttons: the member that keeps it, its name, caption and tool tip.
struct ButtonSpec
{
    QPushButton *&member;
    const char *name;
    const char *caption;
    const char *tip;
};
// The buttons of the table, in its order, each made in `parent` as button() makes it.
void buttons(QWidget *parent, std::initializer_list<ButtonSpec> table);

// Controls side by side in a row of their own, as a box and the button that picks its value.
QHBoxLayout *sideBySide(std::initializer_list<QWidget *> controls);
// The cells of a grid's row, one to a column from the first.
void gridRow(QGridLayout *grid, int row, std::initializer_list<QWidget *> cells);

// The buttons of a frame's foot: `left` from the left edge, `right` from the right, the space between them.
// With a frame, the row is the frame's own layout; without, it is for the caller to place.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right);
QHBoxLayout *buttonRow(QWidget *frame, std::initializer_list<QWidget *> left,
                       std::initializer_list<QWidget *> right);

} // namespace widgets

#include <QBoxLayout>

template <class T, class... Args>
T *widgets::namedIn(QBoxLayout *layout, int stretch, QWidget *parent, QAnyStringView name, Args &&...args)
{
    T *control = named<T>(parent, name, std::forward<Args>(args)...);
    layout->addWidget(control, stretch);
    return control;
}
