/*
 * Backs two read-only tables of a matter's lines, one of postings with running office and client
 * balances, one of time entries with units and values. A setLines call works out each row's
 * results in one pass, in the order given, then hands the lines to replaceLines, which swaps both
 * in under one model reset. From then on data() answers views from the stored rows, so painting
 * converts no currency and adds nothing up. lines_ and worked_ must keep the same length and
 * order, since both are read by the same row number.
 */
#include "clients/windows/MatterLedgerModel.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportTexts.h"

#include <QBrush>
#include <QColor>

#include <utility>

namespace clients {

namespace ledgermodel {

const QString Blank = QStringLiteral(" ");
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

// Indexed by column number, so the order must follow the model's columns. A missing string would
// still compile and leave a null entry at the end.
const char *const Headers[MatterLedgerModel::ColumnCount] = {
    "Date",          "Number",  "Ref.",         "Details",       "TT",     "Office Debit",
    "Office Credit", "Balance", "Client Debit", "Client Credit", "Balance"};

Qt::Alignment alignmentOf(int column)
{
    switch (column) {
    case MatterLedgerModel::Date:
    case MatterLedgerModel::Reference:
    case MatterLedgerModel::Details:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case MatterLedgerModel::Type:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

const char *const TimeHeaders[MatterTimeModel::ColumnCount] = {"Date", "Number", "Ref.",  "Details",
                                                               "TT",   "Units",  "Debit", "Credit"};

Qt::Alignment timeAlignmentOf(int column)
{
    switch (column) {
    case MatterTimeModel::Number:
    case MatterTimeModel::Units:
    case MatterTimeModel::Debit:
    case MatterTimeModel::Credit:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace ledgermodel

// The header array must hold at least `columns` entries and outlive the model, because headerData
// reads it on each request.
MatterLinesModel::MatterLinesModel(int columns, const char *const *headers, AlignmentOf alignment,
                                   QObject *parent)
    : QAbstractTableModel(parent), columns_(columns), headers_(headers), alignment_(alignment)
{
}

// Leaves no rows at all, unlike replaceLines with an empty vector, which leaves one row for the
// "no transactions" message.
void MatterLinesModel::clear()
{
    beginResetModel();
    lines_.clear();
    forgetWorked();
    noLines_ = false;
    endResetModel();
}

void MatterLinesModel::replaceLines(QVector<MatterLedgerLine> lines, const std::function<void()> &keepWorked)
{
    beginResetModel();
    // Must be read before the move below empties the vector.
    noLines_ = lines.isEmpty();
    lines_ = std::move(lines);
    // Runs inside the reset so that no view can ask for a row while lines_ is new and the worked
    // values are still old.
    keepWorked();
    endResetModel();
}

int MatterLinesModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return noLines_ ? 1 : int(lines_.size());
}

int MatterLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant MatterLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(headers_[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(section));
    return {};
}

Qt::ItemFlags MatterLinesModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant MatterLinesModel::data(const QModelIndex &index, int role) const
{
    // rowCount() counts the message row too, so row 0 passes here even when lines_ is empty;
    // text() has to test noLines_ before indexing.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns_)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::ForegroundRole:
        // The message row has no line or worked entry behind it, and the foreground methods index
        // without checking.
        return noLines_ ? QVariant() : foreground(index.row(), index.column());
    default:
        return {};
    }
}

// Any column past the first four falls to the type, so callers test for column < SharedCount
// first.
QString MatterLinesModel::sharedText(const MatterLedgerLine &line, int column)
{
    switch (column) {
    case SharedDate:
        return platform::runtime::Format(line.date, platform::runtime::ShortDate);
    case SharedNumber:
        return QString::number(line.number);
    case SharedReference:
        return line.reference;
    case SharedDetails:
        return line.details;
    default:
        return line.type;
    }
}

// sharedText takes the column number of either model unchanged, so a column put in before Type in
// one of them would show the wrong field.
static_assert(int(MatterLedgerModel::Type) == 4 && int(MatterTimeModel::Type) == 4,
              "both lists begin with the shared columns");

MatterLedgerModel::MatterLedgerModel(QObject *parent)
    : MatterLinesModel(ColumnCount, ledgermodel::Headers, ledgermodel::alignmentOf, parent)
{
}

// Returns the closing balances. An office line that raises by 100 goes to Office Debit with
// balance 100; one that then lowers by 30 goes to Office Credit with balance 70.
MatterLedgerModel::Balances MatterLedgerModel::setLines(QVector<MatterLedgerLine> lines, bool otherCurrency)
{
    QVector<Worked> worked;
    worked.reserve(lines.size());
    Balances balances;
    for (const MatterLedgerLine &line : lines) {
        Worked w;
        Currency amount = line.net;
        // Rounding each converted amount before it is added keeps the balances equal to the sum of
        // the amounts shown.
        if (otherCurrency)
            amount = platform::runtime::Round(Convert_Currency(amount), 2);
        const posting::MatterMove m = posting::matterMoveOf(line.side);
        if (posting::transTypeOf(line.type) != posting::TransType::Memo && m.moves) {
            // The two sides mirror each other: a raise is a debit for office but a credit for
            // client.
            w.amountColumn = qint8(m.office ? (m.raises ? OfficeDebit : OfficeCredit)
                                            : (m.raises ? ClientCredit : ClientDebit));
            w.amount = amount;
            (m.office ? balances.office : balances.client) += m.raises ? amount : -amount;
        }
        // Taken after the move, and for memos as well, so a line that moves nothing repeats the
        // balances above it.
        w.office = balances.office;
        w.client = balances.client;
        const bool clientSide = line.side && posting::isClientSide(*line.side);
        // A line without a side counts as not client side, so a bill number alone marks it.
        w.billed = line.billNumber != 0 && !clientSide;
        worked.push_back(w);
    }
    // Capturing by reference is sound because replaceLines calls the function before it returns.
    replaceLines(std::move(lines), [&] { worked_ = std::move(worked); });
    return balances;
}

QString MatterLedgerModel::text(int row, int column) const
{
    if (noLines_) {
        // The cells the list has always shown on the line: the last two were never given a text.
        if (column == Details)
            return QStringLiteral("No Transactions");
        return column < ClientCredit ? ledgermodel::Blank : QString();
    }
    const MatterLedgerLine &line = lines_.at(row);
    if (column < SharedCount)
        return sharedText(line, column);
    const Worked &w = worked_.at(row);
    switch (column) {
    case OfficeBalance:
        return reportout::moneyTextGrouped(w.office);
    case ClientBalance:
        return reportout::moneyTextGrouped(w.client);
    default:
        // From their digits, not through Format's pattern: held to Format(amount, "#,##0.00").
        return column == w.amountColumn ? reportout::moneyTextGrouped(w.amount) : ledgermodel::Blank;
    }
}

// Balance columns turn red below zero and are never blue, even on a billed line; the blue covers
// the row's other columns.
QVariant MatterLedgerModel::foreground(int row, int column) const
{
    const Worked &w = worked_.at(row);
    if (column == OfficeBalance)
        return w.office.isNegative() ? QVariant(QBrush(ledgermodel::Red)) : QVariant();
    if (column == ClientBalance)
        return w.client.isNegative() ? QVariant(QBrush(ledgermodel::Red)) : QVariant();
    return w.billed ? QVariant(QBrush(ledgermodel::Blue)) : QVariant();
}

MatterTimeModel::MatterTimeModel(QObject *parent)
    : MatterLinesModel(ColumnCount, ledgermodel::TimeHeaders, ledgermodel::timeAlignmentOf, parent)
{
}

// Returns debits less credits: a debit of 120 and a credit of 50 give 70. Memos and lines without
// a side add nothing.
Currency MatterTimeModel::setLines(QVector<MatterLedgerLine> lines, bool otherCurrency)
{
    QVector<Worked> worked;
    worked.reserve(lines.size());
    Currency total;
    for (const MatterLedgerLine &line : lines) {
        Worked w;
        Currency value = line.net;
        if (otherCurrency) {
            // The running total is taken to the cent before each converted value joins it.
            total = platform::runtime::Round(total, 2);
            value = Convert_Currency(value);
        }
        w.memo = posting::transTypeOf(line.type) == posting::TransType::Memo;
        if (!w.memo) {
            // An empty side equals neither value, so such a line gets no value column here.
            if (line.side == posting::Side::Debit) {
                w.valueColumn = Debit;
                total += value;
            } else if (line.side == posting::Side::Credit) {
                w.valueColumn = Credit;
                total -= value;
            }
        }
        w.value = value;
        worked.push_back(w);
    }
    replaceLines(std::move(lines), [&] { worked_ = std::move(worked); });
    return total;
}

QString MatterTimeModel::text(int row, int column) const
{
    if (noLines_)
        return column == Details ? QStringLiteral("No Time Transactions") : ledgermodel::Blank;
    const MatterLedgerLine &line = lines_.at(row);
    if (column < SharedCount)
        return sharedText(line, column);
    const Worked &w = worked_.at(row);
    switch (column) {
    case Units:
        // Memos show a blank here, while zero units on any other line show as 0.
        return w.memo ? ledgermodel::Blank : QString::number(line.units);
    default:
        return column == w.valueColumn ? platform::runtime::Format(w.value, AmountFormat)
                                       : ledgermodel::Blank;
    }
}

// Reads the line itself, not worked_, and colours the whole row whatever the column.
QVariant MatterTimeModel::foreground(int row, int) const
{
    // A line billed or written off.
    return lines_.at(row).status != 0 ? QVariant(QBrush(ledgermodel::Blue)) : QVariant();
}

} // namespace clients
