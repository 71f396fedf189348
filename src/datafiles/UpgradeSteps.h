// The upgrade steps that bring data files of older generations up to date. The start-up's probe
// routine calls each step when the column its generation brought in is missing from the main file,
// and Add_Missing_Vat_Rates and Hash_Clear_Passwords at every start. Every step takes the open main
// connection and the data folder, opens the archive and earlier-year files it changes on connections
// of its own (an earlier-year file only when it exists and is not marked up to date), and closes them
// again. Steps 1 to 15 report
// nothing and throw nothing for a database failure: a file whose changes fail is left as it was and
// the step goes on with the next file; run again, a step completes what is missing and changes
// nothing that is there.
#pragma once

#include <QString>
#include <functional>

namespace platform::db {
class Connection;
class TransactionGuard;
} // namespace platform::db

namespace datafiles {

// 1: cheque requests, bank-reconciliation periods, cheque-request rights, quick descriptions.
void Upgrade_Cheque_Requests(platform::db::Connection &main, const QString &dataFolder);
// 2: cheque printing offsets.
void Upgrade_Cheque_Position(platform::db::Connection &main, const QString &dataFolder);
// 3: invoice numbers, default supplier account, earlier-year flag, fee-earner code of users.
void Upgrade_Invoice_Numbers(platform::db::Connection &main, const QString &dataFolder);
// 4: time-entry options.
void Upgrade_Time_Options(platform::db::Connection &main, const QString &dataFolder);
// 5: cheque ledger reference, cancelled bills, the second settings table.
void Upgrade_Settings1(platform::db::Connection &main, const QString &dataFolder);
// 6: VAT defaults for costs and suppliers, supplier hold, allocation of supplier lines.
void Upgrade_Supplier_Allocation(platform::db::Connection &main, const QString &dataFolder);
// 7: archive columns, undertakings, property and loan values.
void Upgrade_Archive_Undertakings(platform::db::Connection &main, const QString &dataFolder);
// 8: tax number of clients, settlement value of matters.
void Upgrade_Tax_Number(platform::db::Connection &main, const QString &dataFolder);
// 9: post codes of clients.
void Upgrade_Post_Code(platform::db::Connection &main, const QString &dataFolder);
// 10: status and bank identifiers of nominal accounts, supplier bank details, default banks, cheque details.
void Upgrade_Bank_Details(platform::db::Connection &main, const QString &dataFolder);
// 11: year flags of the older earlier-year files, the charts right.
void Upgrade_Year_Flags(platform::db::Connection &main, const QString &dataFolder);
// 12: saved bank reconciliations.
void Upgrade_Saved_Bank_Rec(platform::db::Connection &main, const QString &dataFolder);
// 13: client types, undertaking marks and types.
void Upgrade_Client_Types(platform::db::Connection &main, const QString &dataFolder);
// 14: computer of a user's login, detail lines of bank items.
void Upgrade_Bank_Rec_Details(platform::db::Connection &main, const QString &dataFolder);
// 15: the bank-account flag of nominal accounts.
void Upgrade_Bank_Account_Flag(platform::db::Connection &main, const QString &dataFolder);
// 16: VAT codes 11 to 15 where missing (rate 0, empty details), main file only. Runs at every start;
// a database error is thrown (DbError) for the caller to treat as a failed probe.
void Add_Missing_Vat_Rates(platform::db::Connection &main, const QString &dataFolder);

// The first-run set-up's progress mark (SystemSettings.SetupDue), added where missing with nothing due:
// a file made before the mark was kept is a practice that exists. Main file only, at every start; a
// database error is thrown (DbError).
void Add_Setup_Marker(platform::db::Connection &main);

// 17: the transaction line's date and amounts carried on every nominal line, with their index.
void Upgrade_Nominal_Line_Dates(platform::db::Connection &main, const QString &dataFolder);
// 18: the transaction line's date carried on every matter line, with its index.
void Upgrade_Matter_Line_Dates(platform::db::Connection &main, const QString &dataFolder);
// 19: the indexes of the bank items' detail lines (LinkNumber) and of the saved reconciliations (BankCode,
// PeriodSaved), on a main file made before them. Cheap when they are there; runs at every start. The
// earlier-year files get them through Upgrade_Earlier_Year_Files. A database error is thrown (DbError).
void Upgrade_Bank_Rec_Indexes(platform::db::Connection &main, const QString &dataFolder);
// 20: the index of the matter lines by the supplier they pay. Runs at every start on the main file (the
// earlier years get it through Upgrade_Earlier_Year_Files, as every step below); creates only what is
// missing.
void Upgrade_Supplier_Code_Index(platform::db::Connection &main, const QString &dataFolder);
// 20a: the time lines' index by fee earner and transaction, in place of the one by fee earner alone; at every
// start.
void Upgrade_Time_Fee_Earner_Index(platform::db::Connection &main, const QString &dataFolder);
// 21: the cheque requests' indexes (by matter, and by processed state and date), main file only, where
// missing. Runs at every start; a database error is thrown (DbError).
void Upgrade_Cheque_Request_Indexes(platform::db::Connection &main, const QString &dataFolder);
// 22: the record of corrections made to posted transactions; the index of nominal lines marked for reversal.
// Runs at every start; creates only what is missing.
void Upgrade_Transaction_Edits(platform::db::Connection &main, const QString &dataFolder);
// 23: one invoice and one credit-note document at most per bill (a unique key on InvoiceHeader's Matter,
// BillNumber and DocType; of documents stored twice the first made is kept, the later ones deleted with
// their items), and the index of a matter's lines by bill. Runs at every start; creates only what is
// missing.
void Upgrade_Invoice_Document_Keys(platform::db::Connection &main, const QString &dataFolder);

// 25: the index of the archived lines by date (the archived audit trail's read), on an archive file made
// before it. Runs at every start; creates only what is missing.
void Upgrade_Archive_Trans_Date_Index(platform::db::Connection &main, const QString &dataFolder);

// A restored main file of one of the oldest generations, brought up to where the probes of the start-up
// take over: the supplier columns, Transactions.Edited, the invoice tables with one default row, the
// messages table and the later settings columns. What is there already is left as it is; a statement
// on a table the file lacks is passed over. One transaction; a database error rolls it back and is
// thrown (DbError).
void Upgrade_Restored_File(platform::db::Connection &main);

// Earlier-year files made before an upgrade stay short of what later steps added, and the steps
// themselves reach only some of them. This runs every step's column and table additions (with the
// values a step gives rows of a column it has just added) on every earlier-year file that exists, so
// any year opens with the columns the program reads; it changes no value already stored. On the three
// latest it also makes steps 23, 24 and 27, and on each it hashes clear-text passwords. Runs at every
// start after the probes, each file on one connection of its own; a file whose changes were all made is
// marked (UpgradeDone) and not opened again by any step. Throws nothing: a file that fails is tried again
// next time.
void Upgrade_Earlier_Year_Files(const QString &dataFolder);

// Hashes in place every clear-text password left in Users by earlier versions (see Passwords.h), in
// the main file and in every earlier-year file that exists. Runs at every start after the steps. An
// error on the main file is thrown (DbError); an earlier-year file that fails is tried again next time.
void Hash_Clear_Passwords(platform::db::Connection &main, const QString &dataFolder);

// 24: the indexes of the bills reports: lines by type and number, matter lines by bill status and matter;
// and the nominal lines by transaction line and code, in place of the one by transaction line alone. Runs
// at every start; creates only what is missing.
void Upgrade_Bill_Report_Indexes(platform::db::Connection &main, const QString &dataFolder);

// 26: a bill item that owes nothing gross owes 0 and 0: the net and VAT remainders older versions left on
// such items set to 0, and the VAT so taken off them moved through the ledger as the payment that settled
// them would have moved it (the repair the posting engine gives, setPaidItemRepair). Looked for at every
// start on the main file only; made once and marked in it (UpgradeDone), and not read again once marked.
// Without a repair given nothing is cleared or marked.
using PaidItemRepair = std::function<void(platform::db::TransactionGuard &unit)>;
void setPaidItemRepair(PaidItemRepair repair);
void Upgrade_Paid_Item_Remainders(platform::db::Connection &main, const QString &dataFolder);
// 28: the marks of the writing units (UnitMarks, by which a unit whose COMMIT went unanswered is settled),
// with their index, on a main file made before them; the earlier-year files get them through
// Upgrade_Earlier_Year_Files. Runs at every start; creates only what is missing.
void Upgrade_Unit_Marks(platform::db::Connection &main, const QString &dataFolder);
// 27: a matter line's supplier and a line's VAT code stored as '' (as a server stored a text with nothing in
// it) set to NULL, as a file stores them, but for the year end's opening-balance journal, which is written
// with ''. Made once a file and marked in it, as step 26.
void Upgrade_Empty_Texts(platform::db::Connection &main, const QString &dataFolder);
// 29: on a server, the case-blind columns the program keeps in one case (platform/db/OneCaseTexts.h) from
// citext to plain text, in one unit of the main schema (nothing changed where it fails; tried again next
// start), and marked in it as step 26; nothing to change in a file, where it sends nothing. The earlier years
// keep citext until their year is closed again from a main schema that has the step.
void Upgrade_One_Case_Texts(platform::db::Connection &main, const QString &dataFolder);
// 30: on a server, the folded columns (OneCaseTexts.h) but the nominal lines' from citext to plain text,
// their indexes made again on lower(col), as one unit of the main schema marked as step 29; nothing in a
// file. The earlier years keep citext, whose reads through lower(col) give the same rows.
void Upgrade_Folded_Texts(platform::db::Connection &main, const QString &dataFolder);
// 31: on a server, the nominal lines' codes and sides (folded columns, OneCaseTexts.h) from citext to plain
// text, the indexes that lead by the code made again on lower(NomCode), as one unit marked as step 30;
// nothing in a file. The earlier years keep citext, as after step 30.
void Upgrade_Nominal_Code_Texts(platform::db::Connection &main, const QString &dataFolder);

// 32: the matter numbers (OneCaseTexts.h) folded as step 30's columns on a server, and the unique indexes of
// Matter_Details and Bills that keep their keys case-blind there made where they are missing (in a file
// they repeat the key); one unit of the main file, marked as step 26 on both engines.
void Upgrade_Matter_Numbers(platform::db::Connection &main, const QString &dataFolder);
// 33: the chart's codes and the columns naming an account of it (OneCaseTexts.h) folded as step 32's on a
// server, and Nominal's unique index that keeps its key case-blind there made where it is missing, and on a
// server the nominal lines' NominalTrans_LinkCode made again with lower(NomCode) before the code; one unit of
// the main file, marked as step 32 on both engines.
void Upgrade_Nominal_Chart_Codes(platform::db::Connection &main, const QString &dataFolder);

// 34: the client references (OneCaseTexts.h) folded as step 32's matter numbers, and the unique indexes of
// Client_Details and ClientsDB that keep their keys case-blind on a server made where they are missing; one
// unit of the main file, marked as step 32 on both engines.
void Upgrade_Client_References(platform::db::Connection &main, const QString &dataFolder);

// 35: the fee earners' codes and the columns that name one (OneCaseTexts.h) folded as step 30's columns on a
// server, and the indexes over them made where they are missing: FeeEarners_Code, which keeps their key
// case-blind there (in a file it repeats the key), and Client_Details_Partner; one unit of the main file,
// marked as step 26 on both engines.
void Upgrade_Fee_Earner_Codes(platform::db::Connection &main, const QString &dataFolder);

// 36: the suppliers' references, their lines' (CreditorTrans.CreditorRef) and the cheque requests' account
// folded as step 30's columns on a server, and the unique index Creditors_Reference that keeps the suppliers'
// key case-blind there made where it is missing (in a file it repeats the key); one unit of the main file,
// marked as step 26 on both engines.
void Upgrade_Supplier_References(platform::db::Connection &main, const QString &dataFolder);

// 37: the users' names and the columns naming a user (OneCaseTexts.h) folded as step 32's on a server, and
// the unique index of Users that keeps the name case-blind there made where it is missing; one unit of the
// main file, marked as step 32 on both engines.
void Upgrade_User_Names(platform::db::Connection &main, const QString &dataFolder);

// 38: the code tables' codes, the interest bands and the columns naming one of them (OneCaseTexts.h) folded
// as step 32's on a server, and the unique indexes that keep their keys case-blind there made where they are
// missing; one unit of the main file, marked as step 32 on both engines.
void Upgrade_Code_Tables(platform::db::Connection &main, const QString &dataFolder);

// 39: the archive's copies of the matter numbers folded as step 32's on a server, and the unique index of
// ArchiveMatters that keeps the number case-blind there made where it is missing; one unit of the archive,
// marked in the main file after it on both engines.
void Upgrade_Archive_Matter_Numbers(platform::db::Connection &main, const QString &dataFolder);

// 40: the archive's client references and fee earners' codes (OneCaseTexts.h) folded as step 39's matter
// numbers, and the unique index of ArchiveClients that keeps the reference case-blind on a server made where
// it is missing; one unit of the archive, marked in the main file after it on both engines.
void Upgrade_Archive_Client_References(platform::db::Connection &main, const QString &dataFolder);

// 41: the archive's columns that name a code of a code table (OneCaseTexts.h: the matter's type, the client's
// general reference, the undertaking's type) folded as step 38's on a server; none is indexed. One unit of
// the archive, marked in the main file after it on both engines.
void Upgrade_Archive_Code_Texts(platform::db::Connection &main, const QString &dataFolder);

// The mark (UpgradeDone) a main file is given once every step above has made its change to it at one start
// with no group failing, steps 26, 27 and 32 to 38 marked among them (and 29, 30 and 31 where the
// store's case-blind text is a type of its own): a start that finds it runs none of the steps but the VAT
// codes', and sends none of their statements. False when the question fails. A new step takes a new mark
// (kMainFileUpToDate), so that a file marked before it runs the steps once more.
bool Main_File_Up_To_Date(platform::db::Connection &main);
// Marks the main file, provided steps 26, 27 and 32 to 38 (and 29, 30 and 31 on a server) are
// marked in it, and as an earlier year up to date (what a year end copies of it is one); a failure is
// counted, not thrown.
void Mark_Main_File_Up_To_Date(platform::db::Connection &main);
// The upgrade groups that have failed in this process (a database error, a file that would not open): a
// start whose steps saw one does not mark the main file.
int Upgrade_Groups_Failed();

} // namespace datafiles
