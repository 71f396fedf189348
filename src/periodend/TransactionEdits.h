// Correcting a posted transaction of the open year: what may be changed (a journal never, a client-account
// or reconciled line only in its details), and the rewrite itself. Every line rewritten is marked Edited
// and gets a row in TransactionEdits with who changed it, when, and what it held before; the rewrite, the
// dates its ledger lines carry and those rows are one unit.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>

namespace periodend {

enum class EditRefusal { None, DoesNotExist, NotCurrentYear, Journal };
enum class EditRestriction { None, ClientAccount, BankRec }; // restricted: details (and TPP) only

struct EditCandidate
{
    EditRefusal refusal = EditRefusal::None;
    EditRestriction restriction = EditRestriction::None;
    bool found = false; // the first line's values below were read
    qint16 firstLine = 0;
    QDate date;
    QString reference;
    QString details;
    QString type;
    platform::runtime::Currency net;
    platform::runtime::Currency vat;
    QString matters = QStringLiteral("N/A");
    QString nominals = QStringLiteral("N/A");
    QString ttp;
    bool hasMatterLines = false;
    bool editable() const { return refusal == EditRefusal::None; }
    // The supplier box and its picker: a bank payment with matter lines.
    bool supplierEditable() const { return editable() && type == QStringLiteral("BP") && hasMatterLines; }
    // labInfo's text.
    QString reason() const;
};

EditCandidate Load_Edit_Transaction(qint32 number, platform::db::Connection &conn = common::DataConnection);

struct TransactionEdit
{
    qint32 number = 0;
    qint16 firstLine = 0;
    QString type;
    QDate date;
    QString reference;
    QString details;
    QString supplier; // a "BP"'s matter lines
};

// Rewrites the lines the type names (all lines of "TD"/"TC"; every line's date and reference and the
// first lines' details of "CI" (1), "CP" (2), "CC" (3); otherwise the first line). A restricted
// transaction keeps its date and reference whatever the edit holds. MANAGER's only.
enum class EditOutcome { NotManager, Refused, Saved, NotSaved };
EditOutcome Save_Edited_Transaction(const TransactionEdit &edit,
                                    platform::db::Connection &conn = common::DataConnection);

} // namespace periodend
