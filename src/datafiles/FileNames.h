// The names of the files in the data folder and beside the program. Every path is the folder joined
// with one of these names.
#pragma once

#include <QString>
#include <array>

namespace datafiles {

// The SQLite data files.
inline const QString kMainFile = QStringLiteral("TolLaw.db");
inline const QString kArchiveFile = QStringLiteral("TArchive.db");
inline const QString kLastYearFile = QStringLiteral("LYData.db");
inline const QString kYearBeforeLastFile = QStringLiteral("LYDataP1.db");
inline const QString kTwoYearsBeforeLastFile = QStringLiteral("LYDataP2.db");
inline const QString kThreeYearsBeforeLastFile = QStringLiteral("LYDataP3.db");

// Earlier financial years, last year first. A missing one is stood in for by a placeholder (a copy
// of DataPath.Dat) under the same name.
inline const std::array<QString, 4> kEarlierYearFiles = {kLastYearFile, kYearBeforeLastFile,
                                                         kTwoYearsBeforeLastFile, kThreeYearsBeforeLastFile};

// The files a backup holds, in the order it writes them.
inline const std::array<QString, 6> kBackupFiles = {kMainFile,
                                                    kArchiveFile,
                                                    kLastYearFile,
                                                    kYearBeforeLastFile,
                                                    kTwoYearsBeforeLastFile,
                                                    kThreeYearsBeforeLastFile};

// Beside the program: the data folder on its first line.
inline const QString kDataPathFile = QStringLiteral("DataPath.Dat");
// The data source for outside tools, rewritten when the data folder changes (only when present).
inline const QString kLinkDataSourceFile = QStringLiteral("Tolvane Link.DSN");

// Transient copies in the data folder: compacting and the year-end snapshot; the month end's copy.
inline const QString kTempCopyFile = QStringLiteral("TempTL.bak");
inline const QString kMonthEndCopyFile = QStringLiteral("TempME.db");
// The year end's compacted new year before it takes the main file's place: never the closed year's copy, so
// that a next start that finds one knows which it is.
inline const QString kNewYearCopyFile = QStringLiteral("TempNY.db");
// While a restore puts files in place by renaming copies made beside them: committed in one unit with the
// databases it writes, so that the next start (or restore) finishes the renames or undoes the copies.
inline const QString kRestoreMarkerFile = QStringLiteral("TolRestore.db");

// The update file downloaded by the update check (a database in the data-file format).
inline const QString kUpdateFile = QStringLiteral("Version.dat");

// Default codes installed beside the program.
inline const QString kDefaultNominalFile = QStringLiteral("Nominal.Txt");
inline const QString kDefaultMatterTypesFile = QStringLiteral("MatType.Txt");

} // namespace datafiles
