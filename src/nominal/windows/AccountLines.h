// The list of an account's postings that the record and transactions windows share: date, number,
// reference, details, type and the account's amount in the Debit or Credit column, with the totals.
#pragma once

#include "common/Progress.h"
#include "platform/runtime/Currency.h"

#include <QString>

class QTreeWidget;

namespace nominal {

struct LineTotals
{
    platform::runtime::Currency debit;
    platform::runtime::Currency credit;
};

// The seven columns of such a list.
void setUpAccountLines(QTreeWidget *list);
// Fills the list with the account's lines in date, number and line order, the amount by its TransType;
// one "No Transactions" row when it has none. Rows alternate blue and the text colour, blue first. The
// progress, when given, moves a step a line.
LineTotals Load_Account_Lines(QTreeWidget *list, const QString &code, const QString &transType,
                              const common::ProgressSink &progress = {});
// The drill-down of the clicked row, at the pointer; nothing for the "No Transactions" row.
void drillDownAccountLine(QTreeWidget *list, int row, const QPoint &globalPos);

} // namespace nominal
