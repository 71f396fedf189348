// The ready-made nominal chart and matter types shipped beside the program (Nominal.Txt, MatType.Txt):
// one record a line, the code in characters 1 to 4, the description in 5 to 44, taken as they stand.
// Both loads only add what is missing. Each row is written on its own; a database error reaches the
// caller as platform::db::DbError, a file that cannot be read as platform::files::FileError.
#pragma once

#include <QString>

namespace common {

struct DefaultCodeLine
{
    QString code;
    QString description;
};
DefaultCodeLine Split_Default_Code_Line(const QString &line);

// Adds each account of the file that Nominal lacks, but never a partner's account (5000 to 6999).
// Banks (7650 to 7999) are gross bank accounts, petty cash (7800 to 7810) gross but no bank, the rest
// net. A missing file adds nothing. Returns the number of accounts added. Works on DataConnection.
int Load_Default_Nominal_Codes(const QString &filePath);

// Adds each matter type of the file that MatterTypes lacks. A missing file adds nothing. Returns the
// number added. Works on DataConnection.
int Load_Default_Matter_Types(const QString &filePath);

} // namespace common
