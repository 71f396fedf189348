/*
 * Builds the criteria form that report windows derive from, and runs the report once its boxes
 * pass their checks. A derived window adds rows through the helpers, which fill one shared grid
 * and register From/To pairs with the criteria, and calls finish() to put that grid into the
 * window and wire OK and Cancel. The first show event sets the Tab order. OK walks the same
 * reading order to find the first box that refuses its value.
 */
#include "reportout/windows/CriteriaWindow.h"

#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/TabCycle.h"

#include <QByteArray>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportout {

// The grid is created without a parent; it belongs to the window only once finish() adds it to the
// window's layout.
CriteriaWindow::CriteriaWindow(ReferencePickers pickers)
    : cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      grid(new QGridLayout), criteria(*this, std::move(pickers))
{
}

QLineEdit *CriteriaWindow::boxRow(int row, int column, const char *labelName, const QString &label,
                                  const char *boxName, const char *buttonName, const QString &tip,
                                  QLabel **labelOut, QAbstractButton **buttonOut)
{
    QLabel *caption = widgets::named<QLabel>(this, labelName, label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMinimumWidth(boxMinimumWidth);
    // Each pair takes three grid columns: label, box, button. Column 1 therefore fills grid
    // columns 3, 4 and 5.
    grid->addWidget(caption, row, column * 3);
    grid->addWidget(box, row, column * 3 + 1);
    QToolButton *button = nullptr;
    if (buttonName) {
        button = widgets::named<QToolButton>(this, buttonName);
        button->setText(QStringLiteral("..."));
        button->setToolTip(tip);
        grid->addWidget(button, row, column * 3 + 2);
    }
    if (labelOut)
        *labelOut = caption;
    // Written even when no button was made, so the caller's pointer becomes null instead of
    // staying unset.
    if (buttonOut)
        *buttonOut = button;
    return box;
}

void CriteriaWindow::datePair(int row, const QString &fromLabel, QLineEdit *boxes[2],
                              QAbstractButton *buttons[2], const DateLabels &labels)
{
    QLabel **out = labels.labels;
    const QByteArray box(labels.box);
    const QByteArray button(labels.button);
    // The joined names are temporaries that live until the boxRow call ends. The default "txtDate"
    // gives "txtDate_0" here and "txtDate_1" below.
    boxes[0] = boxRow(row, labels.column, labels.from, fromLabel, (box + "_0").constData(),
                      (button + "_0").constData(), labels.tip, out ? &out[0] : nullptr, &buttons[0]);
    boxes[1] = boxRow(row, labels.column + 1, labels.to, labels.toText, (box + "_1").constData(),
                      (button + "_1").constData(), labels.tip, out ? &out[1] : nullptr, &buttons[1]);
    // The pair is registered last because it needs both boxes and both buttons to exist.
    criteria.pair(boxes[0], buttons[0], boxes[1], buttons[1], BoxKind::Date);
}

void CriteriaWindow::clientPair(int row, QLineEdit *boxes[2], QAbstractButton *buttons[2], const QString &tip,
                                QLabel **labels)
{
    boxes[0] = boxRow(row, 0, "Label1_0", QStringLiteral("From Client Reference"), "txtCliRef_0",
                      "cmdClientList_0", tip, labels ? &labels[0] : nullptr, &buttons[0]);
    boxes[1] = boxRow(row, 1, "Label1_1", QStringLiteral("To "), "txtCliRef_1", "cmdClientList_1", tip,
                      labels ? &labels[1] : nullptr, &buttons[1]);
    criteria.pair(boxes[0], buttons[0], boxes[1], buttons[1], BoxKind::Client);
}

QCheckBox *CriteriaWindow::checkRow(int row, const char *name, const QString &caption)
{
    auto *check = widgets::named<QCheckBox>(this, name, caption);
    // Six columns are the width of two label, box and button pairs, so the caption is not confined
    // to the label column.
    grid->addWidget(check, row, 0, 1, 6, Qt::AlignLeft);
    return check;
}

QRadioButton *CriteriaWindow::optionRow(int row, const char *name, const QString &caption)
{
    auto *option = widgets::named<QRadioButton>(this, name, caption);
    grid->addWidget(option, row, 0, 1, 6, Qt::AlignLeft);
    return option;
}

bool CriteriaWindow::focusNextPrevChild(bool next)
{
    return widgets::focusNextWithin(this, next) || ReportWindow::focusNextPrevChild(next);
}

void CriteriaWindow::showEvent(QShowEvent *event)
{
    ReportWindow::showEvent(event);
    // A window can be shown more than once. Ordering waits for the first showing, when the derived
    // window has added its rows, and is not repeated; a control added later is not put in the
    // order.
    if (tabsOrdered_)
        return;
    tabsOrdered_ = true;
    orderTabs();
}

QList<QWidget *> CriteriaWindow::readingOrder()
{
    // Labels and plain frames take no Tab focus and drop out here. Disabled controls stay in,
    // because only the focus policy is tested.
    const auto reachable = [](QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    QList<QWidget *> order;
    // The duplicate test is needed because a spanning widget is found once for every cell it
    // covers: a checkRow turns up six times in its row. The walk along the focus chain below also
    // meets the grid's controls again.
    const auto take = [&](QWidget *w) {
        if (w && w != cmdOk && w != cmdCancel && reachable(w) && !order.contains(w))
            order.append(w);
    };
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            QWidget *w = item ? item->widget() : nullptr;
            if (!w)
                continue;
            if (reachable(w)) {
                take(w);
                continue;
            }
            // A frame of the grid (a group of options) brings its own controls in their order.
            for (QWidget *inner : w->findChildren<QWidget *>())
                take(inner);
        }
    // What a window placed outside the grid keeps its place among itself, before OK.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w))
            take(w);
    // take() holds these two back wherever they are met, so that they can close the order here.
    order << cmdOk << cmdCancel;
    return order;
}

void CriteriaWindow::orderTabs()
{
    // Linking each control to the one before it makes a single chain: for A, B, C the calls are
    // (A, B) and (B, C).
    const QList<QWidget *> order = readingOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // A focus that the window has already put on one of its controls is kept. Focus on OK or
    // Cancel does not count as such a choice, and the search below goes on.
    QWidget *current = focusWidget();
    if (current && current != cmdOk && current != cmdCancel)
        return;
    for (QWidget *w : std::as_const(order))
        if (w->isEnabled() && w->isVisibleTo(this) && w != cmdOk && w != cmdCancel) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void CriteriaWindow::finish()
{
    // This becomes the window's own layout, and a widget holds only one, so finish() is to be
    // called once per window.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    platform::ui::ValidationModel *model = validation();
    // Without this, a box with a refused value would hold the focus and keep the user from
    // cancelling.
    platform::ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    // OK runs every check a box runs on leaving it, so a report that needs a value never runs without one.
    on(cmdOk, &QPushButton::clicked, [this] {
        // The order is built afresh at each click, so it reflects the controls present at that
        // moment. The refused box gets the focus with its text selected, ready to be typed over,
        // and the report does not start.
        if (QWidget *refused = validation()->firstRefused(readingOrder())) {
            refused->setFocus(Qt::OtherFocusReason);
            if (auto *box = qobject_cast<QLineEdit *>(refused))
                box->selectAll();
            return;
        }
        // Virtual, so a derived window can replace the plain report run and still have the checks
        // done first.
        cmdOk_Click();
    });
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

} // namespace reportout
