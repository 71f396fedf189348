// The program's shared state: one set of globals that live for the whole run. This is the one place they
// are declared; resetGlobals() puts every one back to its start value (tests call it between tests).
#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace common {

// The user's rights, one for each right column of Users, in the columns' order.
struct Rights
{
    bool ClientLedger = false;
    bool CliUpdateRec = false;
    bool CliViewRec = false;
    bool CliTrans = false;
    bool CliAllReports = false;
    bool CliRecReports = false;
    bool CliCharts = false;
    bool SupplierLedger = false;
    bool SupUpdateRec = false;
    bool SupViewRec = false;
    bool SupTrans = false;
    bool SupAllReports = false;
    bool SupRecReports = false;
    bool NominalLedger = false;
    bool NomUpdateRec = false;
    bool NomViewRec = false;
    bool NomTrans = false;
    bool NomAllReports = false;
    bool NomRecReports = false;
    bool TimeRec = false;
    bool SettingsMenu = false;
    bool ToolsMenu = false;
    bool Archive = false;
    bool RequestCheque = false;
    bool ProcessChequeReq = false;
};

// The rights in the order of the right columns of Users.
inline constexpr std::array<bool Rights::*, 25> RightColumns = {
    &Rights::ClientLedger,  &Rights::CliUpdateRec,  &Rights::CliViewRec,    &Rights::CliTrans,
    &Rights::CliAllReports, &Rights::CliRecReports, &Rights::CliCharts,     &Rights::SupplierLedger,
    &Rights::SupUpdateRec,  &Rights::SupViewRec,    &Rights::SupTrans,      &Rights::SupAllReports,
    &Rights::SupRecReports, &Rights::NominalLedger, &Rights::NomUpdateRec,  &Rights::NomViewRec,
    &Rights::NomTrans,      &Rights::NomAllReports, &Rights::NomRecReports, &Rights::TimeRec,
    &Rights::SettingsMenu,  &Rights::ToolsMenu,     &Rights::Archive,       &Rights::RequestCheque,
    &Rights::ProcessChequeReq,
};

// The open data file: the main file, or an earlier year's while one is open.
extern platform::db::Connection DataConnection;

extern QString DataPath;           // the data folder, ending in "/"
extern QString UserSettingsFolder; // the per-user folder
extern QString VersionText;        // "v1.0.0"
extern bool InCurrentYear;
extern bool QuitRequested;

extern QString CurrentUser;
extern bool LoginOk;
extern QDateTime LoginTimeStamp;
extern Rights UserRights;

// Practice settings, read at start-up and after every switch of financial year.
extern float CurrencyRate;
extern int BaseCurrency;
extern QString SystemVatType;
extern bool ChequePrintingOn;
extern int SystemMonth;
extern QDate OpeningBalanceDate; // a null date when none is set
extern QString OBalDateText;
extern bool CheckMonthFlag;
extern QString PracticeName;

extern int ErrorChoice;
extern qint32 SavedErrorNumber;

// Window frame sizes in twips, for placing pop-ups.
extern int MainBorderHeight;
extern int MainBorderWidth;
extern int DialogBorderHeight;
extern int DialogBorderWidth;

// Display settings of the settings file.
extern QString FontName;
extern int FontSize;
extern bool ToolbarShown;
extern bool ToolbarLeft;
extern bool UseDefaultPrinter;
extern QString LastPrinterName;
extern int PreviewZoom;

// The records the next record window opens.
extern QString CurrentClientRef;
extern QString CurrentNominalCode;
extern QString CurrentSupplierRef;

// What an open picker lists (the boxes it fills are the windows': widgets/WindowHandling.h).
extern QString CodeListSQL;
extern QString NomListFrom;
extern QString NomListTo;
extern int ClientListOrder; // 1 reference, 2 old reference, 3 name
extern QString PickedMonthDate;

// Where a window stood when it was last closed in this run (twips); memory only.
struct WindowPlace
{
    bool Saved = false;
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;
    bool Maximized = false;
    bool Minimized = false;
};

// One record for each window whose placement is remembered, named after it.
extern WindowPlace ClientsPlace;
extern WindowPlace ClientDetailsPlace;
extern WindowPlace ClientChartPlace;
extern WindowPlace ClientPaymentsPlace;
extern WindowPlace ClientReceiptsPlace;
extern WindowPlace MisChargesPlace;
extern WindowPlace ClientBatchTransferPlace;
extern WindowPlace NominalPlace;
extern WindowPlace NominalDetailsPlace;
extern WindowPlace NominalTransPlace;
extern WindowPlace NominalPaymentsPlace;
extern WindowPlace NominalReceiptsPlace;
extern WindowPlace BankRecPlace;
extern WindowPlace JournalEntriesPlace;
extern WindowPlace CreditorsPlace;
extern WindowPlace CreditorDetailsPlace;
extern WindowPlace CreditorTransPlace;
extern WindowPlace CreditorInvoicePlace;
extern WindowPlace CreditorPaymentsPlace;
extern WindowPlace CreditorCreditPlace;
extern WindowPlace CreditorAllocPaymentPlace;
extern WindowPlace ArchivePlace;
extern WindowPlace ArchiveDetailsPlace;
extern WindowPlace TimeSheetsPlace;
extern WindowPlace InvoicePrintingPlace;
extern WindowPlace ChequePrintingPlace;
extern WindowPlace MatterSearchPlace;
extern WindowPlace ClientSearchPlace;

void resetGlobals();

// The terms for a matter, a fee earner, a matter type and a cost, put into captions and messages.
inline const QString MatterTerm = QStringLiteral("Matter");
inline const QString FeeEarnerTerm = QStringLiteral("Fee Earner");
inline const QString MatterTypeTerm = QStringLiteral("Matter Type");
inline const QString CostTerm = QStringLiteral("Cost");

// The user chosen in the users grid; 0 while a new user is being added.
extern qint32 SelectedUserNumber;

} // namespace common
