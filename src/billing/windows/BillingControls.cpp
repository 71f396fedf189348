/*
 * Provides the picker button, the column sizing and the posting check used across the billing
 * windows. Column widths are worked out in twips and then turned into pixels for the list, and a
 * follower object repeats the caller's sizing at each resize.
 */
#include "billing/windows/BillingControls.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "posting/windows/PostingAllowed.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace billing {

QPushButton *pickerButton(QWidget *parent, const char *name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    // The width is measured on four dots, one more than the caption, plus 12 pixels, so it follows
    // the button's font.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    return b;
}

QVector<int> shareColumnTwips(int widthTwips, const QVector<int> &shares)
{
    // A list 9000 twips wide gives 86.8, so a unit of 87, and a share of 10 gets 870 twips. At
    // 8570 the 82.5 rounds to 82.
    const double unit = std::nearbyint((widthTwips - 320) / 100.0); // the default rounding is half to even
    QVector<int> widths;
    for (const int share : shares)
        widths << static_cast<int>(unit) * share;
    return widths;
}

QVector<int> shareColumnWidths(const QTreeWidget &list, const QVector<int> &shares)
{
    QVector<int> widths = shareColumnTwips(widgets::twipsFromPixelsX(&list, list.width()), shares);
    for (int &w : widths)
        w = widgets::pixelsFromTwipsX(&list, w);
    return widths;
}

namespace {

class ResizeFollower : public QObject
{
public:
    // The watched list is the parent, so Qt deletes the follower with it.
    ResizeFollower(QWidget *watched, std::function<void()> apply) : QObject(watched), apply_(std::move(apply))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            apply_();
        // False lets the list handle the event itself as well.
        return false;
    }

private:
    std::function<void()> apply_;
};

} // namespace

void Follow_List_Width(QTreeWidget &list, std::function<void()> apply)
{
    new ResizeFollower(&list, std::move(apply));
}

bool Refuse_Client_Posting()
{
    return !posting::Posting_Allowed(
        common::UserRights.CliTrans,
        QStringLiteral("Transactions cannot be posted until the year end has been run."));
}

} // namespace billing
