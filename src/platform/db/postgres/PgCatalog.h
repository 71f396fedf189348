// What the server's catalogue said, kept while a CatalogAnswersKept lives (Catalog.h).
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <mutex>

namespace platform::db {

// What the server's catalog said of each database's schemas and each schema's tables, columns and
// indexes, every list read whole at its first question; forgotten at any change of a definition this
// process makes and at the end of any unit.
struct CatalogAnswers
{
    std::mutex lock;
    int kept = 0;
    QHash<QString, QSet<QString>> lists; // by kind and place: the names there, lower-cased

    void forget()
    {
        const std::lock_guard guard(lock);
        lists.clear();
    }
};

CatalogAnswers &catalogAnswers();

} // namespace platform::db
