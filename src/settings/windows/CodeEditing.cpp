/*
 * Gives the code editors their shared verdicts: each function returns whether the caller may go
 * on. The refusals of a code or a text show in the caller's label, while the reading, loading,
 * clearing and deleting come in as SQL or callbacks, so no table is named here.
 */
#include "settings/windows/CodeEditing.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>

namespace settings {

namespace ui = platform::ui;

bool codeRecordOkay(QLabel *labInfo, const QString &code, const QString &selectSql, bool adding,
                    bool &codeChanged, const std::function<void(const platform::db::Recordset &)> &load,
                    const std::function<void()> &clearDetails)
{
    labInfo->clear();
    if (code.isEmpty())
        return false;
    const platform::db::Recordset rs = common::DataConnection.query(selectSql, {code});
    if (!rs.eof()) {
        if (adding) {
            ui::Beep();
            labInfo->setText(QStringLiteral("Code Already In Use"));
            return false;
        }
        // Loading only after a change keeps edits: a second check of the same code, as on saving,
        // would otherwise put the stored values back over what was typed. The refusals leave the
        // flag as it was.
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

bool codeSaveShown(QLabel *labInfo, const CodeSave &save)
{
    // The outcome is judged first, since vanished counts only once the unit has committed. A unit
    // that did not commit gets no message here.
    if (save.outcome != platform::db::UnitOutcome::Committed)
        return false;
    if (save.vanished) {
        // Another user deleted the record since it was shown: say so, and keep what was typed.
        ui::Beep();
        labInfo->setText(QStringLiteral("Invalid Code"));
        return false;
    }
    return true;
}

bool confirmCodeDelete(const QString &question, const std::function<platform::db::UnitOutcome()> &erase)
{
    if (ui::MsgBox(question, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                   QStringLiteral("Warning!")) != ui::MsgResult::vbYes)
        return false;
    // Erase runs only after Yes, and a delete that did not commit returns false just as No does.
    return erase() == platform::db::UnitOutcome::Committed;
}

} // namespace settings
