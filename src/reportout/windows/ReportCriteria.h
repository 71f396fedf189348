// The criteria boxes of every report window, one behaviour per kind: the key filter, the length, the check
// when the box is left (a refusal keeps the focus and says why once), the picker or
// calendar of its button, and the rules of a From/To pair. A window names each box's kind once; a later
// kind is a line of the kind table in ReportCriteria.cpp.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

namespace platform::ui {
class Form;
}

namespace reportout {

enum class BoxKind {
    Date,       // dd/mm/yyyy, the calendar
    Client,     // a client reference, 6 characters
    Matter,     // a matter number, 9 characters
    Code,       // a code of the table the box names
    FeeEarner,  // a code of FeeEarners
    Partner,    // a fee-earner code
    MatterType, // a code of MatterTypes
    Nominal,    // a nominal code, 4 digits, closed accounts too
    Bank,       // a bank account's nominal code, 7650 to 7999
    Period,     // a period number, 1 to the box's limit
    Grade,      // a code of GradeCodes, 2 characters
    Department, // a code of DeptCodes, 2 characters
    OneMatter,  // a matter number that must be given: 9 characters of an existing matter
    Week,       // a week number, 0 to 53
};

// The pickers of the reference kinds, which live above this folder (the clients' pick lists), and where a
// whole reference is looked up (empty: the main data file's clients and matters).
struct ReferencePickers
{
    std::function<void(QLineEdit *box)> client;
    std::function<void(QLineEdit *box)> matter;
    std::function<bool(const QString &reference)> knownClient;
    std::function<bool(const QString &number)> knownMatter;
};

class ReportCriteria
{
public:
    explicit ReportCriteria(platform::ui::Form &window, ReferencePickers pickers = {});

    // A single box and its button (none: nullptr); `table` names the table of a Code box.
    void box(QLineEdit *box, QAbstractButton *button, BoxKind kind, const QString &table = {});
    // A From/To pair: the To box may not sort (or, for dates, fall) before the From box; leaving the From
    // box past a filled To box moves the focus there; an accepted matter in From fills an empty To.
    void pair(QLineEdit *from, QAbstractButton *fromButton, QLineEdit *to, QAbstractButton *toButton,
              BoxKind kind);

    // A period box, or a From/To pair of them, accepting 1 to `limit`. The From box set past the To box
    // moves the To box up to it and keeps the focus this once.
    void period(QLineEdit *box, int limit);
    void periods(QLineEdit *from, QLineEdit *to, int limit);

    // A nominal From box accepted while its To box is empty fills the To box with its code.
    void fillEmptyTo(QLineEdit *from);

    // A box that may not be left empty: a date box must hold a date, a client box a whole reference.
    void require(QLineEdit *box);

    // The check of the box as leaving it runs it; true for an empty box not required (but a OneMatter box).
    bool check(QLineEdit *box);

    // Option buttons that switch criteria: choosing one enables its own controls (a box white) and
    // disables those of the others (a box grey). The first option is chosen.
    struct Switch
    {
        QAbstractButton *option;
        QVector<QWidget *> controls;
    };
    void switches(const QVector<Switch> &options);

private:
    struct Box
    {
        QPointer<QLineEdit> edit;
        QPointer<QAbstractButton> button;
        BoxKind kind;
        QString table;
        QPointer<QLineEdit> from; // set on the To box of a pair
        QPointer<QLineEdit> to;   // set on the From box of a pair
        int limit = 0;            // the highest period of a Period box
        bool fillTo = false;      // a nominal From box fills an empty To box
        bool required = false;
    };
    Box *find(QLineEdit *box);
    bool checkKind(Box &b, QLineEdit *box);
    // A code or reference not on file: said as the record windows say it, naming the button's list.
    static bool refuseCode(const Box &b);
    void pick(const Box &b);
    void lostFocus(QWidget *control);

    platform::ui::Form &window_;
    ReferencePickers pickers_;
    QVector<Box> boxes_;
};

// A criterion refused, said once in a message box; false, the check's answer.
bool refuse(const QString &why);
// "<noun> <code> does not exist.", or "Enter a <noun>." for an empty box.
bool refuseUnknown(const QString &noun, const QString &code);
// A To box that sorts before its From box.
bool refuseOutOfOrder();

// Whether the table holds the code, the client or the matter (an exact match of the whole text).
bool isKnownCode(const QString &table, const QString &code);
bool isKnownClient(const QString &reference);
bool isKnownMatter(const QString &number);
// Whether Nominal holds the code; a bank account's code also within 7650-7999 and flagged as a bank.
bool isKnownNominal(const QString &code);
bool isKnownBank(const QString &code);

} // namespace reportout
