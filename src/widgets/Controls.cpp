#include "widgets/Controls.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

QLineEdit *lineBox(QWidget *parent, QAnyStringView name, int maxLength)
{
    auto *box = named<QLineEdit>(parent, name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLabel *label(QWidget *parent, QAnyStringView name, const QString &text)
{
    return named<QLabel>(parent, name, text);
}

QLabel *panelLabel(QWidget *parent, QAnyStringView name)
{
    QLabel *shown = label(parent, name);
    shown->setFrameShape(QFrame::Panel);
    shown->setFrameShadow(QFrame::Sunken);
    return shown;
}

QPushButton *button(QWidget *parent, QAnyStringView name, const QString &caption, const QString &tip)
{
    auto *made = named<QPushButton>(parent, name, caption);
    if (!tip.isEmpty())
        made->setToolTip(tip);
    return made;
}

namespace {
void fillRow(QHBoxLayout *row, std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    for (QWidget *w : left)
        row->addWidget(w);
    row->addStretch();
    for (QWidget *w : right)
        row->addWidget(w);
}
} // namespace

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *row = new QHBoxLayout;
    fillRow(row, left, right);
    return row;
}

QHBoxLayout *buttonRow(QWidget *frame, std::initializer_list<QWidget *> left,
                       std::initializer_list<QWidget *> right)
{
    auto *row = new QHBoxLayout(frame);
    fillRow(row, left, right);
    return row;
}

} // namespace widgets
