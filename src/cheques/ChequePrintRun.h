// The cheque queue of a bank account as the printing window lists it, and a print run over it: each unprinted
// cheque is claimed before it is drawn (one that another run took is passed over), and the claims are given
// back when the output fails, so a cheque is marked printed only once it has gone to the printer.
#pragma once

#include "cheques/ChequeLayouts.h"
#include "common/Progress.h"
#include "platform/db/Connection.h"

#include <QVector>

namespace platform::printer {
class Printer;
}

namespace cheques {

struct QueuedCheque
{
    qint64 idNumber = 0;
    ChequeValues values;
    bool printed = false;
};

// The account's cheques by reference, then date; only the unprinted ones when asked.
QVector<QueuedCheque> Load_Cheque_Queue(platform::db::Connection &conn, const QString &account,
                                        bool unprintedOnly);

struct PrintRunResult
{
    int printed = 0;              // pages sent
    QVector<qint64> takenByOther; // unprinted here, printed meanwhile by another run: not drawn
    QVector<qint64> tooLarge;     // more digits than word boxes: not drawn, left unprinted
    QString failure;              // the output failed: nothing marked by this run
};

// Prints the cheques given in the format on the printer (an already printed one is printed again, as
// chosen) and ends the print job when anything was drawn. The progress, when given, moves a step a cheque.
PrintRunResult Print_Cheques(platform::db::Connection &conn, platform::printer::Printer &printer,
                             ChequeFormat format, const ChequeSettings &settings, bool copyDetails,
                             const QVector<QueuedCheque> &cheques, const common::ProgressSink &progress = {});

// The test cheque: nothing is marked. Empty text when it printed, else why not.
QString Print_Alignment_Cheque(platform::printer::Printer &printer, ChequeFormat format,
                               const ChequeSettings &settings, bool copyDetails, const QDate &today);

} // namespace cheques
