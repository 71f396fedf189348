// The entry batch of the batch windows: a fixed number of rows in memory, shaped like Batch_Details, with a
// current row. Nothing of it is ever written to the database. A row is used when its Matter (the entry's
// account: matter, supplier or nominal code) is not empty.
#pragma once

#include "common/Globals.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace posting {

using platform::runtime::Currency;

struct BatchRow
{
    qint16 EntryNumber = 0;
    QString UserName;
    QString Matter; // empty: a free row
    QDate Date;
    QString Details;
    QString Reference;
    Currency Gross;
    Currency Net;
    Currency Vat;
    QString VatCode;
    qint16 WeekNumber = 0; // a time row's week; 0 for money entries
    QString Payee;
    QString SuppCode;

    bool used() const { return !Matter.isEmpty(); }
};

class EntryBatch
{
public:
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QVector<BatchRow> &rows() const { return rows_; }
    const BatchRow &row(int index) const { return rows_.at(index); }
    BatchRow &row(int index) { return rows_[index]; }

    // The current row (a grid's cursor). Positions are 0-based; EntryNumber is 1-based.
    int position() const { return pos_; }
    void moveTo(int index) { pos_ = index; }
    void moveFirst() { pos_ = 0; }
    bool atEnd() const { return pos_ < 0 || pos_ >= size(); }
    BatchRow &current() { return rows_[pos_]; }
    const BatchRow &current() const { return rows_.at(pos_); }

    // The first free row, -1 when every row is used.
    int firstFreeRow() const;
    int usedRows() const;

    // The posters' removal: the row goes, no free row is appended and nothing is renumbered.
    void removeAt(int index);
    // The first row as the first one-cheque run met it, for the cheque's payee, reference and date: kept
    // until the batch is cleared or emptied, so a batch posted again after a stop pays the same payee.
    BatchRow keepFirstRow();
    // Open_Batch's and Delete_Batch_Row's building blocks.
    void clear()
    {
        rows_.clear();
        pos_ = 0;
        first_.reset();
    }
    void appendFree();
    void renumber();

private:
    QVector<BatchRow> rows_;
    int pos_ = 0;
    std::optional<BatchRow> first_;
};

// The sizes the windows choose.
constexpr int kBatchSize = 30;
constexpr int kTransferBatchSize = 50;

// N free rows numbered 1 to N, standing on the first.
void Open_Batch(EntryBatch &batch, int size);
// Writes the entry (and CurrentUser) into the current row; when that row is the last (its EntryNumber is
// lastRowNumber) tells the user that the batch is full.
void Save_Batch_Row(EntryBatch &batch, const QString &Matter, const QDate &Date, const QString &Details,
                    const QString &Reference, Currency Gross, Currency Net, Currency Vat,
                    const QString &VatCode, qint16 WeekNumber, const QString &Payee, const QString &SuppCode,
                    int lastRowNumber);
// Removes the current row, appends a free one, renumbers 1..N and stays on the same position (so a walk
// goes on with the row that followed the deleted one).
void Delete_Batch_Row(EntryBatch &batch, int size);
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

// Checks one entry before it is stored, with one message listing every warning. The account's kind follows
// the account box's maximum length (9 matter, 6 supplier, 4 nominal; any other: not checked). A gross or net
// text that is no number becomes "0.00". dateChecked: the window has already passed the date through the
// transaction-date check.
bool Check_Batch_Entry(int accountMaxLength, const QString &account, const QString &dateText,
                       QString &grossText, QString &netText, bool dateChecked);

// Result codes of Check_Batch_Total, as the windows test them.
constexpr int kBatchGoOn = 6;
constexpr int kBatchStop = 7;
// 7 at once when the used rows add up to 0 (time rows count their Net only); 6 when no total was typed or
// the totals agree; otherwise the user's answer to the question.
int Check_Batch_Total(EntryBatch &batch, Currency batchTotal);
// Whether to post while an amount still stands in the entry area.
bool Check_Pending_Entry(const QString &amountText);

bool Batch_First_Row_Used(EntryBatch &batch);
bool Batch_Any_Row_Used(EntryBatch &batch);

} // namespace posting
