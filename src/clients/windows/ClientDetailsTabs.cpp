/*
 * Builds the small controls of a client details form: line boxes, narrow list buttons, and rows
 * that join a box, its button and an optional label.
 */
#include "clients/windows/ClientDetailsTabs.h"

#include "widgets/Controls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace clients {

QLineEdit *detailsLineBox(QWidget *parent, QAnyStringView name, int maxLength)
{
    QLineEdit *box = widgets::lineBox(parent, name, maxLength);
    // Limits of 1 to 10 get a fixed maximum width, never under four letters: 2 gives 4 W widths
    // plus 12 pixels. Zero or anything over 10 keeps the layout's width.
    if (maxLength > 0 && maxLength <= 10)
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMax(maxLength, 4) +
                             12);
    return box;
}

QPushButton *detailsListButton(QWidget *parent, QAnyStringView name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(26);
    return b;
}

QWidget *detailsWithButton(QWidget *parent, QWidget *box, QWidget *btn, QWidget *label)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box);
    row->addWidget(btn);
    if (label)
        row->addWidget(label, 1);
    return w;
}

} // namespace clients
