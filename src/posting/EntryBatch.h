// The entry batch of the batch windows: a fixed number of rows in memory, shaped like Batch_Details, with a
// current row. Nothing of it is ever written to the database. A row is used when its Matter (the entry's
// account: matter, supplier or nominal code) is not empty.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace posting {

using platform::runtime::Currency;

// A row whose unit's COMMIT was left in doubt: what the server is asked before the row posts again, and the
// number it was posted under if the server says it was.
struct RowInDoubt
{
    platform::db::UnitInDoubt unit{};
    qint32 transNumber = 0;
};

// What every row of a batch has: its place, who entered it, its account, date and text.
struct EntryHead
{
    qint16 EntryNumber = 0;
    QString UserName;
    QString Matter; // the entry's account; empty: a free row
    QDate Date;
    QString Details;
    QString Reference;
    std::optional<RowInDoubt> inDoubt{}; // kept through edits of the row, until the server has been asked

    bool used() const { return !Matter.isEmpty(); }
};

struct BatchRow : EntryHead
{
    Currency Gross;
    Currency Net;
    Currency Vat;
    QString VatCode;
    qint16 WeekNumber = 0; // a time row's week; 0 for money entries
    QString Payee;
    QString SuppCode;
};

// One entry of a time sheet.
struct TimeRow : EntryHead
{
    Currency Charge;    // the time's value as shown
    Currency Units;     // as typed, to four places: the entry posts them, and its minutes, as whole numbers
    Currency Cost;      // the whole units times the fee earner's cost
    QString Multiplier; // the multiplier box's text; a sheet refuses one that is no number
    qint16 WeekNumber = 0;
};

// A batch of rows of one kind: money entries (EntryBatch) or time entries (TimeSheet).
template <class Row> class RowBatch
{
public:
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QVector<Row> &rows() const { return rows_; }
    const Row &row(int index) const { return rows_.at(index); }
    Row &row(int index) { return rows_[index]; }

    // The current row (a grid's cursor). Positions are 0-based; EntryNumber is 1-based.
    int position() const { return pos_; }
    void moveTo(int index) { pos_ = index; }
    void moveFirst() { pos_ = 0; }
    bool atEnd() const { return pos_ < 0 || pos_ >= size(); }
    Row &current() { return rows_[pos_]; }
    const Row &current() const { return rows_.at(pos_); }

    // The first free row, -1 when every row is used.
    int firstFreeRow() const
    {
        for (int i = 0; i < size(); ++i)
            if (!rows_.at(i).used())
                return i;
        return -1;
    }
    int usedRows() const
    {
        int n = 0;
        for (const Row &r : rows_)
            n += r.used() ? 1 : 0;
        return n;
    }

    // The posters' removal: the row goes, no free row is appended and nothing is renumbered.
    void removeAt(int index)
    {
        rows_.removeAt(index);
        if (pos_ > size())
            pos_ = size();
        if (usedRows() == 0)
            first_.reset();
    }
    // The first row as the first one-cheque run met it, for the cheque's payee, reference and date: kept
    // until the batch is cleared or emptied, so a batch posted again after a stop pays the same payee.
    Row keepFirstRow()
    {
        if (!first_ && !isEmpty() && rows_.first().used())
            first_ = rows_.first();
        return first_.value_or(Row());
    }
    // Open_Batch's and Delete_Batch_Row's building blocks.
    void clear()
    {
        rows_.clear();
        pos_ = 0;
        first_.reset();
    }
    void appendFree()
    {
        Row free;
        free.EntryNumber = static_cast<qint16>(size() + 1);
        rows_.append(free);
    }
    void renumber()
    {
        for (int i = 0; i < size(); ++i)
            rows_[i].EntryNumber = static_cast<qint16>(i + 1);
    }

private:
    QVector<Row> rows_;
    int pos_ = 0;
    std::optional<Row> first_;
};

using EntryBatch = RowBatch<BatchRow>;
using TimeSheet = RowBatch<TimeRow>;

// The sizes the windows choose.
constexpr int kBatchSize = 30;
constexpr int kTransferBatchSize = 50;

// N free rows numbered 1 to N, standing on the first.
template <class Row> void Open_Batch(RowBatch<Row> &batch, int size)
{
    batch.clear();
    for (int i = 0; i < size; ++i)
        batch.appendFree();
    batch.moveFirst();
}
// Writes the entry (and CurrentUser) into the current row, which keeps its EntryNumber and its question to
// the server when in doubt; when that row is the last (its EntryNumber is lastRowNumber) tells the user
// that the batch is full.
void Save_Batch_Row(EntryBatch &batch, const BatchRow &entry, int lastRowNumber);
// A time entry into the current row, the same way.
void Save_Batch_Row(TimeSheet &sheet, const TimeRow &entry, int lastRowNumber);
// Removes the current row, appends a free one, renumbers 1..N and stays on the same position (so a walk
// goes on with the row that followed the deleted one).
template <class Row> void Delete_Batch_Row(RowBatch<Row> &batch, int size)
{
    const int at = batch.position();
    if (batch.atEnd())
        return;
    batch.removeAt(at);
    while (batch.size() < size)
        batch.appendFree();
    batch.renumber();
    batch.moveTo(at);
}
// Reference, payee and date onto every used row after the first; then stands on the first.
void Copy_Batch_Header(EntryBatch &batch, const QString &reference, const QString &payee, const QDate &date);
// Every row whose Vat is above 0 goes, each with its warning; the batch keeps its size.
void Remove_Vat_Rows(EntryBatch &batch);

// The entry area of a window that can take gross or net amounts.
struct GrossNetEntry
{
    bool grossEntry = false; // the window's flag: the typed amount is the gross
    QString typedCaption;    // caption over the typed amount
    QString computedCaption; // caption over the computed amount
    QString typedText;       // the typed-amount box
    QString computedText;    // the computed-amount label
};
// Follows the "Calculate Gross to Net" box: captions, flag and the two amounts swap; both shown as 0.00.
void Toggle_Gross_Net(bool calculateGrossToNet, GrossNetEntry &entry);

// True when an entry's warnings (a line each) are none; otherwise says them together in one message
// ("The following warnings occured :-") and is false.
bool No_Entry_Warnings(const QString &warnings);

// Checks one entry before it is stored, with one message listing every warning. The account's kind follows
// the account box's maximum length (9 matter, 6 supplier, 4 nominal; any other: not checked). A gross or net
// text that is no number becomes "0.00". dateChecked: the window has already passed the date through the
// transaction-date check.
bool Check_Batch_Entry(int accountMaxLength, const QString &account, const QString &dateText,
                       QString &grossText, QString &netText, bool dateChecked);

// What the batch's used rows add up to, as a batch total is checked against: Net + Vat, a time row's Net.
Currency Batch_Rows_Total(const EntryBatch &batch);
// Answers of Check_Batch_Total.
enum class BatchCheck { GoOn, Stop };
// Stop at once when the used rows add up to 0 (rows with a WeekNumber count their Net only); GoOn when no
// total was typed or the totals agree; otherwise the user's answer to the question.
BatchCheck Check_Batch_Total(EntryBatch &batch, Currency batchTotal);
// The same on a time sheet, whose rows add up their units.
BatchCheck Check_Batch_Total(TimeSheet &sheet, Currency unitsTotal);
// Whether to post while an amount still stands in the entry area.
bool Check_Pending_Entry(const QString &amountText);

template <class Row> bool Batch_First_Row_Used(RowBatch<Row> &batch)
{
    if (batch.isEmpty())
        return false;
    batch.moveFirst();
    return batch.current().used();
}

// Whether a row of the batch is in doubt (RowInDoubt), to be asked of the server before it posts again.
template <class Row> bool Batch_Row_In_Doubt(const RowBatch<Row> &batch)
{
    for (const Row &row : batch.rows())
        if (row.used() && row.inDoubt)
            return true;
    return false;
}

template <class Row> bool Batch_Any_Row_Used(RowBatch<Row> &batch)
{
    bool found = false;
    for (const Row &row : batch.rows())
        if (row.used()) {
            found = true;
            break;
        }
    batch.moveFirst();
    return found;
}

} // namespace posting
