#include "widgets/Controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

namespace widgets {

namespace {

const char *const kKindProperty = "boxKind";
const char *const kOwnMinimumProperty = "ownMinimumWidth";
constexpr int kLongestReference = 16;
// The largest amount a box takes, as the panels show it: with its separators and its side.
const QString kLongestShownAmount = QStringLiteral("999,999,999.99 Dr");

// Whether the widget is placed by a layout of its parent, rather than at a position of its own.
bool laidOut(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || !parent->layout())
        return false;
    const std::function<bool(QLayout *)> holds = [&](QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->widget() == w)
                return true;
            if (item->layout() && holds(item->layout()))
                return true;
        }
        return false;
    };
    return holds(parent->layout());
}

// The minimum the window gave the control itself, before ours.
int ownMinimum(QWidget *w)
{
    const QVariant own = w->property(kOwnMinimumProperty);
    if (own.isValid())
        return own.toInt();
    w->setProperty(kOwnMinimumProperty, w->minimumWidth());
    return w->minimumWidth();
}

BoxKind kindOf(const QLineEdit &box)
{
    const QVariant kind = box.property(kKindProperty);
    if (kind.isValid())
        return static_cast<BoxKind>(kind.toInt());
    return box.alignment() & Qt::AlignRight ? BoxKind::Amount : BoxKind::Text;
}

// The frame, margins and cursor of a box around its text.
int boxWidthFor(const QLineEdit &box, const QString &text)
{
    const QMargins margins = box.textMargins();
    const int frame =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box) : 0;
    return box.fontMetrics().horizontalAdvance(text) + margins.left() + margins.right() + 2 * frame + 2 * 2 +
           1;
}

void fitBox(QLineEdit *box)
{
    if (!laidOut(box))
        return;
    const int own = ownMinimum(box);
    const QString longest = longestValue(kindOf(*box), box->maxLength());
    const int wanted = std::max(own, longest.isEmpty() ? 0 : boxWidthFor(*box, longest));
    if (box->minimumWidth() != wanted)
        box->setMinimumWidth(wanted);
}

void fitPanel(QLabel *panel)
{
    if (!laidOut(panel))
        return;
    const int own = ownMinimum(panel);
    const int frame = 2 * panel->frameWidth() + 2 * panel->margin() + 2 * std::max(panel->indent(), 0);
    const int amount = panel->fontMetrics().horizontalAdvance(kLongestShownAmount) + frame + 4;
    // An amount keeps the width of the largest; any other panel at least that of an amount, unless the
    // window gave it a width of its own. An explicit minimum also stops a long text's width from being one.
    const int wanted = panel->alignment() & Qt::AlignRight ? std::max(own, amount) : own > 0 ? own : amount;
    if (panel->minimumWidth() != wanted)
        panel->setMinimumWidth(wanted);
}

// Refits its controls when they are first shown and whenever their font changes.
class WidthKeeper : public QObject
{
public:
    static WidthKeeper *shared()
    {
        static QPointer<WidthKeeper> keeper;
        if (!keeper)
            keeper = new WidthKeeper(qApp);
        return keeper;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange ||
            event->type() == QEvent::StyleChange) {
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                fitBox(box);
            else if (auto *panel = qobject_cast<QLabel *>(watched))
                fitPanel(panel);
        }
        return false;
    }

private:
    using QObject::QObject;
};

void keepFitted(QWidget *w)
{
    if (WidthKeeper *keeper = WidthKeeper::shared())
        w->installEventFilter(keeper);
}

} // namespace

QString longestValue(BoxKind kind, int maxLength)
{
    if (maxLength <= 0 || maxLength > kLongestReference)
        return {};
    switch (kind) {
    case BoxKind::Digits:
        return QString(maxLength, QLatin1Char('0'));
    case BoxKind::Amount:
        // As typed: pounds, the point and the pence.
        return QString(std::max(1, maxLength - 3), QLatin1Char('0')) + QStringLiteral(".00");
    case BoxKind::Text:
        break;
    }
    return QString(maxLength, QLatin1Char('X'));
}

QString longestValueOf(const QLineEdit &box)
{
    return longestValue(kindOf(box), box.maxLength());
}

void setBoxKind(QLineEdit *box, BoxKind kind)
{
    box->setProperty(kKindProperty, static_cast<int>(kind));
    keepWideEnough(box);
}

void keepWideEnough(QLineEdit *box)
{
    keepFitted(box);
    if (box->testAttribute(Qt::WA_WState_Polished))
        fitBox(box);
}

QLineEdit *lineBox(QWidget *parent, QAnyStringView name, int maxLength)
{
    auto *box = named<QLineEdit>(parent, name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    keepWideEnough(box);
    return box;
}

namespace {

class SelectOnEntry : public QObject
{
public:
    SelectOnEntry(QLineEdit *box, std::function<bool()> isDefault)
        : QObject(box), watchedBox(box), stillDefault(std::move(isDefault))
    {
        // A text the window wrote is its default; one the user typed is theirs, and a click into it places
        // the cursor as usual. The box tells that a change was typed before it tells the change.
        connect(box, &QLineEdit::textEdited, this, [this] { editing = true; });
        connect(box, &QLineEdit::textChanged, this, [this] {
            typed = editing;
            editing = false;
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != watchedBox)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // A click places the cursor after the focus comes, so its selection waits for the release.
            clicked = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            if (!clicked && holdsDefault())
                watchedBox->selectAll();
            break;
        case QEvent::MouseButtonRelease:
            if (clicked && !watchedBox->hasSelectedText() && holdsDefault())
                watchedBox->selectAll();
            clicked = false;
            break;
        case QEvent::FocusOut:
            clicked = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool holdsDefault() const { return stillDefault ? stillDefault() : !typed; }

    QLineEdit *watchedBox;
    std::function<bool()> stillDefault;
    bool clicked = false;
    bool editing = false;
    bool typed = false;
};

} // namespace

void selectOnEntry(QLineEdit *box, std::function<bool()> isDefault)
{
    box->installEventFilter(new SelectOnEntry(box, std::move(isDefault)));
}

QLabel *label(QWidget *parent, QAnyStringView name, const QString &text)
{
    return named<QLabel>(parent, name, text);
}

QLabel *statusLabel(QWidget *parent, QAnyStringView name, int minimumWidth)
{
    QLabel *shown = label(parent, name);
    shown->setMinimumWidth(minimumWidth);
    return shown;
}

QLabel *panelLabel(QWidget *parent, QAnyStringView name)
{
    QLabel *shown = label(parent, name);
    shown->setFrameShape(QFrame::Panel);
    shown->setFrameShadow(QFrame::Sunken);
    keepFitted(shown);
    return shown;
}

QPushButton *button(QWidget *parent, QAnyStringView name, const QString &caption, const QString &tip)
{
    auto *made = named<QPushButton>(parent, name, caption);
    if (!tip.isEmpty())
        made->setToolTip(tip);
    return made;
}

void buttons(QWidget *parent, std::initializer_list<ButtonSpec> table)
{
    for (const ButtonSpec &row : table)
        row.member = button(parent, row.name, QString::fromUtf8(row.caption), QString::fromUtf8(row.tip));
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

QHBoxLayout *sideBySide(std::initializer_list<QWidget *> controls)
{
    auto *row = new QHBoxLayout;
    for (QWidget *control : controls)
        row->addWidget(control);
    return row;
}

void gridRow(QGridLayout *grid, int row, std::initializer_list<QWidget *> cells)
{
    int column = 0;
    for (QWidget *cell : cells)
        grid->addWidget(cell, row, column++);
}

void listHeadings(QTreeWidget *list, const QStringList &headings, std::initializer_list<int> centred,
                  std::initializer_list<int> right)
{
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    for (int column : centred)
        list->headerItem()->setTextAlignment(column, Qt::AlignHCenter);
    for (int column : right)
        list->headerItem()->setTextAlignment(column, Qt::AlignRight);
}

} // namespace widgets
