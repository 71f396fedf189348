// Every window and routine the main window can ask for by name, written out by hand so that tests of the
// catalogue and of the rights do not take the program's own tables as their answer.
#pragma once

#include <QStringList>

namespace shell_test {

// Supplies forty window names as one fixed list, each spelled as the string by which a window is
// registered or looked up. Tests walk the list and compare what the program does for each name
// with what they expect, so a name missing here goes unchecked, and a misspelled one stands for a
// different window. No name occurs twice. As an inline variable it is one object shared by the
// test sources that include it, and it is built at start-up, so initialisers of other globals
// should not read it. Its namespace is shell_test, with an underscore, which MenuTest.cpp's using
// of shelltest does not open.
inline const QStringList kMainWindowWindows = {"frmCompanyPrefs",
                                               "frmVatRates",
                                               "frmIntBands",
                                               "frmFeeEarner",
                                               "frmCodes",
                                               "frmPayeeNames",
                                               "frmTimeSettings",
                                               "frmUsers",
                                               "frmPassword",
                                               "frmClientSearch",
                                               "frmMatterSearch",
                                               "frmTransNums",
                                               "frmEditTransaction",
                                               "frmCancelCreditorPayment",
                                               "frmCancelPaidBill",
                                               "frmCancelPettyCash",
                                               "frmInvoiceSetup",
                                               "frmCreditNoteSetup",
                                               "frmInvoicePrinting",
                                               "frmInvoiceDefaults",
                                               "frmRequestProcess",
                                               "frmRequestReports",
                                               "frmRequestDelete",
                                               "frmChequePrinting",
                                               "frmExportMatterTrans",
                                               "frmCheckFields",
                                               "frmBalanceVer",
                                               "frmStats",
                                               "frmUpdater",
                                               "frmAbout",
                                               "frmBackupData",
                                               "frmRestoreData",
                                               "frmClients",
                                               "frmCreditors",
                                               "frmNominal",
                                               "frmTime",
                                               "frmArchive",
                                               "frmMessages",
                                               "frmRequestCheque",
                                               "frmUserDetails"};

} // namespace shell_test
