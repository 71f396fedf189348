/*
 * Holds the checks and lookups that archive windows share. A window asks archiveAllowed for the
 * right, then openArchive for its connection; both show their own message on refusal, so the
 * caller only has to stop. The lookups and pickers then work through that open connection, and
 * errors from their queries pass on to the caller.
 */
#include "archive/windows/ArchiveWindows.h"

#include "archive/ArchiveReads.h"
#include "archive/windows/frmArchClientList.h"
#include "archive/windows/frmArchMatterList1.h"
#include "common/Globals.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

namespace archive {

namespace ui = platform::ui;

bool archiveAllowed()
{
    if (common::UserRights.Archive)
        return true;
    ui::MsgBox(QStringLiteral("You do not have the rights to run this task."), ui::MsgButtons::vbOKOnly,
               ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return false;
}

// Only a database error becomes a message and false; any other exception goes through to the
// caller.
bool openArchive(platform::db::Connection &archive)
{
    try {
        Open_Archive_Connection(archive);
        return true;
    } catch (const platform::db::DbError &e) {
        ui::MsgBox(QStringLiteral("The archive file cannot be opened.\n\n") + e.description(),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical, QStringLiteral("Archive"));
        return false;
    }
}

// The comparison ignores case, so "abc001" finds "ABC001". An unknown reference is a plain false,
// not an error.
bool isArchivedClient(platform::db::Connection &archive, const QString &reference)
{
    return !archive
                .query(
                    QStringLiteral("SELECT Reference FROM ArchiveClients WHERE Reference COLLATE NOCASE = ? "
                                   "COLLATE NOCASE"),
                    {reference})
                .eof();
}

bool isArchivedMatter(platform::db::Connection &archive, const QString &number)
{
    return !archive
                .query(
                    QStringLiteral(
                        "SELECT Number FROM ArchiveMatters WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                    {number})
                .eof();
}

// Makes no query itself. The four functions keep the connection's address, so the connection must
// outlive them and be open by the time a box is used.
reportout::ReferencePickers archivePickers(platform::db::Connection &archive)
{
    platform::db::Connection *conn = &archive;
    return {[conn](QLineEdit *box) { frmArchClientList::open(box, *conn); },
            [conn](QLineEdit *box) { frmArchMatterList1::open(box, *conn); },
            [conn](const QString &reference) { return isArchivedClient(*conn, reference); },
            [conn](const QString &number) { return isArchivedMatter(*conn, number); }};
}

QString archivedClientLine(platform::db::Connection &archive, const QString &reference)
{
    const platform::db::Recordset rs = archive.query(
        QStringLiteral("SELECT First_Name,Last_Name,Address1 FROM ArchiveClients WHERE Reference COLLATE "
                       "NOCASE = ? COLLATE NOCASE"),
        {reference});
    // An unknown reference gives an empty text, with no stray comma.
    if (rs.eof())
        return {};
    // Trimming works on the ends only: with no first name, " Last, 1 High Street" loses its
    // leading space and becomes "Last, 1 High Street".
    return (rs.text(QStringLiteral("First_Name")) + QLatin1Char(' ') + rs.text(QStringLiteral("Last_Name")) +
            QStringLiteral(", ") + rs.text(QStringLiteral("Address1")))
        .trimmed();
}

} // namespace archive
