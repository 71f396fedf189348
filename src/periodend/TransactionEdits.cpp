/*
 * Loads a posted transaction for correction and writes the corrected values back. Loading takes
 * the header values from the lowest-numbered line, then goes through the matter and nominal lines
 * to build their display texts and to settle on one refusal or restriction. Saving runs that same
 * load again, and its verdict decides whether the edit goes ahead and whether the stored date and
 * reference override the edit's. The changes then run in one unit: history rows first, then the
 * transaction lines, then the ledger dates.
 */
#include "periodend/TransactionEdits.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/DateChecks.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "platform/os/Machine.h"
#include "posting/Codes.h"

namespace periodend {

using namespace platform::db::units;

// A refusal is worded ahead of a restriction, and the text is empty when neither is set. A
// restricted transaction therefore has a reason although editable() is true.
QString EditCandidate::reason() const
{
    switch (refusal) {
    case EditRefusal::DoesNotExist:
        return QStringLiteral("Transaction doesn't exist");
    case EditRefusal::NotCurrentYear:
        return QStringLiteral("Transaction is not from current year");
    case EditRefusal::Journal:
        return QStringLiteral("You cannot edit journal entries");
    case EditRefusal::None:
        break;
    }
    switch (restriction) {
    case EditRestriction::ClientAccount:
        return QStringLiteral("Transaction affects client account");
    case EditRestriction::BankRec:
        return QStringLiteral("Transaction already in bank rec.");
    case EditRestriction::None:
        break;
    }
    return {};
}

// Refusals found before the first line is read return at once, leaving found false and the
// defaults in place. A journal is refused only at the end, so its values and ledger texts are
// still filled in.
EditCandidate Load_Edit_Transaction(qint32 number, Connection &conn)
{
    EditCandidate c;
    const qint64 yearStart =
        conn.scalar(QStringLiteral("SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = 0"))
            .toLongLong();
    // The boundary number itself is refused: with 1200 stored for period 0, 1200 is turned away
    // and 1201 goes on. This test precedes the lookup, so a number that low is reported as not
    // current year even if no such transaction exists.
    if (number <= yearStart) {
        c.refusal = EditRefusal::NotCurrentYear;
        return c;
    }
    auto rs = conn.query(QStringLiteral("SELECT SubNumber, Date, Reference, Type, Details, Net, Vat FROM "
                                        "Transactions WHERE Number = ? ORDER BY SubNumber LIMIT 1"),
                         {number});
    if (rs.eof()) {
        c.refusal = EditRefusal::DoesNotExist;
        return c;
    }
    c.found = true;
    c.firstLine = static_cast<qint16>(rs.integer(QStringLiteral("SubNumber")));
    c.date = rs.date(QStringLiteral("Date"));
    c.reference = rs.text(QStringLiteral("Reference"));
    c.type = rs.text(QStringLiteral("Type"));
    c.details = rs.text(QStringLiteral("Details"));
    c.net = rs.currency(QStringLiteral("Net"));
    c.vat = rs.currency(QStringLiteral("Vat"));
    const bool journal = c.type == QStringLiteral("JD") || c.type == QStringLiteral("JC");

    bool clientAccount = false;
    QString matters;
    for (auto m = conn.query(QStringLiteral("SELECT MatterRef, DebitCredit, SuppCode FROM MatterTrans WHERE "
                                            "TransLink = ? ORDER BY SubLink, MatterRef COLLATE NOCASE"),
                             {number});
         !m.eof(); m.moveNext()) {
        c.hasMatterLines = true;
        const QString side = m.text(QStringLiteral("DebitCredit"));
        const QString suffix = side == QStringLiteral("OD")   ? QStringLiteral("Odr  ")
                               : side == QStringLiteral("OC") ? QStringLiteral("Ocr  ")
                               : side == QStringLiteral("CD") ? QStringLiteral("Cdr  ")
                               : side == QStringLiteral("CC") ? QStringLiteral("Ccr  ")
                                                              : QString();
        // One client-side line is enough to restrict the whole transaction, whatever its other
        // lines are.
        if (side == QStringLiteral("CD") || side == QStringLiteral("CC"))
            clientAccount = true;
        matters += m.text(QStringLiteral("MatterRef")) + suffix;
        // Overwritten on each pass, so the supplier code of the last matter line in the query's
        // order is the one kept.
        c.ttp = m.text(QStringLiteral("SuppCode"));
    }
    if (c.hasMatterLines)
        c.matters = matters;

    bool bankRec = false;
    QString nominals;
    bool hasNominal = false;
    // The left join keeps a nominal line whose code is not in the chart. It still appears in the
    // text, and its null LastBankRec cannot mark the transaction as reconciled.
    for (auto n =
             conn.query(QStringLiteral("SELECT l.NomCode, l.DebitCredit, a.LastBankRec FROM NominalTrans l "
                                       "LEFT JOIN Nominal a ON a.Code COLLATE NOCASE = l.NomCode COLLATE "
                                       "NOCASE WHERE l.TransLink = ? ORDER BY l.SubLink, l.NomCode COLLATE "
                                       "NOCASE"),
                        {number});
         !n.eof(); n.moveNext()) {
        hasNominal = true;
        const QString code = n.text(QStringLiteral("NomCode"));
        const QString side = n.text(QStringLiteral("DebitCredit"));
        nominals += code + (side == QStringLiteral("D")   ? QStringLiteral("Dr  ")
                            : side == QStringLiteral("C") ? QStringLiteral("Cr  ")
                                                          : QString());
        // The codes are compared as text. For an account in this range with LastBankRec 500,
        // transaction 480 counts as reconciled and 501 does not.
        if (code >= QStringLiteral("7650") && code <= QStringLiteral("7999") &&
            !n.isNull(QStringLiteral("LastBankRec")) && number <= n.integer(QStringLiteral("LastBankRec")))
            bankRec = true;
    }
    if (hasNominal)
        c.nominals = nominals;

    // Only the first match is recorded: a journal outranks both restrictions, and a client-account
    // line hides a bank reconciliation.
    if (journal)
        c.refusal = EditRefusal::Journal;
    else if (clientAccount)
        c.restriction = EditRestriction::ClientAccount;
    else if (bankRec)
        c.restriction = EditRestriction::BankRec;
    return c;
}

namespace {

// The condition on SubNumber of the lines that take the new details; the rest take date and reference.
struct LineRule
{
    // Placed straight after "AND" in the statements, so it must never be empty; "1 = 1" stands for
    // every line.
    QString detailsLines;
    // Empty means there is no second group, and callers must test for that before using it.
    QString otherLines;
};

LineRule ruleFor(const QString &type)
{
    if (type == QStringLiteral("TD") || type == QStringLiteral("TC"))
        return {QStringLiteral("1 = 1"), QString()};
    if (type == QStringLiteral("CI"))
        return {QStringLiteral("SubNumber = 1"), QStringLiteral("SubNumber <> 1")};
    if (type == QStringLiteral("CP"))
        return {QStringLiteral("SubNumber <= 2"), QStringLiteral("SubNumber > 2")};
    if (type == QStringLiteral("CC"))
        return {QStringLiteral("SubNumber <= 3"), QStringLiteral("SubNumber > 3")};
    // The only rule with a placeholder: the caller has to bind the first line's number as the last
    // parameter. Lines other than that one keep their date and reference.
    return {QStringLiteral("SubNumber = ?"), QString()};
}

} // namespace

EditOutcome Save_Edited_Transaction(const TransactionEdit &edit, Connection &conn)
{
    if (common::Refuse_Unless_Manager())
        return EditOutcome::NotManager;
    // What may be changed is decided again from the file, not from what a window showed.
    const EditCandidate now = Load_Edit_Transaction(edit.number, conn);
    // The first line and the type select the rows to rewrite, so an edit prepared against
    // different values is refused.
    if (!now.editable() || now.firstLine != edit.firstLine || now.type != edit.type)
        return EditOutcome::Refused;
    const bool restricted = now.restriction != EditRestriction::None;
    const QDate date = restricted ? now.date : edit.date;
    const QString reference = restricted ? now.reference : edit.reference;
    // Tested after the choice above, so a restricted transaction is judged by its stored date, not
    // the edit's.
    if (!date.isValid())
        return EditOutcome::Refused;
    const LineRule rule = ruleFor(edit.type);
    // Recognises the fallback rule by its exact text, which must stay the same as in ruleFor;
    // otherwise the extra parameter is not bound to its placeholder.
    const bool firstOnly = rule.detailsLines == QStringLiteral("SubNumber = ?");
    const bool bankPayment = edit.type == QStringLiteral("BP");

    const auto outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // Taken once, so all history rows of one save carry the same time.
        const QString stamp = platform::os::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString oldSupplier =
            bankPayment ? c.scalar(QStringLiteral("SELECT SuppCode FROM MatterTrans WHERE TransLink = ? AND "
                                                  "SubLink = ? LIMIT 1"),
                                   {edit.number, edit.firstLine})
                              .toString()
                        : QString();
        // One record a line rewritten, with what it held, before anything changes.
        const auto keep = [&](const QString &where, bool newDetails) {
            // The order follows the placeholders in the statement below. Null details make
            // COALESCE record the line's existing details as the new ones, and both supplier
            // columns stay null unless this is a bank payment.
            platform::db::Params params{stamp,
                                        common::CurrentUser,
                                        platform::os::computerName(),
                                        date,
                                        reference,
                                        newDetails ? QVariant(edit.details) : QVariant(),
                                        bankPayment ? QVariant(oldSupplier) : QVariant(),
                                        bankPayment ? QVariant(edit.supplier) : QVariant(),
                                        edit.number};
            if (firstOnly)
                params.append(edit.firstLine);
            c.execute(
                QStringLiteral("INSERT INTO TransactionEdits (EditedAt, UserName, ComputerName, Number, "
                               "SubNumber, OldDate, OldReference, OldDetails, NewDate, NewReference, "
                               "NewDetails, OldSuppCode, NewSuppCode) SELECT ?, ?, ?, Number, SubNumber, "
                               "Date, Reference, Details, ?, ?, COALESCE(?, Details), ?, ? FROM "
                               "Transactions WHERE Number = ? AND ") +
                    where,
                params);
        };
        // Details is left out of the statement for lines that take only the date and reference, so
        // their own text survives. The parameters are appended in the same order as the optional
        // pieces of SQL.
        const auto rewrite = [&](const QString &where, bool newDetails) {
            platform::db::Params params{date, reference};
            if (newDetails)
                params.append(edit.details);
            params.append(true);
            params.append(edit.number);
            if (firstOnly)
                params.append(edit.firstLine);
            c.execute(QStringLiteral("UPDATE Transactions SET Date = ?, Reference = ?, ") +
                          (newDetails ? QStringLiteral("Details = ?, ") : QString()) +
                          QStringLiteral("Edited = ? WHERE Number = ? AND ") + where,
                      params);
        };
        keep(rule.detailsLines, true);
        if (!rule.otherLines.isEmpty())
            keep(rule.otherLines, false);
        // Not subject to the restriction, so the supplier changes even when date and reference are
        // held. The old code was read above, before this overwrites it.
        if (bankPayment)
            c.execute(
                QStringLiteral("UPDATE MatterTrans SET SuppCode = ? WHERE TransLink = ? AND SubLink = ?"),
                {edit.supplier, edit.number, edit.firstLine});
        rewrite(rule.detailsLines, true);
        if (!rule.otherLines.isEmpty())
            rewrite(rule.otherLines, false);
        // The ledger lines carry their transaction line's date for the ledgers' reads.
        c.execute(
            QStringLiteral("UPDATE MatterTrans SET TransDate = ? WHERE TransLink = ? AND SubLink IN (SELECT "
                           "SubNumber FROM Transactions WHERE Number = ? AND Date = ?)"),
            {date, edit.number, edit.number, date});
        c.execute(QStringLiteral("UPDATE NominalTrans SET TransDate = ? WHERE TransLink = ? AND SubLink IN "
                                 "(SELECT SubNumber FROM Transactions WHERE Number = ? AND Date = ?)"),
                  {date, edit.number, edit.number, date});
    });
    return outcome == platform::db::UnitOutcome::Committed ? EditOutcome::Saved : EditOutcome::NotSaved;
}

} // namespace periodend
