// The rows of a matter's office and client ledger, and of its time ledger, as the ledger tabs list them.
// The amounts and the running balances are worked out once, when the lines are handed over; a cell's text
// is made only when the list asks for it, so a long ledger costs what is in view.
#pragma once

#include "clients/windows/MatterViews.h"

#include <QAbstractTableModel>
#include <QVector>

namespace clients {

class MatterLedgerModel : public QAbstractTableModel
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

    // The list emptied.
    void clear();
    // The matter's lines (converted to the other currency, each to the cent, when `otherCurrency`), or the
    // one "No Transactions" line when there are none. Gives the office and client balances after the last.
    struct Balances
    {
        Currency office;
        Currency client;
    };
    Balances setLines(QVector<MatterLedgerLine> lines, bool otherCurrency);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString text(int row, int column) const;

private:
    // What a line adds to its list: the amount's column (-1 for none) and the balances after it.
    struct Worked
    {
        Currency amount;
        Currency office;
        Currency client;
        qint8 amountColumn = -1;
        bool billed = false; // a bill's line on the office side: shown in blue
    };
    QVector<MatterLedgerLine> lines_;
    QVector<Worked> worked_;
    bool noLines_ = false;
};

class MatterTimeModel : public QAbstractTableModel
{
public:
    enum Column { Date, Number, Reference, Details, Type, Units, Debit, Credit, ColumnCount };

    explicit MatterTimeModel(QObject *parent = nullptr);

    void clear();
    // The matter's time lines (converted to the other currency when `otherCurrency`), or the one "No Time
    // Transactions" line when there are none. Gives the debits less the credits.
    Currency setLines(QVector<MatterLedgerLine> lines, bool otherCurrency);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QString text(int row, int column) const;

private:
    struct Worked
    {
        Currency value;
        qint8 valueColumn = -1; // Debit, Credit or none
        bool memo = false;      // no units and no value shown
    };
    QVector<MatterLedgerLine> lines_;
    QVector<Worked> worked_;
    bool noLines_ = false;
};

} // namespace clients
