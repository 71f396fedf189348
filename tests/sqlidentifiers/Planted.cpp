// Quoted identifiers planted for the check of quoted identifiers in SQL to find; never compiled.
#include <QString>

void planted()
{
    QStringLiteral("SELECT \"Number\" FROM Transactions");
    QStringLiteral(R"(SELECT t."Date" FROM Transactions t)");
    QStringLiteral(R"(
        CREATE TABLE Rates (
            "Band" TEXT))");
    QStringLiteral("m.\"Matter\"");
    QStringLiteral(", Reference, \"Local\", GenRef) ");
    QStringLiteral("DROP INDEX \"%1\"");
    // Not SQL: a message quoting what it names, a comment quoting "Number".
    QStringLiteral("The backup file \"%1\" is missing.");
    QStringLiteral("Click \"Post\" to post.");
}
