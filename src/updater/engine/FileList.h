// DFiles.txt, the list of program files in a download folder: lines separated by one LF or one CR each
// (so a CR LF pair starts the next line with its LF), taken exactly as they stand, in pairs of sub-folder
// and file name, ended by "*". At most 15 pairs.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace updater {

inline const QString kFileListName = QStringLiteral("DFiles.txt");

struct ListedFile
{
    QString subFolder; // "\" for the program folder itself, "\name\" for a sub-folder
    QString fileName;
};

struct FileList
{
    bool ok = false;   // false: no end marker within the 31 lines the list may have
    QStringList lines; // the lines read, the one holding the end marker last
    int lastLine = 0;  // index of the line holding the end marker
    QVector<ListedFile> files;
};

FileList readFileList(const QString &text);

} // namespace updater
