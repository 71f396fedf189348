/*
 * Wires a report window's criteria boxes to their checks, pickers and focus rules, driven by a
 * table with a row per kind. box() records each box and gives the window's ValidationModel a check
 * for it; pair() and periods() then link two records through `from` and `to`. When a check runs,
 * check() finds the record, checkKind() applies the rule of its kind, and the test for a required
 * box comes last. Button clicks go to pick(). A box must be registered before require() or
 * fillEmptyTo() is called on it, since both look it up in `boxes_`.
 */
#include "reportout/windows/ReportCriteria.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "widgets/CodeBox.h"
#include "widgets/DateBox.h"
#include "widgets/KeyFind.h"
#include "widgets/KeyPress.h"
#include "widgets/PickList.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

#include <optional>

namespace reportout {

namespace ui = platform::ui;

namespace {
namespace criteria {

// What sets each kind of box apart where it is made: its length, the keys it takes (none: the matter boxes'
// own), whether entering it selects its text, and the code table behind it (a Code box names its own).
struct Kind
{
    BoxKind kind;
    int maxLength;
    std::optional<widgets::KeyFilter> keys;
    bool selectOnEntry;
    const char *table;
};

using widgets::KeyFilter;

// Rows are found by their kind, so their order is free, but a kind without a row makes box() throw
// when a window is set up.
const Kind kKinds[] = {
    {BoxKind::Date, 10, KeyFilter::DateOnly, true, nullptr},
    {BoxKind::Client, 6, KeyFilter::MakeCaps, false, nullptr},
    {BoxKind::Matter, 9, std::nullopt, false, nullptr},
    {BoxKind::Code, 6, KeyFilter::MakeCapsCapsOnly, false, nullptr},
    {BoxKind::FeeEarner, 6, KeyFilter::MakeCapsCapsOnly, false, "FeeEarners"},
    {BoxKind::Partner, 6, KeyFilter::MakeCapsCapsOnly, false, "FeeEarners"},
    {BoxKind::MatterType, 6, KeyFilter::MakeCapsCapsOnly, false, "MatterTypes"},
    {BoxKind::Nominal, 4, KeyFilter::NumberOnly, false, nullptr},
    {BoxKind::Bank, 4, KeyFilter::NumberOnly, false, nullptr},
    {BoxKind::Period, 2, KeyFilter::NumberOnly, false, nullptr},
    {BoxKind::Grade, 2, KeyFilter::MakeCapsCapsOnly, false, "GradeCodes"},
    {BoxKind::Department, 2, KeyFilter::MakeCapsCapsOnly, false, "DeptCodes"},
    {BoxKind::OneMatter, 9, std::nullopt, false, nullptr},
    {BoxKind::Week, 2, KeyFilter::NumberOnly, true, nullptr},
};

const Kind &kindOf(BoxKind kind)
{
    for (const Kind &k : kKinds)
        if (k.kind == kind)
            return k;
    throw platform::runtime::InvalidProcedureCall();
}

QString tableOf(BoxKind kind, const QString &table)
{
    // For the other kinds the caller's `table` is ignored and the row's own is used; a null there
    // gives an empty name, which those kinds' checks do not read.
    if (kind != BoxKind::Code)
        return QString::fromLatin1(kindOf(kind).table);
    // An unlisted table stops the window's set-up here, before the box is recorded, and not later
    // when the user leaves the box.
    if (!widgets::codeListTables().contains(table))
        throw platform::runtime::InvalidProcedureCall();
    return table;
}

// Entering a date or week box selects its whole text, so that typing replaces it.
class SelectOnEntry : public QObject
{
public:
    // The box is this filter's parent and deletes it, so nobody need keep the pointer.
    explicit SelectOnEntry(QLineEdit *edit) : QObject(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The selection waits for the next turn of the event loop: a mouse press that gave the
        // focus is handled after FocusIn and would clear a selection made at once. The box is the
        // timer's context, so nothing runs if it is deleted first.
        if (event->type() == QEvent::FocusIn)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return QObject::eventFilter(watched, event);
    }
};

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// `sql` must hold exactly one placeholder, to which `value` is bound; one row is enough for true.
bool exists(const QString &sql, const QString &value)
{
    return !common::DataConnection.query(sql, {value}).eof();
}

} // namespace criteria
} // namespace

// Returning false lets a check show its message and refuse in one statement, as `return
// refuse(...)`.
bool refuse(const QString &why)
{
    ui::MsgBox(why, ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
    return false;
}

// A bank box holding 7123 gives "Bank account 7123 does not exist."; the same noun with a blank
// code gives "Enter a bank account."
bool refuseUnknown(const QString &noun, const QString &code)
{
    if (code.trimmed().isEmpty())
        return refuse(QStringLiteral("Enter a ") + noun.toLower() + QLatin1Char('.'));
    return refuse(noun + QLatin1Char(' ') + code.trimmed() + QStringLiteral(" does not exist."));
}

bool refuseOutOfOrder()
{
    return refuse(QStringLiteral("The To box may not come before the From box."));
}

namespace {
namespace criteria {

} // namespace criteria
} // namespace

bool isKnownCode(const QString &table, const QString &code)
{
    // Only a table of the code lists reaches the statement.
    if (!widgets::codeListTables().contains(table))
        throw platform::runtime::InvalidProcedureCall();
    // The name is joined into the text because a table name cannot be a bound parameter. Case is
    // ignored, so ab finds AB.
    return criteria::exists(QStringLiteral("SELECT Code FROM ") + table +
                                QStringLiteral(" WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                            code);
}

bool isKnownClient(const QString &reference)
{
    return criteria::exists(
        QStringLiteral(
            "SELECT Reference FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        reference);
}

// Checks a Matter box when the window supplied no `knownMatter`; a OneMatter box comes here in
// either case.
bool isKnownMatter(const QString &number)
{
    return criteria::exists(
        QStringLiteral("SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        number);
}

bool isKnownNominal(const QString &code)
{
    return criteria::exists(
        QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), code);
}

bool isKnownBank(const QString &code)
{
    // The bounds are compared as text, which agrees with number order only for four digits: "77"
    // would pass this test. checkKind() therefore tests the length before calling.
    if (code < QStringLiteral("7650") || code > QStringLiteral("7999"))
        return false;
    return !common::DataConnection
                .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE "
                                      "AND BankAccount = ?"),
                       {code, 1})
                .eof();
}

ReportCriteria::ReportCriteria(ui::Form &window, ReferencePickers pickers)
    : window_(window), pickers_(std::move(pickers))
{
    // The handlers connected here and in box() hold `this`, so the object must stay at one address
    // and live as long as the window can signal them.
    ui::ValidationModel *model = window_.validation();
    ui::connectGuarded(&window_, model, &ui::ValidationModel::lostFocus,
                       [this](QWidget *control) { lostFocus(control); });
}

void ReportCriteria::box(QLineEdit *edit, QAbstractButton *button, BoxKind kind, const QString &table)
{
    // tableOf() may throw, and it runs before the record is added or the box is touched.
    boxes_.push_back({edit, button, kind, criteria::tableOf(kind, table), {}, {}});
    const criteria::Kind &traits = criteria::kindOf(kind);
    edit->setMaxLength(traits.maxLength);
    if (traits.keys)
        widgets::filterKeys(edit, *traits.keys);
    else {
        // Quotes are dropped without a beep; everything else is typed as its capital.
        widgets::onKeyPress(edit, &window_, [](int &key) {
            // A key set to 0 types nothing. Only a to z are shifted, by 32: 'a', 97, becomes 'A',
            // 65.
            if (key == '\'' || key == '"')
                key = 0;
            else if (key >= 'a' && key <= 'z')
                key -= 'a' - 'A';
        });
    }
    if (traits.selectOnEntry)
        new criteria::SelectOnEntry(edit);
    ui::ValidationModel *model = window_.validation();
    // The check keeps the QLineEdit and looks its record up each time, because a pointer into
    // `boxes_` would dangle once a later box makes the vector grow.
    model->setCheck(edit, [this, edit] { return check(edit); });
    if (button) {
        model->attachPicker(edit, button);
        // A guarded pointer turns null when the box is deleted, and the click then does nothing.
        QPointer<QLineEdit> target(edit);
        ui::connectGuarded(&window_, button, &QAbstractButton::clicked, [this, target] {
            if (Box *b = target ? find(target) : nullptr)
                pick(*b);
        });
    }
}

void ReportCriteria::pair(QLineEdit *from, QAbstractButton *fromButton, QLineEdit *to,
                          QAbstractButton *toButton, BoxKind kind)
{
    // Both records are added before either is looked up, as adding the second can move the first.
    // Afterwards a set `to` marks the From box and a set `from` marks the To box, which is how the
    // checks tell them apart.
    box(from, fromButton, kind);
    box(to, toButton, kind);
    find(from)->to = to;
    find(to)->from = from;
}

void ReportCriteria::period(QLineEdit *edit, int limit)
{
    box(edit, nullptr, BoxKind::Period);
    // Until this is set the limit is 0, which would refuse every number. With a limit of 12, 1 and
    // 12 pass and 13 is refused.
    find(edit)->limit = limit;
}

void ReportCriteria::periods(QLineEdit *from, QLineEdit *to, int limit)
{
    period(from, limit);
    period(to, limit);
    find(from)->to = to;
    find(to)->from = from;
}

void ReportCriteria::fillEmptyTo(QLineEdit *from)
{
    // Only the Nominal and Bank checks read this flag; a Matter pair fills its To box without it.
    if (Box *b = find(from))
        b->fillTo = true;
}

// The pointer returned is good only until another box is added. Null means the box was never
// registered.
ReportCriteria::Box *ReportCriteria::find(QLineEdit *edit)
{
    for (Box &b : boxes_)
        if (b.edit == edit)
            return &b;
    return nullptr;
}

void ReportCriteria::require(QLineEdit *edit)
{
    if (Box *b = find(edit))
        b->required = true;
}

bool ReportCriteria::check(QLineEdit *edit)
{
    Box *b = find(edit);
    if (!b)
        return true;
    // checkKind() has already dealt with the refusal, so a second message must not follow.
    if (!checkKind(*b, edit))
        return false;
    if (!b->required)
        return true;
    // The format check alone does not prove that a date is there, so the text must also convert to
    // a valid one.
    if (b->kind == BoxKind::Date)
        return boxDate(edit->text()).isValid() || refuse(QStringLiteral("Enter a date."));
    // A blank is all that is left: anything else typed was refused above.
    if (!edit->text().trimmed().isEmpty())
        return true;
    return refuse(b->kind == BoxKind::Client ? QStringLiteral("Enter a client reference.")
                                             : QStringLiteral("This box may not be left empty."));
}

bool ReportCriteria::checkKind(Box &box, QLineEdit *edit)
{
    Box *b = &box;
    const QString text = edit->text();
    switch (b->kind) {
    case BoxKind::Date: {
        if (!widgets::Check_Date_Format(edit))
            return false;
        // A lone box stands for both ends and needs no comparison. In a pair, either box runs the
        // same test, whichever is left first.
        QLineEdit *from = b->from ? b->from.data() : edit;
        QLineEdit *to = b->to ? b->to.data() : edit;
        if (from == to)
            return true;
        // Both ends are read from the boxes after the format check, not from `text`, which was
        // taken before it. An end without a valid date skips the comparison, and equal dates pass.
        const QDate f = boxDate(from->text());
        const QDate t = boxDate(to->text());
        if (f.isValid() && t.isValid() && t < f)
            return refuseOutOfOrder();
        return true;
    }
    case BoxKind::Client:
    case BoxKind::Matter: {
        // In the order the report's range reads them: case-blind.
        if (b->from && !text.isEmpty() && widgets::compareNoCase(b->from->text(), text) > 0)
            return refuseOutOfOrder();
        const bool client = b->kind == BoxKind::Client;
        const int length = client ? 6 : 9;
        // Only a text of full length is looked up. A client of 5 characters is refused without a
        // query, while a blank one passes and is left to the required test.
        if (text.size() == length) {
            // The window's own lookup, when given, replaces the one in the main data file.
            const auto &known = client ? pickers_.knownClient : pickers_.knownMatter;
            if (!(known ? known(text) : client ? isKnownClient(text) : isKnownMatter(text)))
                return refuseCode(*b);
        } else if (!criteria::isBlank(text)) {
            return refuseCode(*b);
        }
        // Reached only once the matter is accepted, so a refused number is never copied to the To
        // box.
        if (!client && b->to && b->to->text().isEmpty())
            b->to->setText(text);
        return true;
    }
    case BoxKind::OneMatter:
        // Blank is refused here whether or not require() was called.
        if (criteria::isBlank(text))
            return refuseUnknown(common::MatterTerm, text);
        return (text.size() == 9 && isKnownMatter(text)) || refuseCode(*b);
    case BoxKind::Week: {
        if (text.isEmpty())
            return true;
        bool number = false;
        const int week = text.toInt(&number);
        if (!number || week > 53)
            return refuse(QStringLiteral("Invalid week number."));
        // The partner is the From box when this is the To box, and the other way round. A lone box
        // has none, and a partner without a number leaves nothing to compare.
        QLineEdit *other = b->from ? b->from.data() : b->to.data();
        bool otherNumber = false;
        const int otherWeek = other ? other->text().toInt(&otherNumber) : 0;
        if (!otherNumber)
            return true;
        // `from` is set only on the To box, so it gives the direction: with From 10, a To of 8
        // fails 10 <= 8, and leaving the From box tests the same two numbers.
        if (!(b->from ? otherWeek <= week : week <= otherWeek))
            return refuseOutOfOrder();
        return true;
    }
    case BoxKind::Code:
    case BoxKind::FeeEarner:
    case BoxKind::Partner:
    case BoxKind::MatterType:
    case BoxKind::Grade:
    case BoxKind::Department:
        // Only the To box is refused for order here, by text comparison; lostFocus() handles
        // leaving the From box. An empty From sorts before everything.
        if (b->from && !text.isEmpty() && b->from->text() > text)
            return refuseOutOfOrder();
        return text.isEmpty() || isKnownCode(b->table, text) || refuseCode(*b);
    case BoxKind::Nominal:
    case BoxKind::Bank: {
        if (b->from && !text.isEmpty() && b->from->text() > text)
            return refuseOutOfOrder();
        if (text.isEmpty())
            return true;
        const QString noun =
            b->kind == BoxKind::Nominal ? QStringLiteral("Nominal account") : QStringLiteral("Bank account");
        // The length is tested first, so a short code costs no query and isKnownBank() gets the
        // four digits its range needs.
        if (text.size() != 4 || !(b->kind == BoxKind::Nominal ? isKnownNominal(text) : isKnownBank(text)))
            return refuseUnknown(noun, text);
        if (b->fillTo && b->to && b->to->text().isEmpty())
            b->to->setText(text);
        return true;
    }
    case BoxKind::Period: {
        bool numeric = false;
        const int value = text.trimmed().toInt(&numeric);
        // Blank text does not convert to a number, so an empty period box is refused even when it
        // is not required.
        if (!numeric || value < 1 || value > b->limit)
            return refuse(QStringLiteral("Invalid period number."));
        if (b->from) {
            // A blank From box reads as 0, which any accepted period passes.
            const int from = b->from->text().trimmed().toInt();
            if (value < from)
                return refuseOutOfOrder();
            return true;
        }
        // With From 7 and To 5, To becomes 7 and this check fails without a message; the next one
        // finds 7 against 7 and passes. An empty To reads as 0 and is filled the same way.
        if (b->to && b->to->text().trimmed().toInt() < value) {
            // Put the pair in order and let the user see it before leaving.
            b->to->setText(text);
            return false;
        }
        return true;
    }
    }
    return true;
}

bool ReportCriteria::refuseCode(const Box &b)
{
    widgets::Refuse_Unknown_Code(b.edit, b.button);
    return false;
}

void ReportCriteria::pick(const Box &b)
{
    QLineEdit *edit = b.edit;
    switch (b.kind) {
    case BoxKind::Date:
        widgets::frmMonthView::open(edit);
        break;
    case BoxKind::Client:
        // Without a picker from the window the button does nothing.
        if (pickers_.client)
            pickers_.client(edit);
        break;
    case BoxKind::Matter:
    case BoxKind::OneMatter:
        if (pickers_.matter)
            pickers_.matter(edit);
        break;
    case BoxKind::Code:
    case BoxKind::FeeEarner:
    case BoxKind::Partner:
    case BoxKind::MatterType:
    case BoxKind::Grade:
    case BoxKind::Department:
        widgets::frmCodeList::open(edit, b.table);
        break;
    case BoxKind::Nominal:
        widgets::frmNominalList::open(edit, {QStringLiteral("0000"), QStringLiteral("9999"), false, true});
        break;
    case BoxKind::Bank:
        // The same bounds stand in isKnownBank(); change them together, or the list and the check
        // will disagree.
        widgets::frmNominalList::open(edit, {QStringLiteral("7650"), QStringLiteral("7999"), true, true});
        break;
    case BoxKind::Period:
    case BoxKind::Week:
        break;
    }
}

void ReportCriteria::lostFocus(QWidget *control)
{
    // Leaving a From box past its To box sends the user to the To box to put the pair in order.
    for (const Box &b : boxes_)
        if (b.edit == control && b.to && b.kind != BoxKind::Date && b.kind != BoxKind::Week &&
            b.kind != BoxKind::Period && !b.to->text().isEmpty() && b.edit->text() > b.to->text()) {
            b.to->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void ReportCriteria::switches(const QVector<Switch> &options)
{
    // The options are copied into the handler because the clicks come long after this call has
    // returned. A control belongs under one option only: listed under two, the later entry decides
    // its state.
    const auto choose = [options](QAbstractButton *chosen) {
        for (const Switch &s : options)
            for (QWidget *control : s.controls) {
                const bool on = s.option == chosen;
                control->setEnabled(on);
                if (auto *edit = qobject_cast<QLineEdit *>(control)) {
                    // Grey when switched off, the window's own white when on.
                    QPalette colours = edit->parentWidget() ? edit->parentWidget()->palette() : QPalette();
                    // The colours start from the parent's palette each time, so switching a box on
                    // again drops the grey.
                    if (!on)
                        colours.setColor(QPalette::Base, colours.color(QPalette::Inactive, QPalette::Window));
                    edit->setPalette(colours);
                }
            }
    };
    for (const Switch &s : options) {
        QAbstractButton *option = s.option;
        ui::connectGuarded(&window_, option, &QAbstractButton::clicked, [choose, option] { choose(option); });
    }
    if (!options.isEmpty()) {
        // setChecked() does not emit clicked, so the first choice has to be applied by hand.
        options.first().option->setChecked(true);
        choose(options.first().option);
    }
}

} // namespace reportout
