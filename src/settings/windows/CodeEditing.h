// What the editors of coded records (the reference-code tables, the fee earners) do alike on the screen:
// the check of the code box, the check of the required description, what a save came to, and the question
// before a delete. The writes are in CodeRecords.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "settings/CodeRecords.h"

#include <QString>

#include <functional>

namespace settings {

// The code box's check. selectSql reads the record of one code (`?`). Adding, a code already in use is
// refused; changing, an unknown code is refused and clearDetails empties the fields. A changed code that
// exists loads its record through load. The reason shows in labInfo; an empty code fails without one.
bool codeRecordOkay(QLabel *labInfo, const QString &code, const QString &selectSql, bool adding,
                    bool &codeChanged, const std::function<void(const platform::db::Recordset &)> &load,
                    const std::function<void()> &clearDetails);

// Trims the box and writes it back; false, with message in labInfo, when it is empty.
bool requiredTextOkay(QLineEdit *box, QLabel *labInfo, const QString &message);

// False when nothing was saved; when the record was deleted by another user since it was shown, labInfo
// says so and what was typed stays.
bool codeSaveShown(QLabel *labInfo, const CodeSave &save);

// Asks question and, on Yes, deletes through erase. True once deleted.
bool confirmCodeDelete(const QString &question, const std::function<platform::db::UnitOutcome()> &erase);

} // namespace settings
