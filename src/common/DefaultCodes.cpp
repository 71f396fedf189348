/*
 * Fills the Nominal and MatterTypes tables from text files of fixed-width lines. Each load cuts a
 * line into code and description, passes over blank codes and codes the table already holds, and
 * inserts the rest one by one. The table is asked afresh for each line, so a code repeated further
 * down the file is not added twice and a load can be run again.
 */
#include "common/DefaultCodes.h"

#include "common/Globals.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"

namespace common {

namespace {

// Compares as text with both ends included. For four-digit codes that is the numeric order, but
// 500 sorts before 5000 and so falls outside 5000 to 6999.
bool codeBetween(const QString &code, const char *low, const char *high)
{
    return code >= QLatin1String(low) && code <= QLatin1String(high);
}

// Case is ignored: ab01 in the file counts as present when the table holds AB01.
bool codeExists(const QString &table, const QString &code)
{
    // table comes from the two fixed names below.
    return DataConnection
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Code COLLATE NOCASE = ? COLLATE NOCASE").arg(table),
                {code})
        .isValid();
}

} // namespace

// A short line is no error: 4000 alone gives that code and an empty description.
DefaultCodeLine Split_Default_Code_Line(const QString &line)
{
    return {line.left(4), line.mid(4, 40)};
}

int Load_Default_Nominal_Codes(const QString &filePath)
{
    if (!platform::files::fileExists(filePath))
        return 0;
    int added = 0;
    for (const QString &line : platform::files::readLines(filePath)) {
        const DefaultCodeLine entry = Split_Default_Code_Line(line);
        // A blank line has no code to file.
        if (entry.code.isEmpty() || codeExists(QStringLiteral("Nominal"), entry.code))
            continue;
        if (codeBetween(entry.code, "5000", "6999"))
            continue;
        const bool pettyCash = codeBetween(entry.code, "7800", "7810");
        // Petty cash lies inside the bank range and has to be taken out of it: 7805 gets G without
        // the bank flag, 7811 gets G with it, 7100 gets N.
        const bool bank = codeBetween(entry.code, "7650", "7999") && !pettyCash;
        const QString transType = (bank || pettyCash) ? QStringLiteral("G") : QStringLiteral("N");
        DataConnection.execute(
            QStringLiteral(
                "INSERT INTO Nominal (Code, Description, TransType, BankAccount) VALUES (?, ?, ?, ?)"),
            {entry.code, entry.description, transType, bank});
        ++added;
    }
    return added;
}

int Load_Default_Matter_Types(const QString &filePath)
{
    if (!platform::files::fileExists(filePath))
        return 0;
    int added = 0;
    for (const QString &line : platform::files::readLines(filePath)) {
        const DefaultCodeLine entry = Split_Default_Code_Line(line);
        if (entry.code.isEmpty() || codeExists(QStringLiteral("MatterTypes"), entry.code))
            continue;
        DataConnection.execute(QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES (?, ?)"),
                               {entry.code, entry.description});
        ++added;
    }
    return added;
}

} // namespace common
