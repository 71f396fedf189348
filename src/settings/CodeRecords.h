// What the editors of coded records (the reference-code tables, the fee earners) do alike: the check of
// the code box, the check of the required description, and the save and delete of one record.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;

namespace settings {

// The code box's check. selectSql reads the record of one code (`?`). Adding, a code already in use is
// refused; changing, an unknown code is refused and clearDetails empties the fields. A changed code that
// exists loads its record through load. The reason shows in labInfo; an empty code fails without one.
bool codeRecordOkay(QLabel *labInfo, const QString &code, const QString &selectSql, bool adding,
                    bool &codeChanged, const std::function<void(const platform::db::Recordset &)> &load,
                    const std::function<void()> &clearDetails);

// Trims the box and writes it back; false, with message in labInfo, when it is empty.
bool requiredTextOkay(QLineEdit *box, QLabel *labInfo, const QString &message);

// Adds the record (insertSql) or changes it (updateSql); both take the same values, the code last. A code
// another user has just added shows duplicateMessage. False when nothing was saved; when the record was
// deleted by another user since it was shown, labInfo says so and what was typed stays.
bool saveCodeRecord(QLabel *labInfo, bool adding, const QString &insertSql, const QString &updateSql,
                    const platform::db::Params &values, const QString &duplicateMessage);

// Asks question and, on Yes, deletes the record of the code from table (a name of the caller's, never
// typed text). True once deleted.
bool deleteCodeRecord(const QString &question, const QString &table, const QString &code);

} // namespace settings
