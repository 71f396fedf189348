// The four cheque formats as pages of placed texts in millimetres, and the amount in words, one word a digit
// in a row of boxes. Pure: the print run draws what these give on the chosen printer.
#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace platform::printer {
class Surface;
}

namespace cheques {

using platform::runtime::Currency;

// The stored format number is the index of the format list.
enum class ChequeFormat : int { EuroMatrix = 0, Laser1 = 1, PoundMatrix = 2, Laser2 = 3 };
QStringList chequeFormatNames();
bool isLaser(ChequeFormat format);
// Word boxes of the layout: 7 on the matrix sheets and laser 2, 8 on laser 1.
int wordSlots(ChequeFormat format);

// The amount in words: the boxes from the highest slot down, and the pence. Nothing when the whole units have
// more digits than there are boxes, or the amount is below zero: such a cheque is not drawn.
struct AmountWords
{
    QStringList boxes;
    QString pence;
};
std::optional<AmountWords> amountInWords(Currency amount, int boxCount);

// The practice's layout settings: offsets in mm (laser formats only) and what the laser cheque carries.
struct ChequeSettings
{
    int horiz = 0;
    int vert = 0;
    bool ledgerRef = false;  // print the ledger reference on the cheque
    bool excludeRef = false; // leave the transaction reference off
};

struct ChequeValues
{
    QString account;
    QString accountDescription; // the bank's description, for the header block
    QString payee;
    QString reference;
    QDate date;
    Currency amount;
    QString ledgerRef;
    QString details;
    QString requestedBy;
};

// One text of a page: at a point (mm from the printable corner), or, without one, a line below the last.
struct PlacedText
{
    std::optional<QPointF> at;
    QString text;
};
using ChequePage = QVector<PlacedText>;

// The page of one cheque; nothing when the amount does not fit the boxes.
std::optional<ChequePage> chequePage(ChequeFormat format, const ChequeValues &values, bool copyDetails,
                                     const ChequeSettings &settings);
// The test cheque of "Align Cheques" in the format.
ChequeValues alignmentValues(ChequeFormat format, const QDate &today);

// Prints the page's texts on the surface, which is in millimetres.
void drawChequePage(platform::printer::Surface &surface, const ChequePage &page);

} // namespace cheques
