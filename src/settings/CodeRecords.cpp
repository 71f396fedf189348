#include "settings/CodeRecords.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

namespace settings {

namespace ui = platform::ui;
using common::DataConnection;

bool codeRecordOkay(QLabel *labInfo, const QString &code, const QString &selectSql, bool adding,
                    bool &codeChanged, const std::function<void(const platform::db::Recordset &)> &load,
                    const std::function<void()> &clearDetails)
{
    labInfo->clear();
    if (code.isEmpty())
        return false;
    const platform::db::Recordset rs = DataConnection.query(selectSql, {code});
    if (!rs.eof()) {
        if (adding) {
            ui::Beep();
            labInfo->setText(QStringLiteral("Code Already In Use"));
            return false;
        }
        if (codeChanged)
            load(rs);
        codeChanged = false;
        return true;
    }
    if (adding)
        return true;
    ui::Beep();
    labInfo->setText(QStringLiteral("Invalid Code"));
    clearDetails();
    return false;
}

bool requiredTextOkay(QLineEdit *box, QLabel *labInfo, const QString &message)
{
    labInfo->clear();
    box->setText(box->text().trimmed());
    if (!box->text().isEmpty())
        return true;
    labInfo->setText(message);
    return false;
}

bool saveCodeRecord(QLabel *labInfo, bool adding, const QString &insertSql, const QString &updateSql,
                    const platform::db::Params &values, const QString &duplicateMessage)
{
    bool vanished = false;
    const auto outcome = common::DataUpdate(DataConnection, common::recordLockedQuestion(), duplicateMessage)
                             .run([&](platform::db::TransactionGuard &unit) {
                                 platform::db::Connection &conn = unit.connection();
                                 vanished = false;
                                 if (adding)
                                     conn.execute(insertSql, values);
                                 else
                                     vanished = conn.execute(updateSql, values) == 0;
                             });
    if (outcome != platform::db::UnitOutcome::Committed)
        return false;
    if (vanished) {
        // Another user deleted the record since it was shown: say so, and keep what was typed.
        ui::Beep();
        labInfo->setText(QStringLiteral("Invalid Code"));
        return false;
    }
    return true;
}

bool deleteCodeRecord(const QString &question, const QString &table, const QString &code)
{
    if (ui::MsgBox(question, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                   QStringLiteral("Warning!")) != ui::MsgResult::vbYes)
        return false;
    const auto outcome =
        common::DataUpdate(DataConnection, common::recordLockedQuestion())
            .run([&](platform::db::TransactionGuard &unit) {
                unit.connection().execute(QStringLiteral("DELETE FROM %1 WHERE Code = ?").arg(table), {code});
            });
    return outcome == platform::db::UnitOutcome::Committed;
}

} // namespace settings
