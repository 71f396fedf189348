/*
 * Posts a memo line to a supplier's account in one database unit and reports how it ended. The
 * work is a lambda run through common::DataUpdate, which may run it again after a write conflict.
 * It hands its findings out through supplierThere and number, and these are read together with the
 * unit's outcome to form the MemoResult.
 */
#include "suppliers/SupplierMemo.h"

#include "common/DataErrors.h"
#include "platform/db/TransactionGuard.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"
#include "suppliers/SupplierRecords.h"

namespace suppliers {

using platform::db::UnitOutcome;

MemoResult Post_Memo(const MemoEntry &entry, platform::db::Connection &conn)
{
    MemoResult result;
    bool supplierThere = true;
    qint32 number = 0;
    const UnitOutcome outcome =
        common::DataUpdate(conn, common::ledgerLockedQuestion(QStringLiteral("memo")))
            .run([&](platform::db::TransactionGuard &unit) {
                platform::db::Connection &c = unit.connection();
                // Checked again inside the unit: another workstation may have deleted the supplier.
                supplierThere = supplierExists(c, entry.supplier);
                // Leaving early writes nothing, yet the unit still ends as committed;
                // supplierThere is what tells the two cases apart afterwards.
                if (!supplierThere)
                    return;
                // Taken after the supplier check, so a missing supplier uses up no number.
                number = posting::Take_Trans_Number(unit);
                posting::LedgerLines lines(c, posting::TransLine{entry.date,
                                                                 entry.details,
                                                                 entry.reference,
                                                                 QStringLiteral("1"),
                                                                 {},
                                                                 {},
                                                                 number,
                                                                 1,
                                                                 posting::TransType::Memo});
                lines.creditor(entry.supplier, posting::Side::Debit);
            });
    if (outcome == UnitOutcome::Committed) {
        result.outcome = supplierThere ? MemoOutcome::Posted : MemoOutcome::NoSupplier;
        result.transNumber = supplierThere ? number : 0;
    } else {
        // transNumber keeps its 0 here, even if a number had been taken before the unit was rolled
        // back.
        result.outcome = outcome == UnitOutcome::Fatal ? MemoOutcome::Fatal : MemoOutcome::Stopped;
    }
    return result;
}

} // namespace suppliers
