// The time sheet: up to 30 time entries for one fee earner, kept in the batch until Update Ledgers posts
// them as time charged. The batch window's grid, row operations, total check and posting report, with the
// time-entry fields in place of the money boxes. The fee earner is fixed once a row stands in the batch, so
// every row is posted under the rates it was valued at.
#pragma once

#include "posting/windows/BatchWindow.h"
#include "time/windows/TimeEntryFields.h"

#include <memory>

namespace timerec {

class frmTimeSheets : public posting::BatchWindow
{
    Q_OBJECT
public:
    frmTimeSheets();
    ~frmTimeSheets() override;

    std::unique_ptr<TimeEntryFields> fields;
    QLabel *labTotUnits;

protected:
    bool Form_Load() override;
    bool mayPost() const override;
    posting::BatchResult postBatch() override;

    QLineEdit *entryAccountBox() const override;
    void clearEntry() override;
    bool checkEntry() override;
    void saveEntry() override;
    void showEntry(const posting::BatchRow &row) override;
    void startNextEntry(const posting::BatchRow &stored) override;
    QString pendingAmount() const override;
    bool totalCheck() override;
    Currency batchTotal() override;
    void batchChanged() override;
    void totalOfRowsLeft() override;

private:
    void layOut();
};

} // namespace timerec
