// The interest earned on client money: one matter's spans line by line, and every matter of a range of
// clients with its interest over two dates. Bands and rates are read once a run and the lines of the
// range in one ordered join.
#pragma once

#include "periodend/Interest.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace reportout {
class RepPrint;
}

namespace clientreports {

// The matter's client lines as interest counts them, in ledger order: receipts up, payments down, by Net
// (the basis of the client balance itself); memo lines move nothing.
QVector<periodend::ClientMove> clientMovesOf(const QVector<MatterLine> &lines);

class frmCR_InterestAccount : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_InterestAccount();
    QLabel *Label1[3];
    QLineEdit *txtMatterRef;
    QAbstractButton *cmdMatterList;
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];

    void cmdOk_Click() override;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    static void Print_Interest_Periods(reportout::RepPrint &rep, const periodend::InterestTable &table,
                                       const periodend::InterestSpan &span, Currency &cumulative);
};

class frmCR_InterestClient : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_InterestClient();
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];

    void cmdOk_Click() override;

    // The interest the matter's client money earned from `from` (none: its first line) to `to`.
    static Currency Calc_Client_Interest_Span(const MatterRecord &m, const QDate &from, const QDate &to,
                                              const periodend::InterestTable &table);

protected:
    int Build_Report() override;
};

} // namespace clientreports
