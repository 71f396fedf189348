/*
 * Keeps the in-memory batch of the entry windows and asks the user about anything doubtful before
 * it is posted. A typed entry is checked as text, stored in the row under the batch's cursor, and
 * later added up against the total the user typed. The cursor is shared state: saving writes
 * wherever it stands, while copying the header, removing VAT rows and checking the total put it
 * back on the first row. The questions are message boxes, and their answers come back as a bool or
 * a BatchCheck for the caller to act on.
 */
#include "posting/EntryBatch.h"

#include "common/DateChecks.h"
#include "platform/ask/Ask.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "posting/Terms.h"
#include "posting/Writers.h"

using namespace platform::ask::boxes;
using platform::runtime::vbCrLf;

namespace posting {

namespace {

// Only informs: the row has already been stored when this runs, and saving the last row again
// repeats the message.
void tellWhenFull(int entryNumber, int lastRowNumber)
{
    if (entryNumber == lastRowNumber)
        MsgBox(QStringLiteral("You have reached the maximum number of entries in a batch.") + vbCrLf +
                   QStringLiteral("No more can be added until you update the ledgers"),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, platform::ask::productName());
}

// Stop at once on a batch of 0, GoOn on no typed total or an equal one, otherwise the user's answer.
BatchCheck compareTotal(Currency total, Currency typed)
{
    if (total.isZero())
        return BatchCheck::Stop;
    // A typed total of zero counts as none typed, so it raises no question.
    if (typed.isZero() || total == typed)
        return BatchCheck::GoOn;
    // With rows of 120.00 and a typed total of 100.00 the user is asked; only Yes goes on, any
    // other answer stops.
    return MsgBox(QStringLiteral(
                      "Batch total does not equal transactions entered. Do you want to update anyway?"),
                  MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) == MsgResult::vbYes
               ? BatchCheck::GoOn
               : BatchCheck::Stop;
}

// The entry into the current row, which keeps its place and, in doubt, its question to the server.
template <class Row> void saveRow(RowBatch<Row> &batch, const Row &entry, int lastRowNumber)
{
    // The cursor must stand on a row of the batch; this is not tested here.
    Row &row = batch.current();
    // The place and the doubt are set aside first because the assignment below overwrites the
    // whole row with the entry's own values.
    const qint16 number = row.EntryNumber;
    const std::optional<RowInDoubt> inDoubt = row.inDoubt;
    row = entry;
    row.EntryNumber = number;
    // Losing this would let a row whose commit is in doubt be posted a second time without the
    // server being asked.
    row.inDoubt = inDoubt;
    row.UserName = common::CurrentUser;
    tellWhenFull(row.EntryNumber, lastRowNumber);
}

} // namespace

void Save_Batch_Row(EntryBatch &batch, const BatchRow &entry, int lastRowNumber)
{
    saveRow(batch, entry, lastRowNumber);
}

void Save_Batch_Row(TimeSheet &sheet, const TimeRow &entry, int lastRowNumber)
{
    saveRow(sheet, entry, lastRowNumber);
}

void Copy_Batch_Header(EntryBatch &batch, const QString &reference, const QString &payee, const QDate &date)
{
    // Starts at the second row, leaving the first as it is. Free rows are skipped so that they
    // stay blank.
    for (int i = 1; i < batch.size(); ++i) {
        BatchRow &row = batch.row(i);
        if (!row.used())
            continue;
        row.Reference = reference;
        row.Payee = payee;
        row.Date = date;
    }
    batch.moveFirst();
}

// Tests only for VAT above zero, so rows with no VAT or a negative one stay.
void Remove_Vat_Rows(EntryBatch &batch)
{
    const int size = batch.size();
    int i = 0;
    // The walk ends although the size never shrinks: each deletion moves the rest up and adds a
    // free row without VAT at the end.
    while (i < batch.size()) {
        const BatchRow &row = batch.row(i);
        if (row.Vat > Currency()) {
            // The number shown is the row's number at that moment. If entries 2 and 3 both have
            // VAT, the second is reported as entry 2 as well, because the first deletion has
            // renumbered it.
            MsgBox(QStringLiteral("You have selected a Client Bank Account.") + vbCrLf + vbCrLf +
                       QStringLiteral("Entry number ") + QString::number(row.EntryNumber) +
                       QStringLiteral(" has a VAT element.  It will be removed from the batch."),
                   MsgButtons::vbOKOnly, MsgIcon::None, QStringLiteral("Warning!"));
            // Delete_Batch_Row works on the cursor's row, so the cursor has to follow the walk.
            // `row` must not be used after the deletion, which changes the rows it refers to.
            batch.moveTo(i);
            Delete_Batch_Row(batch, size);
            continue; // the next row now stands here
        }
        ++i;
    }
    batch.moveFirst();
}

namespace {

// Shows a number with two decimals, "1234.5" as "1234.50"; text that is no number is returned as
// it was typed.
QString shownAmount(const QString &text)
{
    if (!platform::runtime::IsNumeric(text))
        return text;
    return platform::runtime::Format(platform::runtime::CCur(text), QStringLiteral("0.00"));
}

} // namespace

// Swaps only when the box and the flag disagree, so calling it again with the same setting does
// not swap the amounts back. With the flag off, "100" typed and "120" computed, ticking the box
// gives "120.00" under Gross and "100.00" under Net. Captions are set only on such a change, so
// the window needs its first ones from elsewhere.
void Toggle_Gross_Net(bool calculateGrossToNet, GrossNetEntry &entry)
{
    // A copy, because the swap overwrites typedText before this value is put into computedText.
    const QString typed = entry.typedText;
    const auto swapAmounts = [&] {
        entry.typedText = entry.computedText;
        entry.computedText = typed;
    };
    if (calculateGrossToNet && !entry.grossEntry) {
        entry.typedCaption = QStringLiteral("Gross");
        entry.computedCaption = QStringLiteral("Net");
        entry.grossEntry = true;
        swapAmounts();
    } else if (!calculateGrossToNet && entry.grossEntry) {
        entry.typedCaption = QStringLiteral("Net");
        entry.computedCaption = QStringLiteral("Gross");
        entry.grossEntry = false;
        swapAmounts();
    }
    entry.typedText = shownAmount(entry.typedText);
    entry.computedText = shownAmount(entry.computedText);
}

bool No_Entry_Warnings(const QString &warnings)
{
    if (warnings.isEmpty())
        return true;
    MsgBox(QStringLiteral("The following warnings occured :-") + vbCrLf + vbCrLf + warnings,
           MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

// The warnings are gathered, not shown one by one, and any one of them, the date warning included,
// makes the entry fail. The two amount texts are changed in place, even when the entry is refused.
bool Check_Batch_Entry(int accountMaxLength, const QString &account, const QString &dateText,
                       QString &grossText, QString &netText, bool dateChecked)
{
    const QString indent = QStringLiteral("     ");
    QString warnings;
    const auto warn = [&](const QString &line) { warnings += indent + line + vbCrLf; };

    if (accountMaxLength == 9) {
        if (!MatterT().MatterExist(account))
            warn(QStringLiteral("You have not entered a valid ") + MatterTerm +
                 QStringLiteral(" Reference."));
    } else if (accountMaxLength == 6) {
        if (!CreditorT().CreditorExist(account))
            warn(QStringLiteral("You have not entered a valid Supplier Reference."));
    } else if (accountMaxLength == 4) {
        if (!NominalT().NominalExist(account))
            warn(QStringLiteral("You have not entered a valid Nominal Code."));
    }

    // The second test runs only on text that is a date, so CDate is not given anything else.
    if (!platform::runtime::IsDate(dateText))
        warn(QStringLiteral("You have not entered a transaction date."));
    else if (!dateChecked && !common::Check_Trans_Date(platform::runtime::CDate(dateText)))
        warn(QStringLiteral("Transaction date warning."));

    // Gives CCur below a number to convert. Typing "abc" thus becomes "0.00" and is then refused
    // by the test for an amount above zero.
    if (!platform::runtime::IsNumeric(grossText))
        grossText = QStringLiteral("0.00");
    if (!platform::runtime::IsNumeric(netText))
        netText = QStringLiteral("0.00");
    if (!(platform::runtime::CCur(grossText) > Currency()))
        warn(QStringLiteral("Invalid gross amount, must be greater then zero."));
    if (!(platform::runtime::CCur(netText) > Currency()))
        warn(QStringLiteral("Invalid net amount, must be greater then zero."));

    return No_Entry_Warnings(warnings);
}

Currency Batch_Rows_Total(const EntryBatch &batch)
{
    Currency total;
    for (const BatchRow &row : batch.rows()) {
        if (!row.used())
            continue;
        // A time row's Vat holds its cost value, not money of the entry.
        total += row.WeekNumber != 0 ? row.Net : row.Net + row.Vat;
    }
    return total;
}

BatchCheck Check_Batch_Total(EntryBatch &batch, Currency batchTotal)
{
    const Currency total = Batch_Rows_Total(batch);
    // Done before the question, so the cursor is on the first row whatever the user answers.
    batch.moveFirst();
    return compareTotal(total, batchTotal);
}

// Both sides are units held as Currency, so fractions count: rows of 6 and 4.5 agree with a typed
// 10.5.
BatchCheck Check_Batch_Total(TimeSheet &sheet, Currency unitsTotal)
{
    Currency total;
    for (const TimeRow &row : sheet.rows())
        if (row.used())
            total += row.Units;
    sheet.moveFirst();
    return compareTotal(total, unitsTotal);
}

bool Check_Pending_Entry(const QString &amountText)
{
    // Empty text, text that is no number and a zero such as "0.00" all mean that nothing is
    // pending, so no question is asked.
    if (!platform::runtime::IsNumeric(amountText) || platform::runtime::CCur(amountText).isZero())
        return true;
    return MsgBox(QStringLiteral(
                      "There appears to be details in the transaction area that have not been included "
                      "in the batch.") +
                      vbCrLf + QStringLiteral("Do you want to update the ledgers anyway?"),
                  MsgButtons::vbYesNo, MsgIcon::vbExclamation,
                  QStringLiteral("Warning !!!")) != MsgResult::vbNo;
}

} // namespace posting
