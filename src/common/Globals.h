// The program's shared state: every value that lives for the whole run, held in one object (`globals`) and
// put back to its start by one assignment in resetGlobals() (tests call it between tests). The names the
// rest of the program uses (DataPath, CurrentUser, ClientsPlace …) are references to its members, so a new
// global is one member and one reference here, and nothing more.
#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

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

    bool operator==(const Rights &) const = default;
};

// The rights in the order of the right columns of Users.
inline constexpr std::array<bool Rights::*, 25> RightColumns = {
    &Rights::ClientLedger,     &Rights::CliUpdateRec,  &Rights::CliViewRec,    &Rights::CliTrans,
    &Rights::CliAllReports,    &Rights::CliRecReports, &Rights::CliCharts,     &Rights::SupplierLedger,
    &Rights::SupUpdateRec,     &Rights::SupViewRec,    &Rights::SupTrans,      &Rights::SupAllReports,
    &Rights::SupRecReports,    &Rights::NominalLedger, &Rights::NomUpdateRec,  &Rights::NomViewRec,
    &Rights::NomTrans,         &Rights::NomAllReports, &Rights::NomRecReports, &Rights::TimeRec,
    &Rights::SettingsMenu,     &Rights::ToolsMenu,     &Rights::Archive,       &Rights::RequestCheque,
    &Rights::ProcessChequeReq,
};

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

    bool operator==(const WindowPlace &) const = default;
};

struct YearMenus; // DataConnection.h

struct Globals
{
    // The open data file: the main file, or an earlier year's while one is open.
    platform::db::Connection DataConnection;

    QString DataPath;           // the data folder, ending in "/"
    QString UserSettingsFolder; // the per-user folder
    QString VersionText;        // "v1.0.0"
    bool InCurrentYear = true;
    bool QuitRequested = false;

    QString CurrentUser;
    bool LoginOk = false;
    QDateTime LoginTimeStamp;
    Rights UserRights;

    // Practice settings, read at start-up and after every switch of financial year.
    float CurrencyRate = 0.0f;
    int BaseCurrency = 0;
    QString SystemVatType;
    bool ChequePrintingOn = false;
    int SystemMonth = 0;
    QDate OpeningBalanceDate; // a null date when none is set
    QString OBalDateText;
    bool CheckMonthFlag = false;
    QString PracticeName;

    // Window frame sizes in twips, for placing pop-ups.
    int MainBorderHeight = 0;
    int MainBorderWidth = 0;
    int DialogBorderHeight = 0;
    int DialogBorderWidth = 0;

    // Display settings of the settings file.
    QString FontName;
    int FontSize = 0;
    bool ToolbarShown = false;
    bool ToolbarLeft = false;
    bool UseDefaultPrinter = false;
    QString LastPrinterName;
    int PreviewZoom = 3;

    // The records the next record window opens.
    QString CurrentClientRef;
    QString CurrentNominalCode;
    QString CurrentSupplierRef;

    QString PickedMonthDate;

    // The user chosen in the users grid; 0 while a new user is being added.
    qint32 SelectedUserNumber = 0;

    // One record for each window whose placement is remembered, named after it.
    WindowPlace ClientsPlace;
    WindowPlace ClientDetailsPlace;
    WindowPlace ClientChartPlace;
    WindowPlace ClientPaymentsPlace;
    WindowPlace ClientReceiptsPlace;
    WindowPlace MisChargesPlace;
    WindowPlace ClientBatchTransferPlace;
    WindowPlace NominalPlace;
    WindowPlace NominalDetailsPlace;
    WindowPlace NominalTransPlace;
    WindowPlace NominalPaymentsPlace;
    WindowPlace NominalReceiptsPlace;
    WindowPlace BankRecPlace;
    WindowPlace JournalEntriesPlace;
    WindowPlace CreditorsPlace;
    WindowPlace CreditorDetailsPlace;
    WindowPlace CreditorTransPlace;
    WindowPlace CreditorInvoicePlace;
    WindowPlace CreditorPaymentsPlace;
    WindowPlace CreditorCreditPlace;
    WindowPlace CreditorAllocPaymentPlace;
    WindowPlace ArchivePlace;
    WindowPlace ArchiveDetailsPlace;
    WindowPlace TimeSheetsPlace;
    WindowPlace InvoicePrintingPlace;
    WindowPlace ChequePrintingPlace;
    WindowPlace MatterSearchPlace;
    WindowPlace ClientSearchPlace;

    // What Load_System_Settings hands the year menus; the main window installs it while it is loaded.
    std::function<void(const YearMenus &)> YearMenusHook;
};

extern Globals globals;

// Closes the data file, then every member back to its start value.
void resetGlobals();

inline platform::db::Connection &DataConnection = globals.DataConnection;

inline QString &DataPath = globals.DataPath;
inline QString &UserSettingsFolder = globals.UserSettingsFolder;
inline QString &VersionText = globals.VersionText;
inline bool &InCurrentYear = globals.InCurrentYear;
inline bool &QuitRequested = globals.QuitRequested;

inline QString &CurrentUser = globals.CurrentUser;
inline bool &LoginOk = globals.LoginOk;
inline QDateTime &LoginTimeStamp = globals.LoginTimeStamp;
inline Rights &UserRights = globals.UserRights;

inline float &CurrencyRate = globals.CurrencyRate;
inline int &BaseCurrency = globals.BaseCurrency;
inline QString &SystemVatType = globals.SystemVatType;
inline bool &ChequePrintingOn = globals.ChequePrintingOn;
inline int &SystemMonth = globals.SystemMonth;
inline QDate &OpeningBalanceDate = globals.OpeningBalanceDate;
inline QString &OBalDateText = globals.OBalDateText;
inline bool &CheckMonthFlag = globals.CheckMonthFlag;
inline QString &PracticeName = globals.PracticeName;

inline int &MainBorderHeight = globals.MainBorderHeight;
inline int &MainBorderWidth = globals.MainBorderWidth;
inline int &DialogBorderHeight = globals.DialogBorderHeight;
inline int &DialogBorderWidth = globals.DialogBorderWidth;

inline QString &FontName = globals.FontName;
inline int &FontSize = globals.FontSize;
inline bool &ToolbarShown = globals.ToolbarShown;
inline bool &ToolbarLeft = globals.ToolbarLeft;
inline bool &UseDefaultPrinter = globals.UseDefaultPrinter;
inline QString &LastPrinterName = globals.LastPrinterName;
inline int &PreviewZoom = globals.PreviewZoom;

inline QString &CurrentClientRef = globals.CurrentClientRef;
inline QString &CurrentNominalCode = globals.CurrentNominalCode;
inline QString &CurrentSupplierRef = globals.CurrentSupplierRef;

inline QString &PickedMonthDate = globals.PickedMonthDate;
inline qint32 &SelectedUserNumber = globals.SelectedUserNumber;

inline WindowPlace &ClientsPlace = globals.ClientsPlace;
inline WindowPlace &ClientDetailsPlace = globals.ClientDetailsPlace;
inline WindowPlace &ClientChartPlace = globals.ClientChartPlace;
inline WindowPlace &ClientPaymentsPlace = globals.ClientPaymentsPlace;
inline WindowPlace &ClientReceiptsPlace = globals.ClientReceiptsPlace;
inline WindowPlace &MisChargesPlace = globals.MisChargesPlace;
inline WindowPlace &ClientBatchTransferPlace = globals.ClientBatchTransferPlace;
inline WindowPlace &NominalPlace = globals.NominalPlace;
inline WindowPlace &NominalDetailsPlace = globals.NominalDetailsPlace;
inline WindowPlace &NominalTransPlace = globals.NominalTransPlace;
inline WindowPlace &NominalPaymentsPlace = globals.NominalPaymentsPlace;
inline WindowPlace &NominalReceiptsPlace = globals.NominalReceiptsPlace;
inline WindowPlace &BankRecPlace = globals.BankRecPlace;
inline WindowPlace &JournalEntriesPlace = globals.JournalEntriesPlace;
inline WindowPlace &CreditorsPlace = globals.CreditorsPlace;
inline WindowPlace &CreditorDetailsPlace = globals.CreditorDetailsPlace;
inline WindowPlace &CreditorTransPlace = globals.CreditorTransPlace;
inline WindowPlace &CreditorInvoicePlace = globals.CreditorInvoicePlace;
inline WindowPlace &CreditorPaymentsPlace = globals.CreditorPaymentsPlace;
inline WindowPlace &CreditorCreditPlace = globals.CreditorCreditPlace;
inline WindowPlace &CreditorAllocPaymentPlace = globals.CreditorAllocPaymentPlace;
inline WindowPlace &ArchivePlace = globals.ArchivePlace;
inline WindowPlace &ArchiveDetailsPlace = globals.ArchiveDetailsPlace;
inline WindowPlace &TimeSheetsPlace = globals.TimeSheetsPlace;
inline WindowPlace &InvoicePrintingPlace = globals.InvoicePrintingPlace;
inline WindowPlace &ChequePrintingPlace = globals.ChequePrintingPlace;
inline WindowPlace &MatterSearchPlace = globals.MatterSearchPlace;
inline WindowPlace &ClientSearchPlace = globals.ClientSearchPlace;

// The terms for a matter, a fee earner, a matter type and a cost, put into captions and messages.
inline const QString MatterTerm = QStringLiteral("Matter");
inline const QString FeeEarnerTerm = QStringLiteral("Fee Earner");
inline const QString MatterTypeTerm = QStringLiteral("Matter Type");
inline const QString CostTerm = QStringLiteral("Cost");
inline const QString PartnerTerm = QStringLiteral("Partner");
inline const QString LimitationTerm = QStringLiteral("Limitation Date");
inline const QString DisbursementsTerm = QStringLiteral("Disbursements");

} // namespace common
