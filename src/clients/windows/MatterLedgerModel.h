// The rows of a matter's office and client ledger, and of its time ledger, as the ledger tabs list them.
// The amounts and the running balances are worked out once, when the lines are handed over; a cell's text
// is made only when the list asks for it, so a long ledger costs what is in view.
#pragma once

#include "clients/windows/MatterViews.h"

#include <QAbstractTableModel>
#include <QVector>

#include <functional>

namespace clients {

// What both ledger lists share: the lines, or the one line saying there are none, under fixed headings.
class MatterLinesModel : public QAbstractTableModel
{
public:
    using AlignmentOf = Qt::Alignment (*)(int column);
    MatterLinesModel(int columns, const char *const *headers, AlignmentOf alignment, QObject *parent);

    // The list emptied.
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // A cell's text as the list shows it.
    virtual QString text(int row, int column) const = 0;

protected:
    // The columns both lists begin with, in this order.
    enum SharedColumn { SharedDate, SharedNumber, SharedReference, SharedDetails, SharedType, SharedCount };
    // The text of a line's cell in one of those columns.
    static QString sharedText(const MatterLedgerLine &line, int column);
    // A cell's colour on a line (not the empty list's line), or none.
    virtual QVariant foreground(int row, int column) const = 0;
    // The lines put in place of the last, in one reset; `keepWorked` moves in what was worked out of them.
    void replaceLines(QVector<MatterLedgerLine> lines, const std::function<void()> &keepWorked);
    virtual void forgetWorked() = 0;
    Qt::Alignment alignmentOf(int column) const { return alignment_(column); }

    QVector<MatterLedgerLine> lines_;
    bool noLines_ = false;

private:
    int columns_;
    const char *const *headers_;
    AlignmentOf alignment_;
};

class MatterLedgerModel : public MatterLinesModel
{
public:
    enum Column {
        Date,
        Number,
        Reference,
        Details,
        Type,
        OfficeDebit,
        OfficeCredit,
        OfficeBalance,
        ClientDebit,
        ClientCredit,
        ClientBalance,
        ColumnCount
    };

    explicit MatterLedgerModel(QObject *parent = nullptr);

    // The matter's lines (converted to the other currency, each to the cent, when `otherCurrency`), or the
    // one "No Transactions" line when there are none. Gives the office and client balances after the last.
    struct Balances
    {
        Currency office;
        Currency client;
    };
    Balances setLines(QVector<MatterLedgerLine> lines, bool otherCurrency);

    QString text(int row, int column) const override;

private:
    QVariant foreground(int row, int column) const override;
    // What a line adds to its list: the amount's column (-1 for none) and the balances after it.
    struct Worked
    {
        Currency amount;
        Currency office;
        Currency client;
        qint8 amountColumn = -1;
        bool billed = false; // a bill's line on the office side: shown in blue
    };
    void forgetWorked() override { worked_.clear(); }
    QVector<Worked> worked_;
};

class MatterTimeModel : public MatterLinesModel
{
public:
    enum Column { Date, Number, Reference, Details, Type, Units, Debit, Credit, ColumnCount };

    explicit MatterTimeModel(QObject *parent = nullptr);

    // The matter's time lines (converted to the other currency when `otherCurrency`), or the one "No Time
    // Transactions" line when there are none. Gives the debits less the credits.
    Currency setLines(QVector<MatterLedgerLine> lines, bool otherCurrency);

    QString text(int row, int column) const override;

private:
    QVariant foreground(int row, int column) const override;
    struct Worked
    {
        Currency value;
        qint8 valueColumn = -1; // Debit, Credit or none
        bool memo = false;      // no units and no value shown
    };
    void forgetWorked() override { worked_.clear(); }
    QVector<Worked> worked_;
};

} // namespace clients
