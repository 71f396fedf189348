// A practice for the benchmarks: clients, matters, the default chart, suppliers and fee earners, and
// postings in the proportions of a small firm (client receipts and payments, office payments, bills and
// the payments of them, time, supplier invoices), written through the posting writers and the engine's
// bill and payment writers with real transaction numbers, on the practice's own settings. The same seed
// gives the same practice. Many postings share one database transaction, so a large practice builds in
// minutes; the benchmarks themselves use the program's own commit pattern.
#pragma once

#include "GeneratorTime.h"

#include <QString>

namespace bench {

struct GenerateOptions
{
    // A folder, made when missing, or a server's address (`postgresql://…`, the files as schemas); must
    // not hold a main data file yet.
    QString dataFolder;
    qint64 transactions = 1000;
    quint64 seed = 1;
    int group = 5000;    // postings per database transaction
    QString journalPath; // when set, the same postings as a journal for `ledger`
};

struct PracticeFacts
{
    int clients = 0;
    int matters = 0;
    int suppliers = 0;
    int feeEarners = 0;
    int archivable = 0;    // matters marked "A" and at nothing, for the year end to archive
    int bills = 0;         // every bill, each with its Bills row
    int overdrawn = 0;     // matters whose client account a payment in error took into debit
    QString busiestMatter; // the matter that takes one posting in a hundred
    QString clientBank;    // the client bank account: the nominal account with the most lines
    QString officeBank;
    TimeFacts time;
};

// The shape of a practice of that many postings, without writing anything.
PracticeFacts practiceShape(qint64 transactions);

// Writes the practice; prints its progress. Throws on any error.
PracticeFacts generatePractice(const GenerateOptions &options);

} // namespace bench
