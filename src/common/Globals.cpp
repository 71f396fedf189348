#include "common/Globals.h"

namespace common {

platform::db::Connection DataConnection;

QString DataPath;
QString UserSettingsFolder;
QString VersionText;
bool InCurrentYear = true;
bool QuitRequested = false;

QString CurrentUser;
bool LoginOk = false;
QDateTime LoginTimeStamp;
Rights UserRights;

float CurrencyRate = 0.0f;
int BaseCurrency = 0;
QString SystemVatType;
bool ChequePrintingOn = false;
int SystemMonth = 0;
QDate OpeningBalanceDate;
QString OBalDateText;
bool CheckMonthFlag = false;
QString PracticeName;

int ErrorChoice = 0;
qint32 SavedErrorNumber = 0;

int MainBorderHeight = 0;
int MainBorderWidth = 0;
int DialogBorderHeight = 0;
int DialogBorderWidth = 0;

QString FontName;
int FontSize = 0;
bool ToolbarShown = false;
bool ToolbarLeft = false;
bool UseDefaultPrinter = false;
QString LastPrinterName;
int PreviewZoom = 3;

QString CurrentClientRef;
QString CurrentNominalCode;
QString CurrentSupplierRef;

QString CodeListSQL;
QString NomListFrom;
QString NomListTo;
int ClientListOrder = 1;
QString PickedMonthDate;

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

void resetGlobals()
{
    DataConnection.close();
    DataPath.clear();
    UserSettingsFolder.clear();
    VersionText.clear();
    InCurrentYear = true;
    QuitRequested = false;
    CurrentUser.clear();
    LoginOk = false;
    LoginTimeStamp = QDateTime();
    UserRights = Rights();
    CurrencyRate = 0.0f;
    BaseCurrency = 0;
    SystemVatType.clear();
    ChequePrintingOn = false;
    SystemMonth = 0;
    OpeningBalanceDate = QDate();
    OBalDateText.clear();
    CheckMonthFlag = false;
    PracticeName.clear();
    ErrorChoice = 0;
    SavedErrorNumber = 0;
    MainBorderHeight = 0;
    MainBorderWidth = 0;
    DialogBorderHeight = 0;
    DialogBorderWidth = 0;
    FontName.clear();
    FontSize = 0;
    ToolbarShown = false;
    ToolbarLeft = false;
    UseDefaultPrinter = false;
    LastPrinterName.clear();
    PreviewZoom = 3;
    CurrentClientRef.clear();
    CurrentNominalCode.clear();
    CurrentSupplierRef.clear();
    CodeListSQL.clear();
    NomListFrom.clear();
    NomListTo.clear();
    ClientListOrder = 1;
    PickedMonthDate.clear();
    ClientsPlace = WindowPlace();
    ClientDetailsPlace = WindowPlace();
    ClientChartPlace = WindowPlace();
    ClientPaymentsPlace = WindowPlace();
    ClientReceiptsPlace = WindowPlace();
    MisChargesPlace = WindowPlace();
    ClientBatchTransferPlace = WindowPlace();
    NominalPlace = WindowPlace();
    NominalDetailsPlace = WindowPlace();
    NominalTransPlace = WindowPlace();
    NominalPaymentsPlace = WindowPlace();
    NominalReceiptsPlace = WindowPlace();
    BankRecPlace = WindowPlace();
    JournalEntriesPlace = WindowPlace();
    CreditorsPlace = WindowPlace();
    CreditorDetailsPlace = WindowPlace();
    CreditorTransPlace = WindowPlace();
    CreditorInvoicePlace = WindowPlace();
    CreditorPaymentsPlace = WindowPlace();
    CreditorCreditPlace = WindowPlace();
    CreditorAllocPaymentPlace = WindowPlace();
    ArchivePlace = WindowPlace();
    ArchiveDetailsPlace = WindowPlace();
    TimeSheetsPlace = WindowPlace();
    InvoicePrintingPlace = WindowPlace();
    ChequePrintingPlace = WindowPlace();
    MatterSearchPlace = WindowPlace();
    ClientSearchPlace = WindowPlace();
    SelectedUserNumber = 0;
}

qint32 SelectedUserNumber = 0;

} // namespace common
