// The books the year end of YearEndTest leaves on each engine, a line a row, column or index of each table
// of the new year ("main"), of last year's data ("last") and of the archive, under each case's name: as the
// year end left them when the closed year was still copied row by row into last year's place.
#pragma once

namespace yearendbooks {

inline constexpr const char *kInAFolder = R"books(
the tests' options main: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
the tests' options main: BankRecDetails: 6|b|<null>|<null>|<null>
the tests' options main: BillPayments: 3|1|2|1|1|0|0
the tests' options main: Bills: KEP001001|1|2000000|0|0|0|0|3|1|0||0
the tests' options main: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
the tests' options main: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|2|1
the tests' options main: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
the tests' options main: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
the tests' options main: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
the tests' options main: Counters: 0|1
the tests' options main: CreditorTrans: S2|4|1|C|0|<null>
the tests' options main: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options main: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options main: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
the tests' options main: MatterTrans: ARC001002|1|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: KEP001001|2|1|CC|2|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: KEP001001|3|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: ZZZ999001|5|0|OD|0|0|0|0||2026-04-01
the tests' options main: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|O|400000|0|0|0||0|<null>
the tests' options main: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
the tests' options main: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
the tests' options main: Nominal: 0050|Account 0050|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 0100|Account 0100|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 4150|Account 4150|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|123|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 4999|Account|200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5110|Partner Current Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|2|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5120|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: NominalTrans: 4999|7|1|D|0|2026-04-01|200000|0
the tests' options main: NominalTrans: 5110|7|2|D|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 7501|7|3|C|0|2026-04-01|0|8000000
the tests' options main: NominalTrans: 7650|7|4|C|0|2026-04-01|1000000|0
the tests' options main: NominalTrans: 7700|7|5|D|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 7800|7|6|D|0|2026-04-01|700000|0
the tests' options main: NominalTrans: 8000|7|7|C|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 8200|7|8|D|0|2026-04-01|0|8000000
the tests' options main: NominalTrans: 9000|7|9|C|0|2026-04-01|700000|0
the tests' options main: PeriodicDetails: 0|7
the tests' options main: PeriodicDetails: 10|0
the tests' options main: PeriodicDetails: 11|0
the tests' options main: PeriodicDetails: 12|0
the tests' options main: PeriodicDetails: 1|0
the tests' options main: PeriodicDetails: 2|0
the tests' options main: PeriodicDetails: 3|0
the tests' options main: PeriodicDetails: 4|0
the tests' options main: PeriodicDetails: 5|0
the tests' options main: PeriodicDetails: 6|0
the tests' options main: PeriodicDetails: 7|0
the tests' options main: PeriodicDetails: 8|0
the tests' options main: PeriodicDetails: 9|0
the tests' options main: Settings1: 0|0|1|0|1|1|<null>||0
the tests' options main: SystemSettings: 8|0|I|1|4|<null>|<null>|0|1|0|<null>|2026-04-01|<null>|<null>|<null>|0|0|0|0|0|0|0|0
the tests' options main: TimeTrans: ZZZ999001|6|0|C|0|1||0|0|0|0|0
the tests' options main: TransactionEdits: 1|<null>|<null>|<null>|2|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
the tests' options main: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|4|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|1|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|2|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|2|2|0|0
the tests' options main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|3|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|3|2|0|0
the tests' options main: Transactions: 2026-04-01|Balance Brought Forward|BP|Bal|0|0|2500000|5|0|0|0
the tests' options main: Transactions: 2026-04-01|Balance Brought Forward|UC|Bal|0|0|300000|6|0|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|1000000|7|4|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|3000000|7|7|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|700000|7|9|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||8000000|0|7|3|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|200000|7|1|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|7|2|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|7|5|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|700000|7|6|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||8000000|0|7|8|0|0
the tests' options main: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options main: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options main: BankRec columns: number INTEGER  1, bankcode TEXT  0, ref TEXT  0, amount INTEGER 0 0, type TEXT  0, date TEXT  0, reconciled INTEGER 0 0, recperiod INTEGER  0, recdate TEXT  0, detaillink INTEGER  0
the tests' options main: BankRec index: bankrec_bank - c - BankCode NOCASE asc,Reconciled BINARY asc,Date BINARY asc
the tests' options main: BankRecDetails columns: linknumber INTEGER  0, account TEXT  0, description TEXT  0, type TEXT  0, bramount INTEGER  0
the tests' options main: BankRecDetails index: bankrecdetails_link - c - LinkNumber BINARY asc
the tests' options main: Batch_Details columns: username TEXT  0, matter TEXT  0, date TEXT  0, details TEXT  0, reference TEXT  0, gross INTEGER 0 0, net INTEGER 0 0, vat INTEGER 0 0, vatcode TEXT  0, weeknumber INTEGER  0, payee TEXT  0, suppcode TEXT  0, entrynumber INTEGER  0
the tests' options main: BillPayments columns: translink INTEGER not null  0, sublink INTEGER not null  0, paidtransnumber INTEGER  0, paidtranssub INTEGER  0, net INTEGER 0 0, vat INTEGER 0 0, tempstatus INTEGER 0 0
the tests' options main: BillPayments index: billpayments_link - c - TransLink BINARY asc,SubLink BINARY asc
the tests' options main: BillPayments index: billpayments_paid - c - PaidTransNumber BINARY asc,PaidTransSub BINARY asc
the tests' options main: Bills columns: matterref TEXT not null  1, billnumber INTEGER not null  2, costsnet INTEGER 0 0, costsvat INTEGER 0 0, disbnet INTEGER 0 0, disbvat INTEGER 0 0, outstanding INTEGER 0 0, translink INTEGER  0, sublink INTEGER  0, canceled INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0
the tests' options main: Bills index: bills_link - c - TransLink BINARY asc,SubLink BINARY asc
the tests' options main: Bills index: sqlite_autoindex_bills_1 unique pk - MatterRef NOCASE asc,BillNumber BINARY asc
the tests' options main: ChequeRequest columns: cr_daterequested TEXT  0, cr_reference TEXT  0, cr_details TEXT  0, cr_payee TEXT  0, cr_net INTEGER  0, cr_vat INTEGER  0, cr_gross INTEGER  0, cr_vatcode INTEGER  0, cr_requestedby TEXT  0, cr_bankac TEXT  0, cr_account TEXT  0, cr_chequetype TEXT  0, cr_processedby TEXT  0, cr_dateprocessed TEXT  0, cr_notes TEXT  0, cr_translink INTEGER  0, cr_ident INTEGER  1
the tests' options main: ChequeRequest index: chequerequest_account - c - CR_Account NOCASE asc
the tests' options main: ChequeRequest index: chequerequest_processed - c - CR_ProcessedBy NOCASE asc,CR_DateRequested BINARY asc
the tests' options main: Cheques columns: idnumber INTEGER  1, payee TEXT  0, date TEXT  0, reference TEXT  0, amount INTEGER 0 0, account TEXT  0, ledgerref TEXT  0, transdetails TEXT  0, requestedby TEXT  0, printed INTEGER 0 0
the tests' options main: Cheques index: cheques_account - c - Account NOCASE asc,Printed BINARY asc
the tests' options main: ClientRefs columns: initials TEXT not null  1, number INTEGER 0 0
the tests' options main: ClientRefs index: sqlite_autoindex_clientrefs_1 unique pk - Initials NOCASE asc
the tests' options main: ClientTypes columns: code TEXT not null  1, description TEXT  0
the tests' options main: ClientTypes index: sqlite_autoindex_clienttypes_1 unique pk - Code NOCASE asc
the tests' options main: Client_Details columns: reference TEXT not null  1, title TEXT  0, oldref TEXT  0, last_name TEXT  0, first_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, postcode TEXT  0, taxnumber TEXT  0, work_phone TEXT  0, home_phone TEXT  0, mobile_phone TEXT  0, email TEXT  0, fax TEXT  0, takeondate TEXT  0, will INTEGER 0 0, memo TEXT  0, partner TEXT  0, lastmatter INTEGER 0 0, clienttype TEXT  0, local TEXT  0, genref TEXT  0, timestamp TEXT  0
the tests' options main: Client_Details index: client_details_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
the tests' options main: Client_Details index: client_details_oldref - c - OldRef NOCASE asc
the tests' options main: Client_Details index: sqlite_autoindex_client_details_1 unique pk - Reference NOCASE asc
the tests' options main: ClientsDB columns: clireference TEXT not null  1, number INTEGER not null  2, dbcode TEXT  0
the tests' options main: ClientsDB index: clientsdb_code - c - DBCode NOCASE asc
the tests' options main: ClientsDB index: sqlite_autoindex_clientsdb_1 unique pk - CliReference NOCASE asc,Number BINARY asc
the tests' options main: CompanyDetails columns: companyname TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, vatnumber TEXT  0, timestamp TEXT  0
the tests' options main: Counters columns: invoicenumber INTEGER  0, bankreclink INTEGER  0
the tests' options main: CreditorTrans columns: creditorref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, allocated INTEGER  0, paytrans INTEGER  0
the tests' options main: CreditorTrans index: creditortrans_creditor - c - CreditorRef NOCASE asc,TransLink BINARY asc
the tests' options main: CreditorTrans index: sqlite_autoindex_creditortrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options main: CreditorTypes columns: code TEXT not null  1, description TEXT  0
the tests' options main: CreditorTypes index: sqlite_autoindex_creditortypes_1 unique pk - Code NOCASE asc
the tests' options main: Creditors columns: reference TEXT not null  1, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, contact TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, web TEXT  0, memo TEXT  0, terms INTEGER  0, type TEXT  0, vatnumber TEXT  0, s239 INTEGER 0 0, indfirstname TEXT  0, indlastname TEXT  0, indaddress1 TEXT  0, indaddress2 TEXT  0, indaddress3 TEXT  0, indaddress4 TEXT  0, balance INTEGER 0 0, timestamp TEXT  0, defaultnominal TEXT  0, creditorlocked TEXT  0, bank TEXT  0, bic TEXT  0, iban TEXT  0
the tests' options main: Creditors index: creditors_name - c - Name NOCASE asc
the tests' options main: Creditors index: sqlite_autoindex_creditors_1 unique pk - Reference NOCASE asc
the tests' options main: DBCodes columns: code TEXT not null  1, description TEXT  0
the tests' options main: DBCodes index: sqlite_autoindex_dbcodes_1 unique pk - Code NOCASE asc
the tests' options main: DeptCodes columns: code TEXT not null  1, description TEXT  0
the tests' options main: DeptCodes index: sqlite_autoindex_deptcodes_1 unique pk - Code NOCASE asc
the tests' options main: FeeEarners columns: code TEXT not null  1, description TEXT  0, dept TEXT  0, grade TEXT  0, cost INTEGER 0 0, charge INTEGER 0 0, multi1 REAL  0, multi2 REAL  0, multi3 REAL  0, multi4 REAL  0
the tests' options main: FeeEarners index: sqlite_autoindex_feeearners_1 unique pk - Code NOCASE asc
the tests' options main: GeneralCodes columns: code TEXT not null  1, description TEXT  0
the tests' options main: GeneralCodes index: sqlite_autoindex_generalcodes_1 unique pk - Code NOCASE asc
the tests' options main: GradeCodes columns: code TEXT not null  1, description TEXT  0
the tests' options main: GradeCodes index: sqlite_autoindex_gradecodes_1 unique pk - Code NOCASE asc
the tests' options main: InterestBands columns: bandnumber TEXT not null  1, amount INTEGER 0 0
the tests' options main: InterestBands index: sqlite_autoindex_interestbands_1 unique pk - BandNumber NOCASE asc
the tests' options main: InterestRates columns: idnumber INTEGER  1, band TEXT  0, ratedate TEXT  0, rate REAL  0
the tests' options main: InterestRates index: sqlite_autoindex_interestrates_1 unique u - Band NOCASE asc,RateDate BINARY asc
the tests' options main: InvoiceDefaults columns: header TEXT  0, footer TEXT  0, outlaytot INTEGER 0 0, sepoutlay INTEGER 0 0, headedpaper INTEGER 0 0, depthhead REAL 0 0, cnheader TEXT  0, cnfooter TEXT  0
the tests' options main: InvoiceDetail columns: details TEXT  0, netamount INTEGER  0, vatamount INTEGER  0, transtype TEXT  0, transdate TEXT  0, exclude INTEGER 0 0, vatcode INTEGER  0, itemnumber INTEGER  0, headerlink INTEGER  0
the tests' options main: InvoiceDetail index: invoicedetail_header - c - HeaderLink BINARY asc,ItemNumber BINARY asc
the tests' options main: InvoiceHeader columns: matter TEXT  0, billnumber INTEGER  0, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, description TEXT  0, entrylink INTEGER  1, invoicedate TEXT  0, printed INTEGER 0 0, doctype TEXT  0, invoicenumber TEXT  0
the tests' options main: InvoiceHeader index: invoiceheader_document unique c - Matter NOCASE asc,BillNumber BINARY asc,DocType NOCASE asc
the tests' options main: LocalityCodes columns: code TEXT not null  1, description TEXT  0
the tests' options main: LocalityCodes index: sqlite_autoindex_localitycodes_1 unique pk - Code NOCASE asc
the tests' options main: MatterTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, billstatus INTEGER 0 0, billnumber INTEGER 0 0, outnet INTEGER 0 0, outvat INTEGER 0 0, suppcode TEXT  0, transdate TEXT  0
the tests' options main: MatterTrans index: mattertrans_bill - c - MatterRef NOCASE asc,BillNumber BINARY asc
the tests' options main: MatterTrans index: mattertrans_date - c - MatterRef NOCASE asc,TransDate BINARY asc,TransLink BINARY asc,SubLink BINARY asc
the tests' options main: MatterTrans index: mattertrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
the tests' options main: MatterTrans index: mattertrans_suppcode - c - SuppCode NOCASE asc
the tests' options main: MatterTrans index: mattertrans_unbilled - c - BillStatus BINARY asc,MatterRef NOCASE asc
the tests' options main: MatterTrans index: sqlite_autoindex_mattertrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options main: MatterTypes columns: code TEXT not null  1, description TEXT  0
the tests' options main: MatterTypes index: sqlite_autoindex_mattertypes_1 unique pk - Code NOCASE asc
the tests' options main: Matter_Details columns: number TEXT not null  1, reference TEXT  0, oldref TEXT  0, fee_earner TEXT  0, description_code TEXT  0, description TEXT  0, start_date TEXT  0, limitation_date TEXT  0, diary_date TEXT  0, budget INTEGER 0 0, transvalue INTEGER 0 0, loanvalue INTEGER 0 0, settlevalue INTEGER 0 0, memo TEXT  0, undertaking INTEGER 0 0, status TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, billnumber INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0, timestamp TEXT  0
the tests' options main: Matter_Details index: matter_details_client - c - Reference NOCASE asc
the tests' options main: Matter_Details index: matter_details_feeearner - c - Fee_Earner NOCASE asc
the tests' options main: Matter_Details index: sqlite_autoindex_matter_details_1 unique pk - Number NOCASE asc
the tests' options main: Messages columns: fromuser TEXT  0, touser TEXT  0, messdate TEXT  0, messread INTEGER 0 0, messsubject TEXT  0, messdetails TEXT  0, senderdelete INTEGER 0 0, receiverdelete INTEGER 0 0
the tests' options main: Messages index: messages_from - c - FromUser NOCASE asc,MessDate BINARY asc
the tests' options main: Messages index: messages_to - c - ToUser NOCASE asc,MessDate BINARY asc
the tests' options main: Nominal columns: code TEXT not null  1, description TEXT  0, balance INTEGER 0 0, period1 INTEGER 0 0, period2 INTEGER 0 0, period3 INTEGER 0 0, period4 INTEGER 0 0, period5 INTEGER 0 0, period6 INTEGER 0 0, period7 INTEGER 0 0, period8 INTEGER 0 0, period9 INTEGER 0 0, period10 INTEGER 0 0, period11 INTEGER 0 0, period12 INTEGER 0 0, budget1 INTEGER 0 0, budget2 INTEGER 0 0, budget3 INTEGER 0 0, budget4 INTEGER 0 0, budget5 INTEGER 0 0, budget6 INTEGER 0 0, budget7 INTEGER 0 0, budget8 INTEGER 0 0, budget9 INTEGER 0 0, budget10 INTEGER 0 0, budget11 INTEGER 0 0, budget12 INTEGER 0 0, lastyear1 INTEGER 0 0, lastyear2 INTEGER 0 0, lastyear3 INTEGER 0 0, lastyear4 INTEGER 0 0, lastyear5 INTEGER 0 0, lastyear6 INTEGER 0 0, lastyear7 INTEGER 0 0, lastyear8 INTEGER 0 0, lastyear9 INTEGER 0 0, lastyear10 INTEGER 0 0, lastyear11 INTEGER 0 0, lastyear12 INTEGER 0 0, transtype TEXT  0, controlaccount INTEGER 0 0, partnertype INTEGER 0 0, lastbankrec INTEGER 0 0, process INTEGER 0 0, username TEXT '' 0, timestamp TEXT  0, branch TEXT  0, designation TEXT  0, dateopened TEXT  0, dateclosed TEXT  0, sig1 TEXT  0, sig2 TEXT  0, sig3 TEXT  0, sig4 TEXT  0, sig5 TEXT  0, status TEXT 'O' 0, bic TEXT  0, iban TEXT  0, bankaccount INTEGER not null 0 0
the tests' options main: Nominal index: sqlite_autoindex_nominal_1 unique pk - Code NOCASE asc
the tests' options main: NominalTrans columns: nomcode TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, reversing INTEGER 0 0, transdate TEXT  0, transnet INTEGER  0, transvat INTEGER  0
the tests' options main: NominalTrans index: nominaltrans_code - c - NomCode NOCASE asc,TransLink BINARY asc
the tests' options main: NominalTrans index: nominaltrans_date - c - NomCode NOCASE asc,TransDate BINARY asc,DebitCredit NOCASE asc,TransNet BINARY asc,TransVat BINARY asc
the tests' options main: NominalTrans index: nominaltrans_linkcode - c - TransLink BINARY asc,SubLink BINARY asc,NomCode NOCASE asc
the tests' options main: NominalTrans index: nominaltrans_reversing - c - Reversing BINARY asc
the tests' options main: Payees columns: payeeid INTEGER  1, name TEXT  0
the tests' options main: Payees index: payees_name - c - Name NOCASE asc
the tests' options main: PeriodicDetails columns: periodnumber INTEGER not null  1, transnumber INTEGER 0 0
the tests' options main: UpgradeDone columns: step INTEGER not null  1
the tests' options main: QuickDes columns: qdnumber INTEGER  0, qddescription TEXT  0, qdtype TEXT  0
the tests' options main: QuickDes index: qdtype - c - QDType NOCASE asc
the tests' options main: SavedBankRec columns: bankcode TEXT  0, ref TEXT  0, tdate TEXT  0, amount INTEGER  0, type TEXT  0, periodsaved INTEGER  0
the tests' options main: SavedBankRec index: savedbankrec_bank - c - BankCode NOCASE asc,PeriodSaved BINARY asc
the tests' options main: Settings1 columns: chequeledger INTEGER 0 0, exchequeref INTEGER 0 0, checkmonth INTEGER 0 0, version INTEGER  0, costsvat INTEGER  0, suppliervat INTEGER  0, defaultoffice TEXT  0, defaultclient TEXT  0, createinvoice INTEGER 0 0
the tests' options main: StandingJournals columns: number INTEGER not null  1, nomcode TEXT  0, details TEXT  0, amount INTEGER 0 0
the tests' options main: SystemSettings columns: transnumber INTEGER  0, dummy INTEGER  0, vattype TEXT  0, currentperiod INTEGER  0, currentmonth INTEGER  0, currency INTEGER  0, rate REAL  0, chequeprinting INTEGER 0 0, yearend INTEGER 0 0, s239limit INTEGER 0 0, timeunit INTEGER  0, obaldate TEXT  0, chequetype INTEGER  0, chequehoriz INTEGER  0, chequevert INTEGER  0, yearend1 INTEGER 0 0, timeref INTEGER 0 0, timeweeknum INTEGER 0 0, timemultiplier INTEGER 0 0, yearend2 INTEGER 0 0, yearend3 INTEGER 0 0, yearend4 INTEGER 0 0, setupdue INTEGER 0 0
the tests' options main: TimeTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, units INTEGER 0 0, weeknumber INTEGER  0, feeearner TEXT  0, status INTEGER 0 0, costamount INTEGER 0 0, multiplier INTEGER  0, actualtime INTEGER  0, billnumber INTEGER 0 0
the tests' options main: TimeTrans index: sqlite_autoindex_timetrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options main: TimeTrans index: timetrans_feeearnerlink - c - FeeEarner NOCASE asc,TransLink BINARY asc
the tests' options main: TimeTrans index: timetrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
the tests' options main: TransactionEdits columns: editid INTEGER  1, editedat TEXT  0, username TEXT  0, computername TEXT  0, number INTEGER not null  0, subnumber INTEGER not null  0, olddate TEXT  0, oldreference TEXT  0, olddetails TEXT  0, newdate TEXT  0, newreference TEXT  0, newdetails TEXT  0, oldsuppcode TEXT  0, newsuppcode TEXT  0
the tests' options main: TransactionEdits index: transactionedits_number - c - Number BINARY asc,SubNumber BINARY asc
the tests' options main: Transactions columns: date TEXT  0, details TEXT  0, type TEXT  0, reference TEXT  0, vatcode TEXT  0, vat INTEGER 0 0, net INTEGER 0 0, number INTEGER not null  1, subnumber INTEGER not null  2, edited INTEGER 0 0, tempstatus INTEGER 0 0
the tests' options main: Transactions index: sqlite_autoindex_transactions_1 unique pk - Number BINARY asc,SubNumber BINARY asc
the tests' options main: Transactions index: transactions_date - c - Date BINARY asc
the tests' options main: Transactions index: transactions_type - c - Type NOCASE asc,Number BINARY asc
the tests' options main: UndertakingTypes columns: code TEXT not null  1, description TEXT  0
the tests' options main: UndertakingTypes index: sqlite_autoindex_undertakingtypes_1 unique pk - Code NOCASE asc
the tests' options main: Undertakings columns: matterref TEXT  0, idnumber INTEGER  1, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
the tests' options main: Undertakings index: matterref - c - MatterRef NOCASE asc
the tests' options main: Users columns: number INTEGER  1, username TEXT not null  0, password TEXT  0, fullname TEXT  0, active INTEGER 0 0, timestamp TEXT  0, process INTEGER 0 0, clientledger INTEGER 0 0, cliupdaterec INTEGER 0 0, cliviewrec INTEGER 0 0, clitrans INTEGER 0 0, cliallreports INTEGER 0 0, clirecreports INTEGER 0 0, clicharts INTEGER 0 0, supplierledger INTEGER 0 0, supupdaterec INTEGER 0 0, supviewrec INTEGER 0 0, suptrans INTEGER 0 0, supallreports INTEGER 0 0, suprecreports INTEGER 0 0, nominalledger INTEGER 0 0, nomupdaterec INTEGER 0 0, nomviewrec INTEGER 0 0, nomtrans INTEGER 0 0, nomallreports INTEGER 0 0, nomrecreports INTEGER 0 0, timerec INTEGER 0 0, settingsmenu INTEGER 0 0, toolsmenu INTEGER 0 0, archive INTEGER 0 0, requestcheque INTEGER 0 0, processchequereq INTEGER 0 0, fecode TEXT  0, nummessages INTEGER  0, computername TEXT  0
the tests' options main: Users index: sqlite_autoindex_users_1 unique u - UserName NOCASE asc
the tests' options main: Vat_Rates columns: code INTEGER not null  1, details TEXT  0, rate REAL 0 0
the tests' options last: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|4|<null>|5
the tests' options last: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
the tests' options last: BankRecDetails: 5|a|<null>|<null>|<null>
the tests' options last: BankRecDetails: 6|b|<null>|<null>|<null>
the tests' options last: BillPayments: 18|1|17|1|1|0|0
the tests' options last: BillPayments: 18|1|24|1|2|0|0
the tests' options last: Bills: KEP001001|1|2000000|0|0|0|0|18|1|0||0
the tests' options last: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
the tests' options last: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
the tests' options last: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|17|1
the tests' options last: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
the tests' options last: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
the tests' options last: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
the tests' options last: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
the tests' options last: Counters: 0|1
the tests' options last: CreditorTrans: S1|21|1|C|1000000|<null>
the tests' options last: CreditorTrans: S1|22|1|D|1000000|<null>
the tests' options last: CreditorTrans: S2|23|1|C|0|<null>
the tests' options last: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options last: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options last: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
the tests' options last: MatterTrans: ARC001001|10|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ARC001001|11|1|OC|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ARC001002|14|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: CLO001001|15|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: CLO001001|16|1|OC|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: KEP001001|17|1|CC|2|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: KEP001001|18|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ZZZ999001|19|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
the tests' options last: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
the tests' options last: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
the tests' options last: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
the tests' options last: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
the tests' options last: Nominal: 0050|Account 0050|1200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 0100|Account 0100|1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 4150|Account 4150|-2000000|0|0|123|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 4999|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 5120|Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: NominalTrans: 0050|23|2|D|0|2025-07-01|1200000|0
the tests' options last: NominalTrans: 0100|21|2|D|0|2025-06-01|1000000|0
the tests' options last: NominalTrans: 4150|18|2|C|0|2025-09-01|2000000|0
the tests' options last: NominalTrans: 5120|25|1|D|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 7501|26|1|C|0|2025-09-01|0|8000000
the tests' options last: NominalTrans: 7650|10|2|C|0|2025-09-01|1000000|0
the tests' options last: NominalTrans: 7700|17|2|D|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 7800|24|1|D|0|2025-09-01|700000|0
the tests' options last: NominalTrans: 8000|25|2|C|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 8200|26|2|D|0|2025-09-01|0|8000000
the tests' options last: NominalTrans: 9000|24|2|C|0|2025-09-01|700000|0
the tests' options last: PeriodicDetails: 0|1
the tests' options last: PeriodicDetails: 10|0
the tests' options last: PeriodicDetails: 11|0
the tests' options last: PeriodicDetails: 12|0
the tests' options last: PeriodicDetails: 1|0
the tests' options last: PeriodicDetails: 2|0
the tests' options last: PeriodicDetails: 3|0
the tests' options last: PeriodicDetails: 4|0
the tests' options last: PeriodicDetails: 5|0
the tests' options last: PeriodicDetails: 6|0
the tests' options last: PeriodicDetails: 7|0
the tests' options last: PeriodicDetails: 8|0
the tests' options last: PeriodicDetails: 9|0
the tests' options last: SavedBankRec: 7650|<null>|<null>|<null>|<null>|<null>
the tests' options last: Settings1: 0|0|1|0|1|1|<null>||0
the tests' options last: SystemSettings: 30|0|I|13|4|<null>|<null>|0|0|0|<null>|<null>|<null>|<null>|<null>|0|0|0|0|0|0|0|0
the tests' options last: TimeTrans: ARC001001|12|1|D|5|0|<null>|0|0|0|0|0
the tests' options last: TimeTrans: ARC001001|13|1|C|5|0|<null>|0|0|0|0|0
the tests' options last: TimeTrans: ZZZ999001|20|1|C|0|0|<null>|0|0|0|0|0
the tests' options last: TransactionEdits: 1|<null>|<null>|<null>|17|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
the tests' options last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|1|0|0
the tests' options last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|2|0|0
the tests' options last: Transactions: 2025-06-02|Line 22|BP|R22|0|0|1000000|22|1|0|0
the tests' options last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|1|0|0
the tests' options last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|11|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|12|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|13|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|14|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|15|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|16|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|19|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|20|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 24|JC|R24|0|0|700000|24|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 24|JD|R24|0|0|700000|24|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 25|JC|R25|0|0|3000000|25|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 25|JD|R25|0|0|3000000|25|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|2|0|0
the tests' options last: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
the tests' options last: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options last: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options last: BankRec columns: number INTEGER  1, bankcode TEXT  0, ref TEXT  0, amount INTEGER 0 0, type TEXT  0, date TEXT  0, reconciled INTEGER 0 0, recperiod INTEGER  0, recdate TEXT  0, detaillink INTEGER  0
the tests' options last: BankRec index: bankrec_bank - c - BankCode NOCASE asc,Reconciled BINARY asc,Date BINARY asc
the tests' options last: BankRecDetails columns: linknumber INTEGER  0, account TEXT  0, description TEXT  0, type TEXT  0, bramount INTEGER  0
the tests' options last: BankRecDetails index: bankrecdetails_link - c - LinkNumber BINARY asc
the tests' options last: Batch_Details columns: username TEXT  0, matter TEXT  0, date TEXT  0, details TEXT  0, reference TEXT  0, gross INTEGER 0 0, net INTEGER 0 0, vat INTEGER 0 0, vatcode TEXT  0, weeknumber INTEGER  0, payee TEXT  0, suppcode TEXT  0, entrynumber INTEGER  0
the tests' options last: BillPayments columns: translink INTEGER not null  0, sublink INTEGER not null  0, paidtransnumber INTEGER  0, paidtranssub INTEGER  0, net INTEGER 0 0, vat INTEGER 0 0, tempstatus INTEGER 0 0
the tests' options last: BillPayments index: billpayments_link - c - TransLink BINARY asc,SubLink BINARY asc
the tests' options last: BillPayments index: billpayments_paid - c - PaidTransNumber BINARY asc,PaidTransSub BINARY asc
the tests' options last: Bills columns: matterref TEXT not null  1, billnumber INTEGER not null  2, costsnet INTEGER 0 0, costsvat INTEGER 0 0, disbnet INTEGER 0 0, disbvat INTEGER 0 0, outstanding INTEGER 0 0, translink INTEGER  0, sublink INTEGER  0, canceled INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0
the tests' options last: Bills index: bills_link - c - TransLink BINARY asc,SubLink BINARY asc
the tests' options last: Bills index: sqlite_autoindex_bills_1 unique pk - MatterRef NOCASE asc,BillNumber BINARY asc
the tests' options last: ChequeRequest columns: cr_daterequested TEXT  0, cr_reference TEXT  0, cr_details TEXT  0, cr_payee TEXT  0, cr_net INTEGER  0, cr_vat INTEGER  0, cr_gross INTEGER  0, cr_vatcode INTEGER  0, cr_requestedby TEXT  0, cr_bankac TEXT  0, cr_account TEXT  0, cr_chequetype TEXT  0, cr_processedby TEXT  0, cr_dateprocessed TEXT  0, cr_notes TEXT  0, cr_translink INTEGER  0, cr_ident INTEGER  1
the tests' options last: ChequeRequest index: chequerequest_account - c - CR_Account NOCASE asc
the tests' options last: ChequeRequest index: chequerequest_processed - c - CR_ProcessedBy NOCASE asc,CR_DateRequested BINARY asc
the tests' options last: Cheques columns: idnumber INTEGER  1, payee TEXT  0, date TEXT  0, reference TEXT  0, amount INTEGER 0 0, account TEXT  0, ledgerref TEXT  0, transdetails TEXT  0, requestedby TEXT  0, printed INTEGER 0 0
the tests' options last: Cheques index: cheques_account - c - Account NOCASE asc,Printed BINARY asc
the tests' options last: ClientRefs columns: initials TEXT not null  1, number INTEGER 0 0
the tests' options last: ClientRefs index: sqlite_autoindex_clientrefs_1 unique pk - Initials NOCASE asc
the tests' options last: ClientTypes columns: code TEXT not null  1, description TEXT  0
the tests' options last: ClientTypes index: sqlite_autoindex_clienttypes_1 unique pk - Code NOCASE asc
the tests' options last: Client_Details columns: reference TEXT not null  1, title TEXT  0, oldref TEXT  0, last_name TEXT  0, first_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, postcode TEXT  0, taxnumber TEXT  0, work_phone TEXT  0, home_phone TEXT  0, mobile_phone TEXT  0, email TEXT  0, fax TEXT  0, takeondate TEXT  0, will INTEGER 0 0, memo TEXT  0, partner TEXT  0, lastmatter INTEGER 0 0, clienttype TEXT  0, local TEXT  0, genref TEXT  0, timestamp TEXT  0
the tests' options last: Client_Details index: client_details_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
the tests' options last: Client_Details index: client_details_oldref - c - OldRef NOCASE asc
the tests' options last: Client_Details index: sqlite_autoindex_client_details_1 unique pk - Reference NOCASE asc
the tests' options last: ClientsDB columns: clireference TEXT not null  1, number INTEGER not null  2, dbcode TEXT  0
the tests' options last: ClientsDB index: clientsdb_code - c - DBCode NOCASE asc
the tests' options last: ClientsDB index: sqlite_autoindex_clientsdb_1 unique pk - CliReference NOCASE asc,Number BINARY asc
the tests' options last: CompanyDetails columns: companyname TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, vatnumber TEXT  0, timestamp TEXT  0
the tests' options last: Counters columns: invoicenumber INTEGER  0, bankreclink INTEGER  0
the tests' options last: CreditorTrans columns: creditorref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, allocated INTEGER  0, paytrans INTEGER  0
the tests' options last: CreditorTrans index: creditortrans_creditor - c - CreditorRef NOCASE asc,TransLink BINARY asc
the tests' options last: CreditorTrans index: sqlite_autoindex_creditortrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options last: CreditorTypes columns: code TEXT not null  1, description TEXT  0
the tests' options last: CreditorTypes index: sqlite_autoindex_creditortypes_1 unique pk - Code NOCASE asc
the tests' options last: Creditors columns: reference TEXT not null  1, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, contact TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, web TEXT  0, memo TEXT  0, terms INTEGER  0, type TEXT  0, vatnumber TEXT  0, s239 INTEGER 0 0, indfirstname TEXT  0, indlastname TEXT  0, indaddress1 TEXT  0, indaddress2 TEXT  0, indaddress3 TEXT  0, indaddress4 TEXT  0, balance INTEGER 0 0, timestamp TEXT  0, defaultnominal TEXT  0, creditorlocked TEXT  0, bank TEXT  0, bic TEXT  0, iban TEXT  0
the tests' options last: Creditors index: creditors_name - c - Name NOCASE asc
the tests' options last: Creditors index: sqlite_autoindex_creditors_1 unique pk - Reference NOCASE asc
the tests' options last: DBCodes columns: code TEXT not null  1, description TEXT  0
the tests' options last: DBCodes index: sqlite_autoindex_dbcodes_1 unique pk - Code NOCASE asc
the tests' options last: DeptCodes columns: code TEXT not null  1, description TEXT  0
the tests' options last: DeptCodes index: sqlite_autoindex_deptcodes_1 unique pk - Code NOCASE asc
the tests' options last: FeeEarners columns: code TEXT not null  1, description TEXT  0, dept TEXT  0, grade TEXT  0, cost INTEGER 0 0, charge INTEGER 0 0, multi1 REAL  0, multi2 REAL  0, multi3 REAL  0, multi4 REAL  0
the tests' options last: FeeEarners index: sqlite_autoindex_feeearners_1 unique pk - Code NOCASE asc
the tests' options last: GeneralCodes columns: code TEXT not null  1, description TEXT  0
the tests' options last: GeneralCodes index: sqlite_autoindex_generalcodes_1 unique pk - Code NOCASE asc
the tests' options last: GradeCodes columns: code TEXT not null  1, description TEXT  0
the tests' options last: GradeCodes index: sqlite_autoindex_gradecodes_1 unique pk - Code NOCASE asc
the tests' options last: InterestBands columns: bandnumber TEXT not null  1, amount INTEGER 0 0
the tests' options last: InterestBands index: sqlite_autoindex_interestbands_1 unique pk - BandNumber NOCASE asc
the tests' options last: InterestRates columns: idnumber INTEGER  1, band TEXT  0, ratedate TEXT  0, rate REAL  0
the tests' options last: InterestRates index: sqlite_autoindex_interestrates_1 unique u - Band NOCASE asc,RateDate BINARY asc
the tests' options last: InvoiceDefaults columns: header TEXT  0, footer TEXT  0, outlaytot INTEGER 0 0, sepoutlay INTEGER 0 0, headedpaper INTEGER 0 0, depthhead REAL 0 0, cnheader TEXT  0, cnfooter TEXT  0
the tests' options last: InvoiceDetail columns: details TEXT  0, netamount INTEGER  0, vatamount INTEGER  0, transtype TEXT  0, transdate TEXT  0, exclude INTEGER 0 0, vatcode INTEGER  0, itemnumber INTEGER  0, headerlink INTEGER  0
the tests' options last: InvoiceDetail index: invoicedetail_header - c - HeaderLink BINARY asc,ItemNumber BINARY asc
the tests' options last: InvoiceHeader columns: matter TEXT  0, billnumber INTEGER  0, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, description TEXT  0, entrylink INTEGER  1, invoicedate TEXT  0, printed INTEGER 0 0, doctype TEXT  0, invoicenumber TEXT  0
the tests' options last: InvoiceHeader index: invoiceheader_document unique c - Matter NOCASE asc,BillNumber BINARY asc,DocType NOCASE asc
the tests' options last: LocalityCodes columns: code TEXT not null  1, description TEXT  0
the tests' options last: LocalityCodes index: sqlite_autoindex_localitycodes_1 unique pk - Code NOCASE asc
the tests' options last: MatterTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, billstatus INTEGER 0 0, billnumber INTEGER 0 0, outnet INTEGER 0 0, outvat INTEGER 0 0, suppcode TEXT  0, transdate TEXT  0
the tests' options last: MatterTrans index: mattertrans_bill - c - MatterRef NOCASE asc,BillNumber BINARY asc
the tests' options last: MatterTrans index: mattertrans_date - c - MatterRef NOCASE asc,TransDate BINARY asc,TransLink BINARY asc,SubLink BINARY asc
the tests' options last: MatterTrans index: mattertrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
the tests' options last: MatterTrans index: mattertrans_suppcode - c - SuppCode NOCASE asc
the tests' options last: MatterTrans index: mattertrans_unbilled - c - BillStatus BINARY asc,MatterRef NOCASE asc
the tests' options last: MatterTrans index: sqlite_autoindex_mattertrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options last: MatterTypes columns: code TEXT not null  1, description TEXT  0
the tests' options last: MatterTypes index: sqlite_autoindex_mattertypes_1 unique pk - Code NOCASE asc
the tests' options last: Matter_Details columns: number TEXT not null  1, reference TEXT  0, oldref TEXT  0, fee_earner TEXT  0, description_code TEXT  0, description TEXT  0, start_date TEXT  0, limitation_date TEXT  0, diary_date TEXT  0, budget INTEGER 0 0, transvalue INTEGER 0 0, loanvalue INTEGER 0 0, settlevalue INTEGER 0 0, memo TEXT  0, undertaking INTEGER 0 0, status TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, billnumber INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0, timestamp TEXT  0
the tests' options last: Matter_Details index: matter_details_client - c - Reference NOCASE asc
the tests' options last: Matter_Details index: matter_details_feeearner - c - Fee_Earner NOCASE asc
the tests' options last: Matter_Details index: sqlite_autoindex_matter_details_1 unique pk - Number NOCASE asc
the tests' options last: Messages columns: fromuser TEXT  0, touser TEXT  0, messdate TEXT  0, messread INTEGER 0 0, messsubject TEXT  0, messdetails TEXT  0, senderdelete INTEGER 0 0, receiverdelete INTEGER 0 0
the tests' options last: Messages index: messages_from - c - FromUser NOCASE asc,MessDate BINARY asc
the tests' options last: Messages index: messages_to - c - ToUser NOCASE asc,MessDate BINARY asc
the tests' options last: Nominal columns: code TEXT not null  1, description TEXT  0, balance INTEGER 0 0, period1 INTEGER 0 0, period2 INTEGER 0 0, period3 INTEGER 0 0, period4 INTEGER 0 0, period5 INTEGER 0 0, period6 INTEGER 0 0, period7 INTEGER 0 0, period8 INTEGER 0 0, period9 INTEGER 0 0, period10 INTEGER 0 0, period11 INTEGER 0 0, period12 INTEGER 0 0, budget1 INTEGER 0 0, budget2 INTEGER 0 0, budget3 INTEGER 0 0, budget4 INTEGER 0 0, budget5 INTEGER 0 0, budget6 INTEGER 0 0, budget7 INTEGER 0 0, budget8 INTEGER 0 0, budget9 INTEGER 0 0, budget10 INTEGER 0 0, budget11 INTEGER 0 0, budget12 INTEGER 0 0, lastyear1 INTEGER 0 0, lastyear2 INTEGER 0 0, lastyear3 INTEGER 0 0, lastyear4 INTEGER 0 0, lastyear5 INTEGER 0 0, lastyear6 INTEGER 0 0, lastyear7 INTEGER 0 0, lastyear8 INTEGER 0 0, lastyear9 INTEGER 0 0, lastyear10 INTEGER 0 0, lastyear11 INTEGER 0 0, lastyear12 INTEGER 0 0, transtype TEXT  0, controlaccount INTEGER 0 0, partnertype INTEGER 0 0, lastbankrec INTEGER 0 0, process INTEGER 0 0, username TEXT '' 0, timestamp TEXT  0, branch TEXT  0, designation TEXT  0, dateopened TEXT  0, dateclosed TEXT  0, sig1 TEXT  0, sig2 TEXT  0, sig3 TEXT  0, sig4 TEXT  0, sig5 TEXT  0, status TEXT 'O' 0, bic TEXT  0, iban TEXT  0, bankaccount INTEGER not null 0 0
the tests' options last: Nominal index: sqlite_autoindex_nominal_1 unique pk - Code NOCASE asc
the tests' options last: NominalTrans columns: nomcode TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, reversing INTEGER 0 0, transdate TEXT  0, transnet INTEGER  0, transvat INTEGER  0
the tests' options last: NominalTrans index: nominaltrans_code - c - NomCode NOCASE asc,TransLink BINARY asc
the tests' options last: NominalTrans index: nominaltrans_date - c - NomCode NOCASE asc,TransDate BINARY asc,DebitCredit NOCASE asc,TransNet BINARY asc,TransVat BINARY asc
the tests' options last: NominalTrans index: nominaltrans_linkcode - c - TransLink BINARY asc,SubLink BINARY asc,NomCode NOCASE asc
the tests' options last: NominalTrans index: nominaltrans_reversing - c - Reversing BINARY asc
the tests' options last: Payees columns: payeeid INTEGER  1, name TEXT  0
the tests' options last: Payees index: payees_name - c - Name NOCASE asc
the tests' options last: PeriodicDetails columns: periodnumber INTEGER not null  1, transnumber INTEGER 0 0
the tests' options last: UpgradeDone columns: step INTEGER not null  1
the tests' options last: QuickDes columns: qdnumber INTEGER  0, qddescription TEXT  0, qdtype TEXT  0
the tests' options last: QuickDes index: qdtype - c - QDType NOCASE asc
the tests' options last: SavedBankRec columns: bankcode TEXT  0, ref TEXT  0, tdate TEXT  0, amount INTEGER  0, type TEXT  0, periodsaved INTEGER  0
the tests' options last: SavedBankRec index: savedbankrec_bank - c - BankCode NOCASE asc,PeriodSaved BINARY asc
the tests' options last: Settings1 columns: chequeledger INTEGER 0 0, exchequeref INTEGER 0 0, checkmonth INTEGER 0 0, version INTEGER  0, costsvat INTEGER  0, suppliervat INTEGER  0, defaultoffice TEXT  0, defaultclient TEXT  0, createinvoice INTEGER 0 0
the tests' options last: StandingJournals columns: number INTEGER not null  1, nomcode TEXT  0, details TEXT  0, amount INTEGER 0 0
the tests' options last: SystemSettings columns: transnumber INTEGER  0, dummy INTEGER  0, vattype TEXT  0, currentperiod INTEGER  0, currentmonth INTEGER  0, currency INTEGER  0, rate REAL  0, chequeprinting INTEGER 0 0, yearend INTEGER 0 0, s239limit INTEGER 0 0, timeunit INTEGER  0, obaldate TEXT  0, chequetype INTEGER  0, chequehoriz INTEGER  0, chequevert INTEGER  0, yearend1 INTEGER 0 0, timeref INTEGER 0 0, timeweeknum INTEGER 0 0, timemultiplier INTEGER 0 0, yearend2 INTEGER 0 0, yearend3 INTEGER 0 0, yearend4 INTEGER 0 0, setupdue INTEGER 0 0
the tests' options last: TimeTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, units INTEGER 0 0, weeknumber INTEGER  0, feeearner TEXT  0, status INTEGER 0 0, costamount INTEGER 0 0, multiplier INTEGER  0, actualtime INTEGER  0, billnumber INTEGER 0 0
the tests' options last: TimeTrans index: sqlite_autoindex_timetrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
the tests' options last: TimeTrans index: timetrans_feeearnerlink - c - FeeEarner NOCASE asc,TransLink BINARY asc
the tests' options last: TimeTrans index: timetrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
the tests' options last: TransactionEdits columns: editid INTEGER  1, editedat TEXT  0, username TEXT  0, computername TEXT  0, number INTEGER not null  0, subnumber INTEGER not null  0, olddate TEXT  0, oldreference TEXT  0, olddetails TEXT  0, newdate TEXT  0, newreference TEXT  0, newdetails TEXT  0, oldsuppcode TEXT  0, newsuppcode TEXT  0
the tests' options last: TransactionEdits index: transactionedits_number - c - Number BINARY asc,SubNumber BINARY asc
the tests' options last: Transactions columns: date TEXT  0, details TEXT  0, type TEXT  0, reference TEXT  0, vatcode TEXT  0, vat INTEGER 0 0, net INTEGER 0 0, number INTEGER not null  1, subnumber INTEGER not null  2, edited INTEGER 0 0, tempstatus INTEGER 0 0
the tests' options last: Transactions index: sqlite_autoindex_transactions_1 unique pk - Number BINARY asc,SubNumber BINARY asc
the tests' options last: Transactions index: transactions_date - c - Date BINARY asc
the tests' options last: Transactions index: transactions_type - c - Type NOCASE asc,Number BINARY asc
the tests' options last: UndertakingTypes columns: code TEXT not null  1, description TEXT  0
the tests' options last: UndertakingTypes index: sqlite_autoindex_undertakingtypes_1 unique pk - Code NOCASE asc
the tests' options last: Undertakings columns: matterref TEXT  0, idnumber INTEGER  1, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
the tests' options last: Undertakings index: matterref - c - MatterRef NOCASE asc
the tests' options last: Users columns: number INTEGER  1, username TEXT not null  0, password TEXT  0, fullname TEXT  0, active INTEGER 0 0, timestamp TEXT  0, process INTEGER 0 0, clientledger INTEGER 0 0, cliupdaterec INTEGER 0 0, cliviewrec INTEGER 0 0, clitrans INTEGER 0 0, cliallreports INTEGER 0 0, clirecreports INTEGER 0 0, clicharts INTEGER 0 0, supplierledger INTEGER 0 0, supupdaterec INTEGER 0 0, supviewrec INTEGER 0 0, suptrans INTEGER 0 0, supallreports INTEGER 0 0, suprecreports INTEGER 0 0, nominalledger INTEGER 0 0, nomupdaterec INTEGER 0 0, nomviewrec INTEGER 0 0, nomtrans INTEGER 0 0, nomallreports INTEGER 0 0, nomrecreports INTEGER 0 0, timerec INTEGER 0 0, settingsmenu INTEGER 0 0, toolsmenu INTEGER 0 0, archive INTEGER 0 0, requestcheque INTEGER 0 0, processchequereq INTEGER 0 0, fecode TEXT  0, nummessages INTEGER  0, computername TEXT  0
the tests' options last: Users index: sqlite_autoindex_users_1 unique u - UserName NOCASE asc
the tests' options last: Vat_Rates columns: code INTEGER not null  1, details TEXT  0, rate REAL 0 0
the tests' options archive: ArchiveClients: ARC001|<null>|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|<null>|<null>
the tests' options archive: ArchiveMatters: ARC001|ARC001001|<null>|<null>|<null>|<null>|<null>|memo of ARC001001|0|0|0|0|2026-04-01|<null>|0|0
the tests' options archive: ArchiveTime: ARC001001|2025-09-01|12|R12|Line 12|UI|500000|5|D
the tests' options archive: ArchiveTime: ARC001001|2025-09-01|13|R13|Line 13|UL|500000|5|C
the tests' options archive: ArchiveTrans: ARC001001|2025-09-01|10|R10|Line 10|BP|1000000|0|OD
the tests' options archive: ArchiveTrans: ARC001001|2025-09-01|11|R11|Line 11|BR|1000000|0|OC
the tests' options archive: ArchiveUndertakings: ARC001001|2025-05-01|Keys|<null>||G
the tests' options archive: ArchiveClients columns: reference TEXT not null  1, oldreference TEXT  0, title TEXT  0, first_name TEXT  0, last_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, home_phone TEXT  0, takeondate TEXT  0, memo TEXT  0, partner TEXT  0, genref TEXT  0, taxnumber TEXT  0, postcode TEXT  0
the tests' options archive: ArchiveClients index: archiveclients_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
the tests' options archive: ArchiveClients index: sqlite_autoindex_archiveclients_1 unique pk - Reference NOCASE asc
the tests' options archive: ArchiveMatters columns: reference TEXT  0, number TEXT not null  1, oldreference TEXT  0, description_code TEXT  0, description TEXT  0, fee_earner TEXT  0, start_date TEXT  0, memo TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, undertaking INTEGER 0 0, archivedate TEXT  0, limitdate TEXT  0, budget INTEGER 0 0, settlevalue INTEGER 0 0
the tests' options archive: ArchiveMatters index: archivematters_client - c - Reference NOCASE asc
the tests' options archive: ArchiveMatters index: sqlite_autoindex_archivematters_1 unique pk - Number NOCASE asc
the tests' options archive: ArchiveTime columns: matter TEXT  0, date TEXT  0, number INTEGER  0, reference TEXT  0, details TEXT  0, type TEXT  0, net INTEGER  0, units INTEGER  0, debitcredit TEXT  0
the tests' options archive: ArchiveTime index: archivetime_matter - c - Matter NOCASE asc,Number BINARY asc
the tests' options archive: ArchiveTrans columns: matter TEXT  0, date TEXT  0, number INTEGER  0, reference TEXT  0, details TEXT  0, type TEXT  0, net INTEGER  0, vat INTEGER  0, debitcredit TEXT  0
the tests' options archive: ArchiveTrans index: archivetrans_date - c - Date BINARY asc,Matter NOCASE asc,Number BINARY asc
the tests' options archive: ArchiveTrans index: archivetrans_matter - c - Matter NOCASE asc,Number BINARY asc
the tests' options archive: ArchiveUndertakings columns: matterref TEXT  0, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
the tests' options archive: ArchiveUndertakings index: matterref - c - MatterRef NOCASE asc
supplier balances brought forward, nothing archived or deleted main: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|<null>|<null>|5
supplier balances brought forward, nothing archived or deleted main: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
supplier balances brought forward, nothing archived or deleted main: BankRecDetails: 5|a|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BankRecDetails: 6|b|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BillPayments: 9|1|8|1|1|0|0
supplier balances brought forward, nothing archived or deleted main: Bills: KEP001001|1|2000000|0|0|0|0|9|1|0||0
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|8|1
supplier balances brought forward, nothing archived or deleted main: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Counters: 0|1
supplier balances brought forward, nothing archived or deleted main: CreditorTrans: S2|12|0|C|0|<null>
supplier balances brought forward, nothing archived or deleted main: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001001|1|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001001|2|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001002|5|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: CLO001001|6|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: CLO001001|7|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: KEP001001|8|1|CC|2|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: KEP001001|9|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ZZZ999001|10|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Nominal: 0050|Account 0050|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 0100|Account 0100|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 4150|Account 4150|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|123|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 4999|Account|200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5110|Partner Current Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|2|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5120|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 4999|13|1|D|0|2026-04-01|200000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 5110|13|2|D|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7501|13|3|C|0|2026-04-01|0|8000000
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7650|13|4|C|0|2026-04-01|1000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7700|13|5|D|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7800|13|6|D|0|2026-04-01|700000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 8000|13|7|C|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 8200|13|8|D|0|2026-04-01|0|8000000
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 9000|13|9|C|0|2026-04-01|700000|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 0|13
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 10|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 11|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 12|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 1|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 2|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 3|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 4|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 5|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 6|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 7|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 8|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 9|0
supplier balances brought forward, nothing archived or deleted main: Settings1: 0|0|1|0|1|1|<null>||0
supplier balances brought forward, nothing archived or deleted main: SystemSettings: 14|0|I|1|4|<null>|<null>|0|1|0|<null>|2026-04-01|<null>|<null>|<null>|0|0|0|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ARC001001|3|1|D|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ARC001001|4|1|C|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ZZZ999001|11|1|C|0|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TransactionEdits: 1|<null>|<null>|<null>|8|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|1|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|1|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|2|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|3|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|4|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|5|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|6|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|7|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|8|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|8|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|9|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|9|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|10|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|11|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Balance Brought Forward|SI|Bal|0|0|1200000|12|0|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|1000000|13|4|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|3000000|13|7|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|700000|13|9|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||8000000|0|13|3|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|200000|13|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|13|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|13|5|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|700000|13|6|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||8000000|0|13|8|0|0
supplier balances brought forward, nothing archived or deleted main: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
supplier balances brought forward, nothing archived or deleted main: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BankRec columns: number INTEGER  1, bankcode TEXT  0, ref TEXT  0, amount INTEGER 0 0, type TEXT  0, date TEXT  0, reconciled INTEGER 0 0, recperiod INTEGER  0, recdate TEXT  0, detaillink INTEGER  0
supplier balances brought forward, nothing archived or deleted main: BankRec index: bankrec_bank - c - BankCode NOCASE asc,Reconciled BINARY asc,Date BINARY asc
supplier balances brought forward, nothing archived or deleted main: BankRecDetails columns: linknumber INTEGER  0, account TEXT  0, description TEXT  0, type TEXT  0, bramount INTEGER  0
supplier balances brought forward, nothing archived or deleted main: BankRecDetails index: bankrecdetails_link - c - LinkNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Batch_Details columns: username TEXT  0, matter TEXT  0, date TEXT  0, details TEXT  0, reference TEXT  0, gross INTEGER 0 0, net INTEGER 0 0, vat INTEGER 0 0, vatcode TEXT  0, weeknumber INTEGER  0, payee TEXT  0, suppcode TEXT  0, entrynumber INTEGER  0
supplier balances brought forward, nothing archived or deleted main: BillPayments columns: translink INTEGER not null  0, sublink INTEGER not null  0, paidtransnumber INTEGER  0, paidtranssub INTEGER  0, net INTEGER 0 0, vat INTEGER 0 0, tempstatus INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: BillPayments index: billpayments_link - c - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: BillPayments index: billpayments_paid - c - PaidTransNumber BINARY asc,PaidTransSub BINARY asc
supplier balances brought forward, nothing archived or deleted main: Bills columns: matterref TEXT not null  1, billnumber INTEGER not null  2, costsnet INTEGER 0 0, costsvat INTEGER 0 0, disbnet INTEGER 0 0, disbvat INTEGER 0 0, outstanding INTEGER 0 0, translink INTEGER  0, sublink INTEGER  0, canceled INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: Bills index: bills_link - c - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: Bills index: sqlite_autoindex_bills_1 unique pk - MatterRef NOCASE asc,BillNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: ChequeRequest columns: cr_daterequested TEXT  0, cr_reference TEXT  0, cr_details TEXT  0, cr_payee TEXT  0, cr_net INTEGER  0, cr_vat INTEGER  0, cr_gross INTEGER  0, cr_vatcode INTEGER  0, cr_requestedby TEXT  0, cr_bankac TEXT  0, cr_account TEXT  0, cr_chequetype TEXT  0, cr_processedby TEXT  0, cr_dateprocessed TEXT  0, cr_notes TEXT  0, cr_translink INTEGER  0, cr_ident INTEGER  1
supplier balances brought forward, nothing archived or deleted main: ChequeRequest index: chequerequest_account - c - CR_Account NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ChequeRequest index: chequerequest_processed - c - CR_ProcessedBy NOCASE asc,CR_DateRequested BINARY asc
supplier balances brought forward, nothing archived or deleted main: Cheques columns: idnumber INTEGER  1, payee TEXT  0, date TEXT  0, reference TEXT  0, amount INTEGER 0 0, account TEXT  0, ledgerref TEXT  0, transdetails TEXT  0, requestedby TEXT  0, printed INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: Cheques index: cheques_account - c - Account NOCASE asc,Printed BINARY asc
supplier balances brought forward, nothing archived or deleted main: ClientRefs columns: initials TEXT not null  1, number INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: ClientRefs index: sqlite_autoindex_clientrefs_1 unique pk - Initials NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: ClientTypes index: sqlite_autoindex_clienttypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details columns: reference TEXT not null  1, title TEXT  0, oldref TEXT  0, last_name TEXT  0, first_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, postcode TEXT  0, taxnumber TEXT  0, work_phone TEXT  0, home_phone TEXT  0, mobile_phone TEXT  0, email TEXT  0, fax TEXT  0, takeondate TEXT  0, will INTEGER 0 0, memo TEXT  0, partner TEXT  0, lastmatter INTEGER 0 0, clienttype TEXT  0, local TEXT  0, genref TEXT  0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted main: Client_Details index: client_details_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details index: client_details_oldref - c - OldRef NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details index: sqlite_autoindex_client_details_1 unique pk - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientsDB columns: clireference TEXT not null  1, number INTEGER not null  2, dbcode TEXT  0
supplier balances brought forward, nothing archived or deleted main: ClientsDB index: clientsdb_code - c - DBCode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientsDB index: sqlite_autoindex_clientsdb_1 unique pk - CliReference NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted main: CompanyDetails columns: companyname TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, vatnumber TEXT  0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted main: Counters columns: invoicenumber INTEGER  0, bankreclink INTEGER  0
supplier balances brought forward, nothing archived or deleted main: CreditorTrans columns: creditorref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, allocated INTEGER  0, paytrans INTEGER  0
supplier balances brought forward, nothing archived or deleted main: CreditorTrans index: creditortrans_creditor - c - CreditorRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: CreditorTrans index: sqlite_autoindex_creditortrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: CreditorTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: CreditorTypes index: sqlite_autoindex_creditortypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Creditors columns: reference TEXT not null  1, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, contact TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, web TEXT  0, memo TEXT  0, terms INTEGER  0, type TEXT  0, vatnumber TEXT  0, s239 INTEGER 0 0, indfirstname TEXT  0, indlastname TEXT  0, indaddress1 TEXT  0, indaddress2 TEXT  0, indaddress3 TEXT  0, indaddress4 TEXT  0, balance INTEGER 0 0, timestamp TEXT  0, defaultnominal TEXT  0, creditorlocked TEXT  0, bank TEXT  0, bic TEXT  0, iban TEXT  0
supplier balances brought forward, nothing archived or deleted main: Creditors index: creditors_name - c - Name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Creditors index: sqlite_autoindex_creditors_1 unique pk - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: DBCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: DBCodes index: sqlite_autoindex_dbcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: DeptCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: DeptCodes index: sqlite_autoindex_deptcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: FeeEarners columns: code TEXT not null  1, description TEXT  0, dept TEXT  0, grade TEXT  0, cost INTEGER 0 0, charge INTEGER 0 0, multi1 REAL  0, multi2 REAL  0, multi3 REAL  0, multi4 REAL  0
supplier balances brought forward, nothing archived or deleted main: FeeEarners index: sqlite_autoindex_feeearners_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: GeneralCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: GeneralCodes index: sqlite_autoindex_generalcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: GradeCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: GradeCodes index: sqlite_autoindex_gradecodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: InterestBands columns: bandnumber TEXT not null  1, amount INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: InterestBands index: sqlite_autoindex_interestbands_1 unique pk - BandNumber NOCASE asc
supplier balances brought forward, nothing archived or deleted main: InterestRates columns: idnumber INTEGER  1, band TEXT  0, ratedate TEXT  0, rate REAL  0
supplier balances brought forward, nothing archived or deleted main: InterestRates index: sqlite_autoindex_interestrates_1 unique u - Band NOCASE asc,RateDate BINARY asc
supplier balances brought forward, nothing archived or deleted main: InvoiceDefaults columns: header TEXT  0, footer TEXT  0, outlaytot INTEGER 0 0, sepoutlay INTEGER 0 0, headedpaper INTEGER 0 0, depthhead REAL 0 0, cnheader TEXT  0, cnfooter TEXT  0
supplier balances brought forward, nothing archived or deleted main: InvoiceDetail columns: details TEXT  0, netamount INTEGER  0, vatamount INTEGER  0, transtype TEXT  0, transdate TEXT  0, exclude INTEGER 0 0, vatcode INTEGER  0, itemnumber INTEGER  0, headerlink INTEGER  0
supplier balances brought forward, nothing archived or deleted main: InvoiceDetail index: invoicedetail_header - c - HeaderLink BINARY asc,ItemNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: InvoiceHeader columns: matter TEXT  0, billnumber INTEGER  0, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, description TEXT  0, entrylink INTEGER  1, invoicedate TEXT  0, printed INTEGER 0 0, doctype TEXT  0, invoicenumber TEXT  0
supplier balances brought forward, nothing archived or deleted main: InvoiceHeader index: invoiceheader_document unique c - Matter NOCASE asc,BillNumber BINARY asc,DocType NOCASE asc
supplier balances brought forward, nothing archived or deleted main: LocalityCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: LocalityCodes index: sqlite_autoindex_localitycodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, billstatus INTEGER 0 0, billnumber INTEGER 0 0, outnet INTEGER 0 0, outvat INTEGER 0 0, suppcode TEXT  0, transdate TEXT  0
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_bill - c - MatterRef NOCASE asc,BillNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_date - c - MatterRef NOCASE asc,TransDate BINARY asc,TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_suppcode - c - SuppCode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_unbilled - c - BillStatus BINARY asc,MatterRef NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: sqlite_autoindex_mattertrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: MatterTypes index: sqlite_autoindex_mattertypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details columns: number TEXT not null  1, reference TEXT  0, oldref TEXT  0, fee_earner TEXT  0, description_code TEXT  0, description TEXT  0, start_date TEXT  0, limitation_date TEXT  0, diary_date TEXT  0, budget INTEGER 0 0, transvalue INTEGER 0 0, loanvalue INTEGER 0 0, settlevalue INTEGER 0 0, memo TEXT  0, undertaking INTEGER 0 0, status TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, billnumber INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: matter_details_client - c - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: matter_details_feeearner - c - Fee_Earner NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: sqlite_autoindex_matter_details_1 unique pk - Number NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Messages columns: fromuser TEXT  0, touser TEXT  0, messdate TEXT  0, messread INTEGER 0 0, messsubject TEXT  0, messdetails TEXT  0, senderdelete INTEGER 0 0, receiverdelete INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: Messages index: messages_from - c - FromUser NOCASE asc,MessDate BINARY asc
supplier balances brought forward, nothing archived or deleted main: Messages index: messages_to - c - ToUser NOCASE asc,MessDate BINARY asc
supplier balances brought forward, nothing archived or deleted main: Nominal columns: code TEXT not null  1, description TEXT  0, balance INTEGER 0 0, period1 INTEGER 0 0, period2 INTEGER 0 0, period3 INTEGER 0 0, period4 INTEGER 0 0, period5 INTEGER 0 0, period6 INTEGER 0 0, period7 INTEGER 0 0, period8 INTEGER 0 0, period9 INTEGER 0 0, period10 INTEGER 0 0, period11 INTEGER 0 0, period12 INTEGER 0 0, budget1 INTEGER 0 0, budget2 INTEGER 0 0, budget3 INTEGER 0 0, budget4 INTEGER 0 0, budget5 INTEGER 0 0, budget6 INTEGER 0 0, budget7 INTEGER 0 0, budget8 INTEGER 0 0, budget9 INTEGER 0 0, budget10 INTEGER 0 0, budget11 INTEGER 0 0, budget12 INTEGER 0 0, lastyear1 INTEGER 0 0, lastyear2 INTEGER 0 0, lastyear3 INTEGER 0 0, lastyear4 INTEGER 0 0, lastyear5 INTEGER 0 0, lastyear6 INTEGER 0 0, lastyear7 INTEGER 0 0, lastyear8 INTEGER 0 0, lastyear9 INTEGER 0 0, lastyear10 INTEGER 0 0, lastyear11 INTEGER 0 0, lastyear12 INTEGER 0 0, transtype TEXT  0, controlaccount INTEGER 0 0, partnertype INTEGER 0 0, lastbankrec INTEGER 0 0, process INTEGER 0 0, username TEXT '' 0, timestamp TEXT  0, branch TEXT  0, designation TEXT  0, dateopened TEXT  0, dateclosed TEXT  0, sig1 TEXT  0, sig2 TEXT  0, sig3 TEXT  0, sig4 TEXT  0, sig5 TEXT  0, status TEXT 'O' 0, bic TEXT  0, iban TEXT  0, bankaccount INTEGER not null 0 0
supplier balances brought forward, nothing archived or deleted main: Nominal index: sqlite_autoindex_nominal_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans columns: nomcode TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, reversing INTEGER 0 0, transdate TEXT  0, transnet INTEGER  0, transvat INTEGER  0
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_code - c - NomCode NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_date - c - NomCode NOCASE asc,TransDate BINARY asc,DebitCredit NOCASE asc,TransNet BINARY asc,TransVat BINARY asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_linkcode - c - TransLink BINARY asc,SubLink BINARY asc,NomCode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_reversing - c - Reversing BINARY asc
supplier balances brought forward, nothing archived or deleted main: Payees columns: payeeid INTEGER  1, name TEXT  0
supplier balances brought forward, nothing archived or deleted main: Payees index: payees_name - c - Name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails columns: periodnumber INTEGER not null  1, transnumber INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: UpgradeDone columns: step INTEGER not null  1
supplier balances brought forward, nothing archived or deleted main: QuickDes columns: qdnumber INTEGER  0, qddescription TEXT  0, qdtype TEXT  0
supplier balances brought forward, nothing archived or deleted main: QuickDes index: qdtype - c - QDType NOCASE asc
supplier balances brought forward, nothing archived or deleted main: SavedBankRec columns: bankcode TEXT  0, ref TEXT  0, tdate TEXT  0, amount INTEGER  0, type TEXT  0, periodsaved INTEGER  0
supplier balances brought forward, nothing archived or deleted main: SavedBankRec index: savedbankrec_bank - c - BankCode NOCASE asc,PeriodSaved BINARY asc
supplier balances brought forward, nothing archived or deleted main: Settings1 columns: chequeledger INTEGER 0 0, exchequeref INTEGER 0 0, checkmonth INTEGER 0 0, version INTEGER  0, costsvat INTEGER  0, suppliervat INTEGER  0, defaultoffice TEXT  0, defaultclient TEXT  0, createinvoice INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: StandingJournals columns: number INTEGER not null  1, nomcode TEXT  0, details TEXT  0, amount INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: SystemSettings columns: transnumber INTEGER  0, dummy INTEGER  0, vattype TEXT  0, currentperiod INTEGER  0, currentmonth INTEGER  0, currency INTEGER  0, rate REAL  0, chequeprinting INTEGER 0 0, yearend INTEGER 0 0, s239limit INTEGER 0 0, timeunit INTEGER  0, obaldate TEXT  0, chequetype INTEGER  0, chequehoriz INTEGER  0, chequevert INTEGER  0, yearend1 INTEGER 0 0, timeref INTEGER 0 0, timeweeknum INTEGER 0 0, timemultiplier INTEGER 0 0, yearend2 INTEGER 0 0, yearend3 INTEGER 0 0, yearend4 INTEGER 0 0, setupdue INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: TimeTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, units INTEGER 0 0, weeknumber INTEGER  0, feeearner TEXT  0, status INTEGER 0 0, costamount INTEGER 0 0, multiplier INTEGER  0, actualtime INTEGER  0, billnumber INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: sqlite_autoindex_timetrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: timetrans_feeearnerlink - c - FeeEarner NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: timetrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TransactionEdits columns: editid INTEGER  1, editedat TEXT  0, username TEXT  0, computername TEXT  0, number INTEGER not null  0, subnumber INTEGER not null  0, olddate TEXT  0, oldreference TEXT  0, olddetails TEXT  0, newdate TEXT  0, newreference TEXT  0, newdetails TEXT  0, oldsuppcode TEXT  0, newsuppcode TEXT  0
supplier balances brought forward, nothing archived or deleted main: TransactionEdits index: transactionedits_number - c - Number BINARY asc,SubNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions columns: date TEXT  0, details TEXT  0, type TEXT  0, reference TEXT  0, vatcode TEXT  0, vat INTEGER 0 0, net INTEGER 0 0, number INTEGER not null  1, subnumber INTEGER not null  2, edited INTEGER 0 0, tempstatus INTEGER 0 0
supplier balances brought forward, nothing archived or deleted main: Transactions index: sqlite_autoindex_transactions_1 unique pk - Number BINARY asc,SubNumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions index: transactions_date - c - Date BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions index: transactions_type - c - Type NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted main: UndertakingTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted main: UndertakingTypes index: sqlite_autoindex_undertakingtypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Undertakings columns: matterref TEXT  0, idnumber INTEGER  1, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
supplier balances brought forward, nothing archived or deleted main: Undertakings index: matterref - c - MatterRef NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Users columns: number INTEGER  1, username TEXT not null  0, password TEXT  0, fullname TEXT  0, active INTEGER 0 0, timestamp TEXT  0, process INTEGER 0 0, clientledger INTEGER 0 0, cliupdaterec INTEGER 0 0, cliviewrec INTEGER 0 0, clitrans INTEGER 0 0, cliallreports INTEGER 0 0, clirecreports INTEGER 0 0, clicharts INTEGER 0 0, supplierledger INTEGER 0 0, supupdaterec INTEGER 0 0, supviewrec INTEGER 0 0, suptrans INTEGER 0 0, supallreports INTEGER 0 0, suprecreports INTEGER 0 0, nominalledger INTEGER 0 0, nomupdaterec INTEGER 0 0, nomviewrec INTEGER 0 0, nomtrans INTEGER 0 0, nomallreports INTEGER 0 0, nomrecreports INTEGER 0 0, timerec INTEGER 0 0, settingsmenu INTEGER 0 0, toolsmenu INTEGER 0 0, archive INTEGER 0 0, requestcheque INTEGER 0 0, processchequereq INTEGER 0 0, fecode TEXT  0, nummessages INTEGER  0, computername TEXT  0
supplier balances brought forward, nothing archived or deleted main: Users index: sqlite_autoindex_users_1 unique u - UserName NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Vat_Rates columns: code INTEGER not null  1, details TEXT  0, rate REAL 0 0
supplier balances brought forward, nothing archived or deleted last: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|4|<null>|5
supplier balances brought forward, nothing archived or deleted last: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
supplier balances brought forward, nothing archived or deleted last: BankRecDetails: 5|a|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BankRecDetails: 6|b|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BillPayments: 18|1|17|1|1|0|0
supplier balances brought forward, nothing archived or deleted last: BillPayments: 18|1|24|1|2|0|0
supplier balances brought forward, nothing archived or deleted last: Bills: KEP001001|1|2000000|0|0|0|0|18|1|0||0
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|17|1
supplier balances brought forward, nothing archived or deleted last: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Counters: 0|1
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S1|21|1|C|1000000|<null>
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S1|22|1|D|1000000|<null>
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S2|23|1|C|0|<null>
supplier balances brought forward, nothing archived or deleted last: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001001|10|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001001|11|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001002|14|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: CLO001001|15|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: CLO001001|16|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: KEP001001|17|1|CC|2|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: KEP001001|18|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ZZZ999001|19|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Nominal: 0050|Account 0050|1200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 0100|Account 0100|1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 4150|Account 4150|-2000000|0|0|123|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 4999|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 5120|Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 0050|23|2|D|0|2025-07-01|1200000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 0100|21|2|D|0|2025-06-01|1000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 4150|18|2|C|0|2025-09-01|2000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 5120|25|1|D|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7501|26|1|C|0|2025-09-01|0|8000000
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7650|10|2|C|0|2025-09-01|1000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7700|17|2|D|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7800|24|1|D|0|2025-09-01|700000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 8000|25|2|C|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 8200|26|2|D|0|2025-09-01|0|8000000
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 9000|24|2|C|0|2025-09-01|700000|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 0|1
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 10|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 11|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 12|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 1|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 2|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 3|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 4|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 5|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 6|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 7|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 8|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 9|0
supplier balances brought forward, nothing archived or deleted last: SavedBankRec: 7650|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Settings1: 0|0|1|0|1|1|<null>||0
supplier balances brought forward, nothing archived or deleted last: SystemSettings: 30|0|I|13|4|<null>|<null>|0|0|0|<null>|<null>|<null>|<null>|<null>|0|0|0|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ARC001001|12|1|D|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ARC001001|13|1|C|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ZZZ999001|20|1|C|0|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TransactionEdits: 1|<null>|<null>|<null>|17|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-02|Line 22|BP|R22|0|0|1000000|22|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|11|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|12|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|13|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|14|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|15|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|16|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|19|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|20|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 24|JC|R24|0|0|700000|24|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 24|JD|R24|0|0|700000|24|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 25|JC|R25|0|0|3000000|25|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 25|JD|R25|0|0|3000000|25|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|2|0|0
supplier balances brought forward, nothing archived or deleted last: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
supplier balances brought forward, nothing archived or deleted last: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BankRec columns: number INTEGER  1, bankcode TEXT  0, ref TEXT  0, amount INTEGER 0 0, type TEXT  0, date TEXT  0, reconciled INTEGER 0 0, recperiod INTEGER  0, recdate TEXT  0, detaillink INTEGER  0
supplier balances brought forward, nothing archived or deleted last: BankRec index: bankrec_bank - c - BankCode NOCASE asc,Reconciled BINARY asc,Date BINARY asc
supplier balances brought forward, nothing archived or deleted last: BankRecDetails columns: linknumber INTEGER  0, account TEXT  0, description TEXT  0, type TEXT  0, bramount INTEGER  0
supplier balances brought forward, nothing archived or deleted last: BankRecDetails index: bankrecdetails_link - c - LinkNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Batch_Details columns: username TEXT  0, matter TEXT  0, date TEXT  0, details TEXT  0, reference TEXT  0, gross INTEGER 0 0, net INTEGER 0 0, vat INTEGER 0 0, vatcode TEXT  0, weeknumber INTEGER  0, payee TEXT  0, suppcode TEXT  0, entrynumber INTEGER  0
supplier balances brought forward, nothing archived or deleted last: BillPayments columns: translink INTEGER not null  0, sublink INTEGER not null  0, paidtransnumber INTEGER  0, paidtranssub INTEGER  0, net INTEGER 0 0, vat INTEGER 0 0, tempstatus INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: BillPayments index: billpayments_link - c - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: BillPayments index: billpayments_paid - c - PaidTransNumber BINARY asc,PaidTransSub BINARY asc
supplier balances brought forward, nothing archived or deleted last: Bills columns: matterref TEXT not null  1, billnumber INTEGER not null  2, costsnet INTEGER 0 0, costsvat INTEGER 0 0, disbnet INTEGER 0 0, disbvat INTEGER 0 0, outstanding INTEGER 0 0, translink INTEGER  0, sublink INTEGER  0, canceled INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: Bills index: bills_link - c - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: Bills index: sqlite_autoindex_bills_1 unique pk - MatterRef NOCASE asc,BillNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: ChequeRequest columns: cr_daterequested TEXT  0, cr_reference TEXT  0, cr_details TEXT  0, cr_payee TEXT  0, cr_net INTEGER  0, cr_vat INTEGER  0, cr_gross INTEGER  0, cr_vatcode INTEGER  0, cr_requestedby TEXT  0, cr_bankac TEXT  0, cr_account TEXT  0, cr_chequetype TEXT  0, cr_processedby TEXT  0, cr_dateprocessed TEXT  0, cr_notes TEXT  0, cr_translink INTEGER  0, cr_ident INTEGER  1
supplier balances brought forward, nothing archived or deleted last: ChequeRequest index: chequerequest_account - c - CR_Account NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ChequeRequest index: chequerequest_processed - c - CR_ProcessedBy NOCASE asc,CR_DateRequested BINARY asc
supplier balances brought forward, nothing archived or deleted last: Cheques columns: idnumber INTEGER  1, payee TEXT  0, date TEXT  0, reference TEXT  0, amount INTEGER 0 0, account TEXT  0, ledgerref TEXT  0, transdetails TEXT  0, requestedby TEXT  0, printed INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: Cheques index: cheques_account - c - Account NOCASE asc,Printed BINARY asc
supplier balances brought forward, nothing archived or deleted last: ClientRefs columns: initials TEXT not null  1, number INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: ClientRefs index: sqlite_autoindex_clientrefs_1 unique pk - Initials NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: ClientTypes index: sqlite_autoindex_clienttypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details columns: reference TEXT not null  1, title TEXT  0, oldref TEXT  0, last_name TEXT  0, first_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, postcode TEXT  0, taxnumber TEXT  0, work_phone TEXT  0, home_phone TEXT  0, mobile_phone TEXT  0, email TEXT  0, fax TEXT  0, takeondate TEXT  0, will INTEGER 0 0, memo TEXT  0, partner TEXT  0, lastmatter INTEGER 0 0, clienttype TEXT  0, local TEXT  0, genref TEXT  0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted last: Client_Details index: client_details_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details index: client_details_oldref - c - OldRef NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details index: sqlite_autoindex_client_details_1 unique pk - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientsDB columns: clireference TEXT not null  1, number INTEGER not null  2, dbcode TEXT  0
supplier balances brought forward, nothing archived or deleted last: ClientsDB index: clientsdb_code - c - DBCode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientsDB index: sqlite_autoindex_clientsdb_1 unique pk - CliReference NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted last: CompanyDetails columns: companyname TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, vatnumber TEXT  0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted last: Counters columns: invoicenumber INTEGER  0, bankreclink INTEGER  0
supplier balances brought forward, nothing archived or deleted last: CreditorTrans columns: creditorref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, allocated INTEGER  0, paytrans INTEGER  0
supplier balances brought forward, nothing archived or deleted last: CreditorTrans index: creditortrans_creditor - c - CreditorRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: CreditorTrans index: sqlite_autoindex_creditortrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: CreditorTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: CreditorTypes index: sqlite_autoindex_creditortypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Creditors columns: reference TEXT not null  1, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, contact TEXT  0, phone TEXT  0, fax TEXT  0, email TEXT  0, web TEXT  0, memo TEXT  0, terms INTEGER  0, type TEXT  0, vatnumber TEXT  0, s239 INTEGER 0 0, indfirstname TEXT  0, indlastname TEXT  0, indaddress1 TEXT  0, indaddress2 TEXT  0, indaddress3 TEXT  0, indaddress4 TEXT  0, balance INTEGER 0 0, timestamp TEXT  0, defaultnominal TEXT  0, creditorlocked TEXT  0, bank TEXT  0, bic TEXT  0, iban TEXT  0
supplier balances brought forward, nothing archived or deleted last: Creditors index: creditors_name - c - Name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Creditors index: sqlite_autoindex_creditors_1 unique pk - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: DBCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: DBCodes index: sqlite_autoindex_dbcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: DeptCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: DeptCodes index: sqlite_autoindex_deptcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: FeeEarners columns: code TEXT not null  1, description TEXT  0, dept TEXT  0, grade TEXT  0, cost INTEGER 0 0, charge INTEGER 0 0, multi1 REAL  0, multi2 REAL  0, multi3 REAL  0, multi4 REAL  0
supplier balances brought forward, nothing archived or deleted last: FeeEarners index: sqlite_autoindex_feeearners_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: GeneralCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: GeneralCodes index: sqlite_autoindex_generalcodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: GradeCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: GradeCodes index: sqlite_autoindex_gradecodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: InterestBands columns: bandnumber TEXT not null  1, amount INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: InterestBands index: sqlite_autoindex_interestbands_1 unique pk - BandNumber NOCASE asc
supplier balances brought forward, nothing archived or deleted last: InterestRates columns: idnumber INTEGER  1, band TEXT  0, ratedate TEXT  0, rate REAL  0
supplier balances brought forward, nothing archived or deleted last: InterestRates index: sqlite_autoindex_interestrates_1 unique u - Band NOCASE asc,RateDate BINARY asc
supplier balances brought forward, nothing archived or deleted last: InvoiceDefaults columns: header TEXT  0, footer TEXT  0, outlaytot INTEGER 0 0, sepoutlay INTEGER 0 0, headedpaper INTEGER 0 0, depthhead REAL 0 0, cnheader TEXT  0, cnfooter TEXT  0
supplier balances brought forward, nothing archived or deleted last: InvoiceDetail columns: details TEXT  0, netamount INTEGER  0, vatamount INTEGER  0, transtype TEXT  0, transdate TEXT  0, exclude INTEGER 0 0, vatcode INTEGER  0, itemnumber INTEGER  0, headerlink INTEGER  0
supplier balances brought forward, nothing archived or deleted last: InvoiceDetail index: invoicedetail_header - c - HeaderLink BINARY asc,ItemNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: InvoiceHeader columns: matter TEXT  0, billnumber INTEGER  0, name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, description TEXT  0, entrylink INTEGER  1, invoicedate TEXT  0, printed INTEGER 0 0, doctype TEXT  0, invoicenumber TEXT  0
supplier balances brought forward, nothing archived or deleted last: InvoiceHeader index: invoiceheader_document unique c - Matter NOCASE asc,BillNumber BINARY asc,DocType NOCASE asc
supplier balances brought forward, nothing archived or deleted last: LocalityCodes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: LocalityCodes index: sqlite_autoindex_localitycodes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, billstatus INTEGER 0 0, billnumber INTEGER 0 0, outnet INTEGER 0 0, outvat INTEGER 0 0, suppcode TEXT  0, transdate TEXT  0
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_bill - c - MatterRef NOCASE asc,BillNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_date - c - MatterRef NOCASE asc,TransDate BINARY asc,TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_suppcode - c - SuppCode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_unbilled - c - BillStatus BINARY asc,MatterRef NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: sqlite_autoindex_mattertrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: MatterTypes index: sqlite_autoindex_mattertypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details columns: number TEXT not null  1, reference TEXT  0, oldref TEXT  0, fee_earner TEXT  0, description_code TEXT  0, description TEXT  0, start_date TEXT  0, limitation_date TEXT  0, diary_date TEXT  0, budget INTEGER 0 0, transvalue INTEGER 0 0, loanvalue INTEGER 0 0, settlevalue INTEGER 0 0, memo TEXT  0, undertaking INTEGER 0 0, status TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, billnumber INTEGER 0 0, username TEXT '' 0, process INTEGER 0 0, timestamp TEXT  0
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: matter_details_client - c - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: matter_details_feeearner - c - Fee_Earner NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: sqlite_autoindex_matter_details_1 unique pk - Number NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Messages columns: fromuser TEXT  0, touser TEXT  0, messdate TEXT  0, messread INTEGER 0 0, messsubject TEXT  0, messdetails TEXT  0, senderdelete INTEGER 0 0, receiverdelete INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: Messages index: messages_from - c - FromUser NOCASE asc,MessDate BINARY asc
supplier balances brought forward, nothing archived or deleted last: Messages index: messages_to - c - ToUser NOCASE asc,MessDate BINARY asc
supplier balances brought forward, nothing archived or deleted last: Nominal columns: code TEXT not null  1, description TEXT  0, balance INTEGER 0 0, period1 INTEGER 0 0, period2 INTEGER 0 0, period3 INTEGER 0 0, period4 INTEGER 0 0, period5 INTEGER 0 0, period6 INTEGER 0 0, period7 INTEGER 0 0, period8 INTEGER 0 0, period9 INTEGER 0 0, period10 INTEGER 0 0, period11 INTEGER 0 0, period12 INTEGER 0 0, budget1 INTEGER 0 0, budget2 INTEGER 0 0, budget3 INTEGER 0 0, budget4 INTEGER 0 0, budget5 INTEGER 0 0, budget6 INTEGER 0 0, budget7 INTEGER 0 0, budget8 INTEGER 0 0, budget9 INTEGER 0 0, budget10 INTEGER 0 0, budget11 INTEGER 0 0, budget12 INTEGER 0 0, lastyear1 INTEGER 0 0, lastyear2 INTEGER 0 0, lastyear3 INTEGER 0 0, lastyear4 INTEGER 0 0, lastyear5 INTEGER 0 0, lastyear6 INTEGER 0 0, lastyear7 INTEGER 0 0, lastyear8 INTEGER 0 0, lastyear9 INTEGER 0 0, lastyear10 INTEGER 0 0, lastyear11 INTEGER 0 0, lastyear12 INTEGER 0 0, transtype TEXT  0, controlaccount INTEGER 0 0, partnertype INTEGER 0 0, lastbankrec INTEGER 0 0, process INTEGER 0 0, username TEXT '' 0, timestamp TEXT  0, branch TEXT  0, designation TEXT  0, dateopened TEXT  0, dateclosed TEXT  0, sig1 TEXT  0, sig2 TEXT  0, sig3 TEXT  0, sig4 TEXT  0, sig5 TEXT  0, status TEXT 'O' 0, bic TEXT  0, iban TEXT  0, bankaccount INTEGER not null 0 0
supplier balances brought forward, nothing archived or deleted last: Nominal index: sqlite_autoindex_nominal_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans columns: nomcode TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, reversing INTEGER 0 0, transdate TEXT  0, transnet INTEGER  0, transvat INTEGER  0
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_code - c - NomCode NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_date - c - NomCode NOCASE asc,TransDate BINARY asc,DebitCredit NOCASE asc,TransNet BINARY asc,TransVat BINARY asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_linkcode - c - TransLink BINARY asc,SubLink BINARY asc,NomCode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_reversing - c - Reversing BINARY asc
supplier balances brought forward, nothing archived or deleted last: Payees columns: payeeid INTEGER  1, name TEXT  0
supplier balances brought forward, nothing archived or deleted last: Payees index: payees_name - c - Name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails columns: periodnumber INTEGER not null  1, transnumber INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: UpgradeDone columns: step INTEGER not null  1
supplier balances brought forward, nothing archived or deleted last: QuickDes columns: qdnumber INTEGER  0, qddescription TEXT  0, qdtype TEXT  0
supplier balances brought forward, nothing archived or deleted last: QuickDes index: qdtype - c - QDType NOCASE asc
supplier balances brought forward, nothing archived or deleted last: SavedBankRec columns: bankcode TEXT  0, ref TEXT  0, tdate TEXT  0, amount INTEGER  0, type TEXT  0, periodsaved INTEGER  0
supplier balances brought forward, nothing archived or deleted last: SavedBankRec index: savedbankrec_bank - c - BankCode NOCASE asc,PeriodSaved BINARY asc
supplier balances brought forward, nothing archived or deleted last: Settings1 columns: chequeledger INTEGER 0 0, exchequeref INTEGER 0 0, checkmonth INTEGER 0 0, version INTEGER  0, costsvat INTEGER  0, suppliervat INTEGER  0, defaultoffice TEXT  0, defaultclient TEXT  0, createinvoice INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: StandingJournals columns: number INTEGER not null  1, nomcode TEXT  0, details TEXT  0, amount INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: SystemSettings columns: transnumber INTEGER  0, dummy INTEGER  0, vattype TEXT  0, currentperiod INTEGER  0, currentmonth INTEGER  0, currency INTEGER  0, rate REAL  0, chequeprinting INTEGER 0 0, yearend INTEGER 0 0, s239limit INTEGER 0 0, timeunit INTEGER  0, obaldate TEXT  0, chequetype INTEGER  0, chequehoriz INTEGER  0, chequevert INTEGER  0, yearend1 INTEGER 0 0, timeref INTEGER 0 0, timeweeknum INTEGER 0 0, timemultiplier INTEGER 0 0, yearend2 INTEGER 0 0, yearend3 INTEGER 0 0, yearend4 INTEGER 0 0, setupdue INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: TimeTrans columns: matterref TEXT  0, translink INTEGER not null  0, sublink INTEGER not null  0, debitcredit TEXT  0, units INTEGER 0 0, weeknumber INTEGER  0, feeearner TEXT  0, status INTEGER 0 0, costamount INTEGER 0 0, multiplier INTEGER  0, actualtime INTEGER  0, billnumber INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: sqlite_autoindex_timetrans_1 unique u - TransLink BINARY asc,SubLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: timetrans_feeearnerlink - c - FeeEarner NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: timetrans_matter - c - MatterRef NOCASE asc,TransLink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TransactionEdits columns: editid INTEGER  1, editedat TEXT  0, username TEXT  0, computername TEXT  0, number INTEGER not null  0, subnumber INTEGER not null  0, olddate TEXT  0, oldreference TEXT  0, olddetails TEXT  0, newdate TEXT  0, newreference TEXT  0, newdetails TEXT  0, oldsuppcode TEXT  0, newsuppcode TEXT  0
supplier balances brought forward, nothing archived or deleted last: TransactionEdits index: transactionedits_number - c - Number BINARY asc,SubNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions columns: date TEXT  0, details TEXT  0, type TEXT  0, reference TEXT  0, vatcode TEXT  0, vat INTEGER 0 0, net INTEGER 0 0, number INTEGER not null  1, subnumber INTEGER not null  2, edited INTEGER 0 0, tempstatus INTEGER 0 0
supplier balances brought forward, nothing archived or deleted last: Transactions index: sqlite_autoindex_transactions_1 unique pk - Number BINARY asc,SubNumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions index: transactions_date - c - Date BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions index: transactions_type - c - Type NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted last: UndertakingTypes columns: code TEXT not null  1, description TEXT  0
supplier balances brought forward, nothing archived or deleted last: UndertakingTypes index: sqlite_autoindex_undertakingtypes_1 unique pk - Code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Undertakings columns: matterref TEXT  0, idnumber INTEGER  1, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
supplier balances brought forward, nothing archived or deleted last: Undertakings index: matterref - c - MatterRef NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Users columns: number INTEGER  1, username TEXT not null  0, password TEXT  0, fullname TEXT  0, active INTEGER 0 0, timestamp TEXT  0, process INTEGER 0 0, clientledger INTEGER 0 0, cliupdaterec INTEGER 0 0, cliviewrec INTEGER 0 0, clitrans INTEGER 0 0, cliallreports INTEGER 0 0, clirecreports INTEGER 0 0, clicharts INTEGER 0 0, supplierledger INTEGER 0 0, supupdaterec INTEGER 0 0, supviewrec INTEGER 0 0, suptrans INTEGER 0 0, supallreports INTEGER 0 0, suprecreports INTEGER 0 0, nominalledger INTEGER 0 0, nomupdaterec INTEGER 0 0, nomviewrec INTEGER 0 0, nomtrans INTEGER 0 0, nomallreports INTEGER 0 0, nomrecreports INTEGER 0 0, timerec INTEGER 0 0, settingsmenu INTEGER 0 0, toolsmenu INTEGER 0 0, archive INTEGER 0 0, requestcheque INTEGER 0 0, processchequereq INTEGER 0 0, fecode TEXT  0, nummessages INTEGER  0, computername TEXT  0
supplier balances brought forward, nothing archived or deleted last: Users index: sqlite_autoindex_users_1 unique u - UserName NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Vat_Rates columns: code INTEGER not null  1, details TEXT  0, rate REAL 0 0
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients: ARC001|<null>|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters: ARC001|ARC001001|<null>|<null>|<null>|<null>|<null>|memo of ARC001001|0|0|0|0|2026-04-01|<null>|0|0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime: ARC001001|2025-09-01|12|R12|Line 12|UI|500000|5|D
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime: ARC001001|2025-09-01|13|R13|Line 13|UL|500000|5|C
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans: ARC001001|2025-09-01|10|R10|Line 10|BP|1000000|0|OD
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans: ARC001001|2025-09-01|11|R11|Line 11|BR|1000000|0|OC
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings: ARC001001|2025-05-01|Keys|<null>||G
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients columns: reference TEXT not null  1, oldreference TEXT  0, title TEXT  0, first_name TEXT  0, last_name TEXT  0, address1 TEXT  0, address2 TEXT  0, address3 TEXT  0, address4 TEXT  0, home_phone TEXT  0, takeondate TEXT  0, memo TEXT  0, partner TEXT  0, genref TEXT  0, taxnumber TEXT  0, postcode TEXT  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients index: archiveclients_name - c - Last_Name NOCASE asc,First_Name NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients index: sqlite_autoindex_archiveclients_1 unique pk - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters columns: reference TEXT  0, number TEXT not null  1, oldreference TEXT  0, description_code TEXT  0, description TEXT  0, fee_earner TEXT  0, start_date TEXT  0, memo TEXT  0, office_bal INTEGER 0 0, client_bal INTEGER 0 0, time_bal INTEGER 0 0, undertaking INTEGER 0 0, archivedate TEXT  0, limitdate TEXT  0, budget INTEGER 0 0, settlevalue INTEGER 0 0
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters index: archivematters_client - c - Reference NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters index: sqlite_autoindex_archivematters_1 unique pk - Number NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime columns: matter TEXT  0, date TEXT  0, number INTEGER  0, reference TEXT  0, details TEXT  0, type TEXT  0, net INTEGER  0, units INTEGER  0, debitcredit TEXT  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime index: archivetime_matter - c - Matter NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans columns: matter TEXT  0, date TEXT  0, number INTEGER  0, reference TEXT  0, details TEXT  0, type TEXT  0, net INTEGER  0, vat INTEGER  0, debitcredit TEXT  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans index: archivetrans_date - c - Date BINARY asc,Matter NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans index: archivetrans_matter - c - Matter NOCASE asc,Number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings columns: matterref TEXT  0, dateofut TEXT  0, detailsofut TEXT  0, dischargedate TEXT  0, givenrecut TEXT  0, typeofut TEXT  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings index: matterref - c - MatterRef NOCASE asc
the tests' options main: UnitMarks columns: mark TEXT not null  1, made INTEGER not null  0
the tests' options main: UnitMarks index: sqlite_autoindex_unitmarks_1 unique pk - Mark BINARY asc
the tests' options main: UnitMarks index: unitmarks_made - c - Made BINARY asc
the tests' options last: UnitMarks columns: mark TEXT not null  1, made INTEGER not null  0
the tests' options last: UnitMarks index: sqlite_autoindex_unitmarks_1 unique pk - Mark BINARY asc
the tests' options last: UnitMarks index: unitmarks_made - c - Made BINARY asc
supplier balances brought forward, nothing archived or deleted main: UnitMarks columns: mark TEXT not null  1, made INTEGER not null  0
supplier balances brought forward, nothing archived or deleted main: UnitMarks index: sqlite_autoindex_unitmarks_1 unique pk - Mark BINARY asc
supplier balances brought forward, nothing archived or deleted main: UnitMarks index: unitmarks_made - c - Made BINARY asc
supplier balances brought forward, nothing archived or deleted last: UnitMarks columns: mark TEXT not null  1, made INTEGER not null  0
supplier balances brought forward, nothing archived or deleted last: UnitMarks index: sqlite_autoindex_unitmarks_1 unique pk - Mark BINARY asc
supplier balances brought forward, nothing archived or deleted last: UnitMarks index: unitmarks_made - c - Made BINARY asc
)books";

inline constexpr const char *kOnAServer = R"books(
the tests' options main: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
the tests' options main: BankRecDetails: 6|b|<null>|<null>|<null>
the tests' options main: BillPayments: 3|1|2|1|1|0|0
the tests' options main: Bills: KEP001001|1|2000000|0|0|0|0|3|1|0||0
the tests' options main: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
the tests' options main: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|2|1
the tests' options main: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
the tests' options main: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
the tests' options main: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
the tests' options main: Counters: 0|1
the tests' options main: CreditorTrans: S2|4|1|C|0|<null>
the tests' options main: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options main: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options main: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
the tests' options main: MatterTrans: ARC001002|1|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: KEP001001|2|1|CC|2|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: KEP001001|3|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options main: MatterTrans: ZZZ999001|5|0|OD|0|0|0|0||2026-04-01
the tests' options main: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|O|400000|0|0|0||0|<null>
the tests' options main: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
the tests' options main: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
the tests' options main: Nominal: 0050|Account 0050|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 0100|Account 0100|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 4150|Account 4150|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|123|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 4999|Account|200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5110|Partner Current Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|2|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 5120|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|7|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options main: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options main: NominalTrans: 4999|7|1|D|0|2026-04-01|200000|0
the tests' options main: NominalTrans: 5110|7|2|D|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 7501|7|3|C|0|2026-04-01|0|8000000
the tests' options main: NominalTrans: 7650|7|4|C|0|2026-04-01|1000000|0
the tests' options main: NominalTrans: 7700|7|5|D|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 7800|7|6|D|0|2026-04-01|700000|0
the tests' options main: NominalTrans: 8000|7|7|C|0|2026-04-01|3000000|0
the tests' options main: NominalTrans: 8200|7|8|D|0|2026-04-01|0|8000000
the tests' options main: NominalTrans: 9000|7|9|C|0|2026-04-01|700000|0
the tests' options main: PeriodicDetails: 0|7
the tests' options main: PeriodicDetails: 10|0
the tests' options main: PeriodicDetails: 11|0
the tests' options main: PeriodicDetails: 12|0
the tests' options main: PeriodicDetails: 1|0
the tests' options main: PeriodicDetails: 2|0
the tests' options main: PeriodicDetails: 3|0
the tests' options main: PeriodicDetails: 4|0
the tests' options main: PeriodicDetails: 5|0
the tests' options main: PeriodicDetails: 6|0
the tests' options main: PeriodicDetails: 7|0
the tests' options main: PeriodicDetails: 8|0
the tests' options main: PeriodicDetails: 9|0
the tests' options main: Settings1: 0|0|1|0|1|1|<null>||0
the tests' options main: SystemSettings: 8|0|I|1|4|<null>|<null>|0|1|0|<null>|2026-04-01|<null>|<null>|<null>|0|0|0|0|0|0|0|0
the tests' options main: TimeTrans: ZZZ999001|6|0|C|0|1||0|0|0|0|0
the tests' options main: TransactionEdits: 1|<null>|<null>|<null>|2|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
the tests' options main: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|4|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|1|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|2|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|2|2|0|0
the tests' options main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|3|1|0|0
the tests' options main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|3|2|0|0
the tests' options main: Transactions: 2026-04-01|Balance Brought Forward|BP|Bal|0|0|2500000|5|0|0|0
the tests' options main: Transactions: 2026-04-01|Balance Brought Forward|UC|Bal|0|0|300000|6|0|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|1000000|7|4|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|3000000|7|7|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|700000|7|9|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||8000000|0|7|3|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|200000|7|1|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|7|2|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|7|5|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|700000|7|6|0|0
the tests' options main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||8000000|0|7|8|0|0
the tests' options main: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options main: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options main: BankRec columns: number bigint identity not null  1, bankcode citext  0, ref citext  0, amount bigint 0 0, type citext  0, date text  0, reconciled bigint 0 0, recperiod bigint  0, recdate text  0, detaillink bigint  0
the tests' options main: BankRec index: bankrec_bank - c - bankcode NOCASE asc,reconciled BINARY asc,date BINARY asc
the tests' options main: BankRec index: bankrec_pkey unique pk - number BINARY asc
the tests' options main: BankRecDetails columns: linknumber bigint  0, account citext  0, description citext  0, type citext  0, bramount bigint  0
the tests' options main: BankRecDetails index: bankrecdetails_link - c - linknumber BINARY asc
the tests' options main: Batch_Details columns: username citext  0, matter citext  0, date text  0, details citext  0, reference citext  0, gross bigint 0 0, net bigint 0 0, vat bigint 0 0, vatcode citext  0, weeknumber bigint  0, payee citext  0, suppcode citext  0, entrynumber bigint  0
the tests' options main: BillPayments columns: translink bigint not null  0, sublink bigint not null  0, paidtransnumber bigint  0, paidtranssub bigint  0, net bigint 0 0, vat bigint 0 0, tempstatus bigint 0 0
the tests' options main: BillPayments index: billpayments_link - c - translink BINARY asc,sublink BINARY asc
the tests' options main: BillPayments index: billpayments_paid - c - paidtransnumber BINARY asc,paidtranssub BINARY asc
the tests' options main: Bills columns: matterref citext not null  1, billnumber bigint not null  2, costsnet bigint 0 0, costsvat bigint 0 0, disbnet bigint 0 0, disbvat bigint 0 0, outstanding bigint 0 0, translink bigint  0, sublink bigint  0, canceled bigint 0 0, username citext ''::citext 0, process bigint 0 0
the tests' options main: Bills index: bills_link - c - translink BINARY asc,sublink BINARY asc
the tests' options main: Bills index: bills_pkey unique pk - matterref NOCASE asc,billnumber BINARY asc
the tests' options main: ChequeRequest columns: cr_daterequested text  0, cr_reference citext  0, cr_details citext  0, cr_payee citext  0, cr_net bigint  0, cr_vat bigint  0, cr_gross bigint  0, cr_vatcode bigint  0, cr_requestedby citext  0, cr_bankac citext  0, cr_account citext  0, cr_chequetype citext  0, cr_processedby citext  0, cr_dateprocessed text  0, cr_notes citext  0, cr_translink bigint  0, cr_ident bigint identity not null  1
the tests' options main: ChequeRequest index: chequerequest_account - c - cr_account NOCASE asc
the tests' options main: ChequeRequest index: chequerequest_pkey unique pk - cr_ident BINARY asc
the tests' options main: ChequeRequest index: chequerequest_processed - c - cr_processedby NOCASE asc,cr_daterequested BINARY asc
the tests' options main: Cheques columns: idnumber bigint identity not null  1, payee citext  0, date text  0, reference citext  0, amount bigint 0 0, account citext  0, ledgerref citext  0, transdetails citext  0, requestedby citext  0, printed bigint 0 0
the tests' options main: Cheques index: cheques_account - c - account NOCASE asc,printed BINARY asc
the tests' options main: Cheques index: cheques_pkey unique pk - idnumber BINARY asc
the tests' options main: ClientRefs columns: initials citext not null  1, number bigint 0 0
the tests' options main: ClientRefs index: clientrefs_pkey unique pk - initials NOCASE asc
the tests' options main: ClientTypes columns: code citext not null  1, description citext  0
the tests' options main: ClientTypes index: clienttypes_pkey unique pk - code NOCASE asc
the tests' options main: Client_Details columns: reference citext not null  1, title citext  0, oldref citext  0, last_name citext  0, first_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, postcode citext  0, taxnumber citext  0, work_phone citext  0, home_phone citext  0, mobile_phone citext  0, email citext  0, fax citext  0, takeondate text  0, will bigint 0 0, memo citext  0, partner citext  0, lastmatter bigint 0 0, clienttype citext  0, local citext  0, genref citext  0, timestamp text  0
the tests' options main: Client_Details index: client_details_name - c - last_name NOCASE asc,first_name NOCASE asc
the tests' options main: Client_Details index: client_details_oldref - c - oldref NOCASE asc
the tests' options main: Client_Details index: client_details_pkey unique pk - reference NOCASE asc
the tests' options main: ClientsDB columns: clireference citext not null  1, number bigint not null  2, dbcode citext  0
the tests' options main: ClientsDB index: clientsdb_code - c - dbcode NOCASE asc
the tests' options main: ClientsDB index: clientsdb_pkey unique pk - clireference NOCASE asc,number BINARY asc
the tests' options main: CompanyDetails columns: companyname citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, phone citext  0, fax citext  0, email citext  0, vatnumber citext  0, timestamp text  0
the tests' options main: Counters columns: invoicenumber bigint  0, bankreclink bigint  0
the tests' options main: CreditorTrans columns: creditorref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, allocated bigint  0, paytrans bigint  0
the tests' options main: CreditorTrans index: creditortrans_creditor - c - creditorref NOCASE asc,translink BINARY asc
the tests' options main: CreditorTrans index: creditortrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options main: CreditorTypes columns: code citext not null  1, description citext  0
the tests' options main: CreditorTypes index: creditortypes_pkey unique pk - code NOCASE asc
the tests' options main: Creditors columns: reference citext not null  1, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, contact citext  0, phone citext  0, fax citext  0, email citext  0, web citext  0, memo citext  0, terms bigint  0, type citext  0, vatnumber citext  0, s239 bigint 0 0, indfirstname citext  0, indlastname citext  0, indaddress1 citext  0, indaddress2 citext  0, indaddress3 citext  0, indaddress4 citext  0, balance bigint 0 0, timestamp text  0, defaultnominal citext  0, creditorlocked citext  0, bank citext  0, bic citext  0, iban citext  0
the tests' options main: Creditors index: creditors_name - c - name NOCASE asc
the tests' options main: Creditors index: creditors_pkey unique pk - reference NOCASE asc
the tests' options main: DBCodes columns: code citext not null  1, description citext  0
the tests' options main: DBCodes index: dbcodes_pkey unique pk - code NOCASE asc
the tests' options main: DeptCodes columns: code citext not null  1, description citext  0
the tests' options main: DeptCodes index: deptcodes_pkey unique pk - code NOCASE asc
the tests' options main: FeeEarners columns: code citext not null  1, description citext  0, dept citext  0, grade citext  0, cost bigint 0 0, charge bigint 0 0, multi1 double precision  0, multi2 double precision  0, multi3 double precision  0, multi4 double precision  0
the tests' options main: FeeEarners index: feeearners_pkey unique pk - code NOCASE asc
the tests' options main: GeneralCodes columns: code citext not null  1, description citext  0
the tests' options main: GeneralCodes index: generalcodes_pkey unique pk - code NOCASE asc
the tests' options main: GradeCodes columns: code citext not null  1, description citext  0
the tests' options main: GradeCodes index: gradecodes_pkey unique pk - code NOCASE asc
the tests' options main: InterestBands columns: bandnumber citext not null  1, amount bigint 0 0
the tests' options main: InterestBands index: interestbands_pkey unique pk - bandnumber NOCASE asc
the tests' options main: InterestRates columns: idnumber bigint identity not null  1, band citext  0, ratedate text  0, rate double precision  0
the tests' options main: InterestRates index: interestrates_band_ratedate_key unique u - band NOCASE asc,ratedate BINARY asc
the tests' options main: InterestRates index: interestrates_pkey unique pk - idnumber BINARY asc
the tests' options main: InvoiceDefaults columns: header citext  0, footer citext  0, outlaytot bigint 0 0, sepoutlay bigint 0 0, headedpaper bigint 0 0, depthhead double precision 0 0, cnheader citext  0, cnfooter citext  0
the tests' options main: InvoiceDetail columns: details citext  0, netamount bigint  0, vatamount bigint  0, transtype citext  0, transdate text  0, exclude bigint 0 0, vatcode bigint  0, itemnumber bigint  0, headerlink bigint  0
the tests' options main: InvoiceDetail index: invoicedetail_header - c - headerlink BINARY asc,itemnumber BINARY asc
the tests' options main: InvoiceHeader columns: matter citext  0, billnumber bigint  0, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, description citext  0, entrylink bigint identity not null  1, invoicedate text  0, printed bigint 0 0, doctype citext  0, invoicenumber citext  0
the tests' options main: InvoiceHeader index: invoiceheader_document unique c - matter NOCASE asc,billnumber BINARY asc,doctype NOCASE asc
the tests' options main: InvoiceHeader index: invoiceheader_pkey unique pk - entrylink BINARY asc
the tests' options main: LocalityCodes columns: code citext not null  1, description citext  0
the tests' options main: LocalityCodes index: localitycodes_pkey unique pk - code NOCASE asc
the tests' options main: MatterTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, billstatus bigint 0 0, billnumber bigint 0 0, outnet bigint 0 0, outvat bigint 0 0, suppcode citext  0, transdate text  0
the tests' options main: MatterTrans index: mattertrans_bill - c - matterref NOCASE asc,billnumber BINARY asc
the tests' options main: MatterTrans index: mattertrans_date - c - matterref NOCASE asc,transdate BINARY asc,translink BINARY asc,sublink BINARY asc
the tests' options main: MatterTrans index: mattertrans_matter - c - matterref NOCASE asc,translink BINARY asc
the tests' options main: MatterTrans index: mattertrans_suppcode - c - suppcode NOCASE asc
the tests' options main: MatterTrans index: mattertrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options main: MatterTrans index: mattertrans_unbilled - c - billstatus BINARY asc,matterref NOCASE asc
the tests' options main: MatterTypes columns: code citext not null  1, description citext  0
the tests' options main: MatterTypes index: mattertypes_pkey unique pk - code NOCASE asc
the tests' options main: Matter_Details columns: number citext not null  1, reference citext  0, oldref citext  0, fee_earner citext  0, description_code citext  0, description citext  0, start_date text  0, limitation_date text  0, diary_date text  0, budget bigint 0 0, transvalue bigint 0 0, loanvalue bigint 0 0, settlevalue bigint 0 0, memo citext  0, undertaking bigint 0 0, status citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, billnumber bigint 0 0, username citext ''::citext 0, process bigint 0 0, timestamp text  0
the tests' options main: Matter_Details index: matter_details_client - c - reference NOCASE asc
the tests' options main: Matter_Details index: matter_details_feeearner - c - fee_earner NOCASE asc
the tests' options main: Matter_Details index: matter_details_pkey unique pk - number NOCASE asc
the tests' options main: Messages columns: fromuser citext  0, touser citext  0, messdate text  0, messread bigint 0 0, messsubject citext  0, messdetails citext  0, senderdelete bigint 0 0, receiverdelete bigint 0 0
the tests' options main: Messages index: messages_from - c - fromuser NOCASE asc,messdate BINARY asc
the tests' options main: Messages index: messages_to - c - touser NOCASE asc,messdate BINARY asc
the tests' options main: Nominal columns: code citext not null  1, description citext  0, balance bigint 0 0, period1 bigint 0 0, period2 bigint 0 0, period3 bigint 0 0, period4 bigint 0 0, period5 bigint 0 0, period6 bigint 0 0, period7 bigint 0 0, period8 bigint 0 0, period9 bigint 0 0, period10 bigint 0 0, period11 bigint 0 0, period12 bigint 0 0, budget1 bigint 0 0, budget2 bigint 0 0, budget3 bigint 0 0, budget4 bigint 0 0, budget5 bigint 0 0, budget6 bigint 0 0, budget7 bigint 0 0, budget8 bigint 0 0, budget9 bigint 0 0, budget10 bigint 0 0, budget11 bigint 0 0, budget12 bigint 0 0, lastyear1 bigint 0 0, lastyear2 bigint 0 0, lastyear3 bigint 0 0, lastyear4 bigint 0 0, lastyear5 bigint 0 0, lastyear6 bigint 0 0, lastyear7 bigint 0 0, lastyear8 bigint 0 0, lastyear9 bigint 0 0, lastyear10 bigint 0 0, lastyear11 bigint 0 0, lastyear12 bigint 0 0, transtype citext  0, controlaccount bigint 0 0, partnertype bigint 0 0, lastbankrec bigint 0 0, process bigint 0 0, username citext ''::citext 0, timestamp text  0, branch citext  0, designation citext  0, dateopened text  0, dateclosed text  0, sig1 citext  0, sig2 citext  0, sig3 citext  0, sig4 citext  0, sig5 citext  0, status citext 'O'::citext 0, bic citext  0, iban citext  0, bankaccount bigint not null 0 0
the tests' options main: Nominal index: nominal_pkey unique pk - code NOCASE asc
the tests' options main: NominalTrans columns: nomcode citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, reversing bigint 0 0, transdate text  0, transnet bigint  0, transvat bigint  0
the tests' options main: NominalTrans index: nominaltrans_code - c - nomcode NOCASE asc,translink BINARY asc
the tests' options main: NominalTrans index: nominaltrans_date - c - nomcode NOCASE asc,transdate BINARY asc,debitcredit NOCASE asc,transnet BINARY asc,transvat BINARY asc
the tests' options main: NominalTrans index: nominaltrans_linkcode - c - translink BINARY asc,sublink BINARY asc,nomcode NOCASE asc
the tests' options main: NominalTrans index: nominaltrans_reversing - c - reversing BINARY asc
the tests' options main: Payees columns: payeeid bigint identity not null  1, name citext  0
the tests' options main: Payees index: payees_name - c - name NOCASE asc
the tests' options main: Payees index: payees_pkey unique pk - payeeid BINARY asc
the tests' options main: PeriodicDetails columns: periodnumber bigint not null  1, transnumber bigint 0 0
the tests' options main: UpgradeDone columns: step bigint not null  1
the tests' options main: UpgradeDone index: upgradedone_pkey unique pk - step BINARY asc
the tests' options main: PeriodicDetails index: periodicdetails_pkey unique pk - periodnumber BINARY asc
the tests' options main: QuickDes columns: qdnumber bigint  0, qddescription citext  0, qdtype citext  0
the tests' options main: QuickDes index: qdtype - c - qdtype NOCASE asc
the tests' options main: SavedBankRec columns: bankcode citext  0, ref citext  0, tdate text  0, amount bigint  0, type citext  0, periodsaved bigint  0
the tests' options main: SavedBankRec index: savedbankrec_bank - c - bankcode NOCASE asc,periodsaved BINARY asc
the tests' options main: Settings1 columns: chequeledger bigint 0 0, exchequeref bigint 0 0, checkmonth bigint 0 0, version bigint  0, costsvat bigint  0, suppliervat bigint  0, defaultoffice citext  0, defaultclient citext  0, createinvoice bigint 0 0
the tests' options main: StandingJournals columns: number bigint not null  1, nomcode citext  0, details citext  0, amount bigint 0 0
the tests' options main: StandingJournals index: standingjournals_pkey unique pk - number BINARY asc
the tests' options main: SystemSettings columns: transnumber bigint  0, dummy bigint  0, vattype citext  0, currentperiod bigint  0, currentmonth bigint  0, currency bigint  0, rate double precision  0, chequeprinting bigint 0 0, yearend bigint 0 0, s239limit bigint 0 0, timeunit bigint  0, obaldate text  0, chequetype bigint  0, chequehoriz bigint  0, chequevert bigint  0, yearend1 bigint 0 0, timeref bigint 0 0, timeweeknum bigint 0 0, timemultiplier bigint 0 0, yearend2 bigint 0 0, yearend3 bigint 0 0, yearend4 bigint 0 0, setupdue bigint 0 0
the tests' options main: TimeTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, units bigint 0 0, weeknumber bigint  0, feeearner citext  0, status bigint 0 0, costamount bigint 0 0, multiplier bigint  0, actualtime bigint  0, billnumber bigint 0 0
the tests' options main: TimeTrans index: timetrans_feeearnerlink - c - feeearner NOCASE asc,translink BINARY asc
the tests' options main: TimeTrans index: timetrans_matter - c - matterref NOCASE asc,translink BINARY asc
the tests' options main: TimeTrans index: timetrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options main: TransactionEdits columns: editid bigint identity not null  1, editedat text  0, username citext  0, computername citext  0, number bigint not null  0, subnumber bigint not null  0, olddate text  0, oldreference citext  0, olddetails citext  0, newdate text  0, newreference citext  0, newdetails citext  0, oldsuppcode citext  0, newsuppcode citext  0
the tests' options main: TransactionEdits index: transactionedits_number - c - number BINARY asc,subnumber BINARY asc
the tests' options main: TransactionEdits index: transactionedits_pkey unique pk - editid BINARY asc
the tests' options main: Transactions columns: date text  0, details citext  0, type citext  0, reference citext  0, vatcode citext  0, vat bigint 0 0, net bigint 0 0, number bigint not null  1, subnumber bigint not null  2, edited bigint 0 0, tempstatus bigint 0 0
the tests' options main: Transactions index: transactions_date - c - date BINARY asc
the tests' options main: Transactions index: transactions_pkey unique pk - number BINARY asc,subnumber BINARY asc
the tests' options main: Transactions index: transactions_type - c - type NOCASE asc,number BINARY asc
the tests' options main: UndertakingTypes columns: code citext not null  1, description citext  0
the tests' options main: UndertakingTypes index: undertakingtypes_pkey unique pk - code NOCASE asc
the tests' options main: Undertakings columns: matterref citext  0, idnumber bigint identity not null  1, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
the tests' options main: Undertakings index: matterref - c - matterref NOCASE asc
the tests' options main: Undertakings index: undertakings_pkey unique pk - idnumber BINARY asc
the tests' options main: Users columns: number bigint identity not null  1, username citext not null  0, password text  0, fullname citext  0, active bigint 0 0, timestamp text  0, process bigint 0 0, clientledger bigint 0 0, cliupdaterec bigint 0 0, cliviewrec bigint 0 0, clitrans bigint 0 0, cliallreports bigint 0 0, clirecreports bigint 0 0, clicharts bigint 0 0, supplierledger bigint 0 0, supupdaterec bigint 0 0, supviewrec bigint 0 0, suptrans bigint 0 0, supallreports bigint 0 0, suprecreports bigint 0 0, nominalledger bigint 0 0, nomupdaterec bigint 0 0, nomviewrec bigint 0 0, nomtrans bigint 0 0, nomallreports bigint 0 0, nomrecreports bigint 0 0, timerec bigint 0 0, settingsmenu bigint 0 0, toolsmenu bigint 0 0, archive bigint 0 0, requestcheque bigint 0 0, processchequereq bigint 0 0, fecode citext  0, nummessages bigint  0, computername citext  0
the tests' options main: Users index: users_pkey unique pk - number BINARY asc
the tests' options main: Users index: users_username_key unique u - username NOCASE asc
the tests' options main: Vat_Rates columns: code bigint not null  1, details citext  0, rate double precision 0 0
the tests' options main: Vat_Rates index: vat_rates_pkey unique pk - code BINARY asc
the tests' options last: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|4|<null>|5
the tests' options last: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
the tests' options last: BankRecDetails: 5|a|<null>|<null>|<null>
the tests' options last: BankRecDetails: 6|b|<null>|<null>|<null>
the tests' options last: BillPayments: 18|1|17|1|1|0|0
the tests' options last: BillPayments: 18|1|24|1|2|0|0
the tests' options last: Bills: KEP001001|1|2000000|0|0|0|0|18|1|0||0
the tests' options last: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
the tests' options last: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
the tests' options last: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|17|1
the tests' options last: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
the tests' options last: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
the tests' options last: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
the tests' options last: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
the tests' options last: Counters: 0|1
the tests' options last: CreditorTrans: S1|21|1|C|1000000|<null>
the tests' options last: CreditorTrans: S1|22|1|D|1000000|<null>
the tests' options last: CreditorTrans: S2|23|1|C|0|<null>
the tests' options last: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options last: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
the tests' options last: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
the tests' options last: MatterTrans: ARC001001|10|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ARC001001|11|1|OC|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ARC001002|14|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: CLO001001|15|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: CLO001001|16|1|OC|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: KEP001001|17|1|CC|2|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: KEP001001|18|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: MatterTrans: ZZZ999001|19|1|OD|0|0|0|0|<null>|2025-09-01
the tests' options last: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
the tests' options last: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
the tests' options last: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
the tests' options last: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
the tests' options last: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
the tests' options last: Nominal: 0050|Account 0050|1200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 0100|Account 0100|1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 4150|Account 4150|-2000000|0|0|123|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 4999|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 5120|Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
the tests' options last: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
the tests' options last: NominalTrans: 0050|23|2|D|0|2025-07-01|1200000|0
the tests' options last: NominalTrans: 0100|21|2|D|0|2025-06-01|1000000|0
the tests' options last: NominalTrans: 4150|18|2|C|0|2025-09-01|2000000|0
the tests' options last: NominalTrans: 5120|25|1|D|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 7501|26|1|C|0|2025-09-01|0|8000000
the tests' options last: NominalTrans: 7650|10|2|C|0|2025-09-01|1000000|0
the tests' options last: NominalTrans: 7700|17|2|D|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 7800|24|1|D|0|2025-09-01|700000|0
the tests' options last: NominalTrans: 8000|25|2|C|0|2025-09-01|3000000|0
the tests' options last: NominalTrans: 8200|26|2|D|0|2025-09-01|0|8000000
the tests' options last: NominalTrans: 9000|24|2|C|0|2025-09-01|700000|0
the tests' options last: PeriodicDetails: 0|1
the tests' options last: PeriodicDetails: 10|0
the tests' options last: PeriodicDetails: 11|0
the tests' options last: PeriodicDetails: 12|0
the tests' options last: PeriodicDetails: 1|0
the tests' options last: PeriodicDetails: 2|0
the tests' options last: PeriodicDetails: 3|0
the tests' options last: PeriodicDetails: 4|0
the tests' options last: PeriodicDetails: 5|0
the tests' options last: PeriodicDetails: 6|0
the tests' options last: PeriodicDetails: 7|0
the tests' options last: PeriodicDetails: 8|0
the tests' options last: PeriodicDetails: 9|0
the tests' options last: SavedBankRec: 7650|<null>|<null>|<null>|<null>|<null>
the tests' options last: Settings1: 0|0|1|0|1|1|<null>||0
the tests' options last: SystemSettings: 30|0|I|13|4|<null>|<null>|0|0|0|<null>|<null>|<null>|<null>|<null>|0|0|0|0|0|0|0|0
the tests' options last: TimeTrans: ARC001001|12|1|D|5|0|<null>|0|0|0|0|0
the tests' options last: TimeTrans: ARC001001|13|1|C|5|0|<null>|0|0|0|0|0
the tests' options last: TimeTrans: ZZZ999001|20|1|C|0|0|<null>|0|0|0|0|0
the tests' options last: TransactionEdits: 1|<null>|<null>|<null>|17|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
the tests' options last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|1|0|0
the tests' options last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|2|0|0
the tests' options last: Transactions: 2025-06-02|Line 22|BP|R22|0|0|1000000|22|1|0|0
the tests' options last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|1|0|0
the tests' options last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|11|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|12|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|13|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|14|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|15|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|16|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|19|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|20|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 24|JC|R24|0|0|700000|24|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 24|JD|R24|0|0|700000|24|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 25|JC|R25|0|0|3000000|25|2|0|0
the tests' options last: Transactions: 2025-09-01|Line 25|JD|R25|0|0|3000000|25|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|1|0|0
the tests' options last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|2|0|0
the tests' options last: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
the tests' options last: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options last: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
the tests' options last: BankRec columns: number bigint identity not null  1, bankcode citext  0, ref citext  0, amount bigint 0 0, type citext  0, date text  0, reconciled bigint 0 0, recperiod bigint  0, recdate text  0, detaillink bigint  0
the tests' options last: BankRec index: bankrec_bank - c - bankcode NOCASE asc,reconciled BINARY asc,date BINARY asc
the tests' options last: BankRec index: bankrec_pkey unique pk - number BINARY asc
the tests' options last: BankRecDetails columns: linknumber bigint  0, account citext  0, description citext  0, type citext  0, bramount bigint  0
the tests' options last: BankRecDetails index: bankrecdetails_link - c - linknumber BINARY asc
the tests' options last: Batch_Details columns: username citext  0, matter citext  0, date text  0, details citext  0, reference citext  0, gross bigint 0 0, net bigint 0 0, vat bigint 0 0, vatcode citext  0, weeknumber bigint  0, payee citext  0, suppcode citext  0, entrynumber bigint  0
the tests' options last: BillPayments columns: translink bigint not null  0, sublink bigint not null  0, paidtransnumber bigint  0, paidtranssub bigint  0, net bigint 0 0, vat bigint 0 0, tempstatus bigint 0 0
the tests' options last: BillPayments index: billpayments_link - c - translink BINARY asc,sublink BINARY asc
the tests' options last: BillPayments index: billpayments_paid - c - paidtransnumber BINARY asc,paidtranssub BINARY asc
the tests' options last: Bills columns: matterref citext not null  1, billnumber bigint not null  2, costsnet bigint 0 0, costsvat bigint 0 0, disbnet bigint 0 0, disbvat bigint 0 0, outstanding bigint 0 0, translink bigint  0, sublink bigint  0, canceled bigint 0 0, username citext ''::citext 0, process bigint 0 0
the tests' options last: Bills index: bills_link - c - translink BINARY asc,sublink BINARY asc
the tests' options last: Bills index: bills_pkey unique pk - matterref NOCASE asc,billnumber BINARY asc
the tests' options last: ChequeRequest columns: cr_daterequested text  0, cr_reference citext  0, cr_details citext  0, cr_payee citext  0, cr_net bigint  0, cr_vat bigint  0, cr_gross bigint  0, cr_vatcode bigint  0, cr_requestedby citext  0, cr_bankac citext  0, cr_account citext  0, cr_chequetype citext  0, cr_processedby citext  0, cr_dateprocessed text  0, cr_notes citext  0, cr_translink bigint  0, cr_ident bigint identity not null  1
the tests' options last: ChequeRequest index: chequerequest_account - c - cr_account NOCASE asc
the tests' options last: ChequeRequest index: chequerequest_pkey unique pk - cr_ident BINARY asc
the tests' options last: ChequeRequest index: chequerequest_processed - c - cr_processedby NOCASE asc,cr_daterequested BINARY asc
the tests' options last: Cheques columns: idnumber bigint identity not null  1, payee citext  0, date text  0, reference citext  0, amount bigint 0 0, account citext  0, ledgerref citext  0, transdetails citext  0, requestedby citext  0, printed bigint 0 0
the tests' options last: Cheques index: cheques_account - c - account NOCASE asc,printed BINARY asc
the tests' options last: Cheques index: cheques_pkey unique pk - idnumber BINARY asc
the tests' options last: ClientRefs columns: initials citext not null  1, number bigint 0 0
the tests' options last: ClientRefs index: clientrefs_pkey unique pk - initials NOCASE asc
the tests' options last: ClientTypes columns: code citext not null  1, description citext  0
the tests' options last: ClientTypes index: clienttypes_pkey unique pk - code NOCASE asc
the tests' options last: Client_Details columns: reference citext not null  1, title citext  0, oldref citext  0, last_name citext  0, first_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, postcode citext  0, taxnumber citext  0, work_phone citext  0, home_phone citext  0, mobile_phone citext  0, email citext  0, fax citext  0, takeondate text  0, will bigint 0 0, memo citext  0, partner citext  0, lastmatter bigint 0 0, clienttype citext  0, local citext  0, genref citext  0, timestamp text  0
the tests' options last: Client_Details index: client_details_name - c - last_name NOCASE asc,first_name NOCASE asc
the tests' options last: Client_Details index: client_details_oldref - c - oldref NOCASE asc
the tests' options last: Client_Details index: client_details_pkey unique pk - reference NOCASE asc
the tests' options last: ClientsDB columns: clireference citext not null  1, number bigint not null  2, dbcode citext  0
the tests' options last: ClientsDB index: clientsdb_code - c - dbcode NOCASE asc
the tests' options last: ClientsDB index: clientsdb_pkey unique pk - clireference NOCASE asc,number BINARY asc
the tests' options last: CompanyDetails columns: companyname citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, phone citext  0, fax citext  0, email citext  0, vatnumber citext  0, timestamp text  0
the tests' options last: Counters columns: invoicenumber bigint  0, bankreclink bigint  0
the tests' options last: CreditorTrans columns: creditorref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, allocated bigint  0, paytrans bigint  0
the tests' options last: CreditorTrans index: creditortrans_creditor - c - creditorref NOCASE asc,translink BINARY asc
the tests' options last: CreditorTrans index: creditortrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options last: CreditorTypes columns: code citext not null  1, description citext  0
the tests' options last: CreditorTypes index: creditortypes_pkey unique pk - code NOCASE asc
the tests' options last: Creditors columns: reference citext not null  1, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, contact citext  0, phone citext  0, fax citext  0, email citext  0, web citext  0, memo citext  0, terms bigint  0, type citext  0, vatnumber citext  0, s239 bigint 0 0, indfirstname citext  0, indlastname citext  0, indaddress1 citext  0, indaddress2 citext  0, indaddress3 citext  0, indaddress4 citext  0, balance bigint 0 0, timestamp text  0, defaultnominal citext  0, creditorlocked citext  0, bank citext  0, bic citext  0, iban citext  0
the tests' options last: Creditors index: creditors_name - c - name NOCASE asc
the tests' options last: Creditors index: creditors_pkey unique pk - reference NOCASE asc
the tests' options last: DBCodes columns: code citext not null  1, description citext  0
the tests' options last: DBCodes index: dbcodes_pkey unique pk - code NOCASE asc
the tests' options last: DeptCodes columns: code citext not null  1, description citext  0
the tests' options last: DeptCodes index: deptcodes_pkey unique pk - code NOCASE asc
the tests' options last: FeeEarners columns: code citext not null  1, description citext  0, dept citext  0, grade citext  0, cost bigint 0 0, charge bigint 0 0, multi1 double precision  0, multi2 double precision  0, multi3 double precision  0, multi4 double precision  0
the tests' options last: FeeEarners index: feeearners_pkey unique pk - code NOCASE asc
the tests' options last: GeneralCodes columns: code citext not null  1, description citext  0
the tests' options last: GeneralCodes index: generalcodes_pkey unique pk - code NOCASE asc
the tests' options last: GradeCodes columns: code citext not null  1, description citext  0
the tests' options last: GradeCodes index: gradecodes_pkey unique pk - code NOCASE asc
the tests' options last: InterestBands columns: bandnumber citext not null  1, amount bigint 0 0
the tests' options last: InterestBands index: interestbands_pkey unique pk - bandnumber NOCASE asc
the tests' options last: InterestRates columns: idnumber bigint identity not null  1, band citext  0, ratedate text  0, rate double precision  0
the tests' options last: InterestRates index: interestrates_band_ratedate_key unique u - band NOCASE asc,ratedate BINARY asc
the tests' options last: InterestRates index: interestrates_pkey unique pk - idnumber BINARY asc
the tests' options last: InvoiceDefaults columns: header citext  0, footer citext  0, outlaytot bigint 0 0, sepoutlay bigint 0 0, headedpaper bigint 0 0, depthhead double precision 0 0, cnheader citext  0, cnfooter citext  0
the tests' options last: InvoiceDetail columns: details citext  0, netamount bigint  0, vatamount bigint  0, transtype citext  0, transdate text  0, exclude bigint 0 0, vatcode bigint  0, itemnumber bigint  0, headerlink bigint  0
the tests' options last: InvoiceDetail index: invoicedetail_header - c - headerlink BINARY asc,itemnumber BINARY asc
the tests' options last: InvoiceHeader columns: matter citext  0, billnumber bigint  0, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, description citext  0, entrylink bigint identity not null  1, invoicedate text  0, printed bigint 0 0, doctype citext  0, invoicenumber citext  0
the tests' options last: InvoiceHeader index: invoiceheader_document unique c - matter NOCASE asc,billnumber BINARY asc,doctype NOCASE asc
the tests' options last: InvoiceHeader index: invoiceheader_pkey unique pk - entrylink BINARY asc
the tests' options last: LocalityCodes columns: code citext not null  1, description citext  0
the tests' options last: LocalityCodes index: localitycodes_pkey unique pk - code NOCASE asc
the tests' options last: MatterTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, billstatus bigint 0 0, billnumber bigint 0 0, outnet bigint 0 0, outvat bigint 0 0, suppcode citext  0, transdate text  0
the tests' options last: MatterTrans index: mattertrans_bill - c - matterref NOCASE asc,billnumber BINARY asc
the tests' options last: MatterTrans index: mattertrans_date - c - matterref NOCASE asc,transdate BINARY asc,translink BINARY asc,sublink BINARY asc
the tests' options last: MatterTrans index: mattertrans_matter - c - matterref NOCASE asc,translink BINARY asc
the tests' options last: MatterTrans index: mattertrans_suppcode - c - suppcode NOCASE asc
the tests' options last: MatterTrans index: mattertrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options last: MatterTrans index: mattertrans_unbilled - c - billstatus BINARY asc,matterref NOCASE asc
the tests' options last: MatterTypes columns: code citext not null  1, description citext  0
the tests' options last: MatterTypes index: mattertypes_pkey unique pk - code NOCASE asc
the tests' options last: Matter_Details columns: number citext not null  1, reference citext  0, oldref citext  0, fee_earner citext  0, description_code citext  0, description citext  0, start_date text  0, limitation_date text  0, diary_date text  0, budget bigint 0 0, transvalue bigint 0 0, loanvalue bigint 0 0, settlevalue bigint 0 0, memo citext  0, undertaking bigint 0 0, status citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, billnumber bigint 0 0, username citext ''::citext 0, process bigint 0 0, timestamp text  0
the tests' options last: Matter_Details index: matter_details_client - c - reference NOCASE asc
the tests' options last: Matter_Details index: matter_details_feeearner - c - fee_earner NOCASE asc
the tests' options last: Matter_Details index: matter_details_pkey unique pk - number NOCASE asc
the tests' options last: Messages columns: fromuser citext  0, touser citext  0, messdate text  0, messread bigint 0 0, messsubject citext  0, messdetails citext  0, senderdelete bigint 0 0, receiverdelete bigint 0 0
the tests' options last: Messages index: messages_from - c - fromuser NOCASE asc,messdate BINARY asc
the tests' options last: Messages index: messages_to - c - touser NOCASE asc,messdate BINARY asc
the tests' options last: Nominal columns: code citext not null  1, description citext  0, balance bigint 0 0, period1 bigint 0 0, period2 bigint 0 0, period3 bigint 0 0, period4 bigint 0 0, period5 bigint 0 0, period6 bigint 0 0, period7 bigint 0 0, period8 bigint 0 0, period9 bigint 0 0, period10 bigint 0 0, period11 bigint 0 0, period12 bigint 0 0, budget1 bigint 0 0, budget2 bigint 0 0, budget3 bigint 0 0, budget4 bigint 0 0, budget5 bigint 0 0, budget6 bigint 0 0, budget7 bigint 0 0, budget8 bigint 0 0, budget9 bigint 0 0, budget10 bigint 0 0, budget11 bigint 0 0, budget12 bigint 0 0, lastyear1 bigint 0 0, lastyear2 bigint 0 0, lastyear3 bigint 0 0, lastyear4 bigint 0 0, lastyear5 bigint 0 0, lastyear6 bigint 0 0, lastyear7 bigint 0 0, lastyear8 bigint 0 0, lastyear9 bigint 0 0, lastyear10 bigint 0 0, lastyear11 bigint 0 0, lastyear12 bigint 0 0, transtype citext  0, controlaccount bigint 0 0, partnertype bigint 0 0, lastbankrec bigint 0 0, process bigint 0 0, username citext ''::citext 0, timestamp text  0, branch citext  0, designation citext  0, dateopened text  0, dateclosed text  0, sig1 citext  0, sig2 citext  0, sig3 citext  0, sig4 citext  0, sig5 citext  0, status citext 'O'::citext 0, bic citext  0, iban citext  0, bankaccount bigint not null 0 0
the tests' options last: Nominal index: nominal_pkey unique pk - code NOCASE asc
the tests' options last: NominalTrans columns: nomcode citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, reversing bigint 0 0, transdate text  0, transnet bigint  0, transvat bigint  0
the tests' options last: NominalTrans index: nominaltrans_code - c - nomcode NOCASE asc,translink BINARY asc
the tests' options last: NominalTrans index: nominaltrans_date - c - nomcode NOCASE asc,transdate BINARY asc,debitcredit NOCASE asc,transnet BINARY asc,transvat BINARY asc
the tests' options last: NominalTrans index: nominaltrans_linkcode - c - translink BINARY asc,sublink BINARY asc,nomcode NOCASE asc
the tests' options last: NominalTrans index: nominaltrans_reversing - c - reversing BINARY asc
the tests' options last: Payees columns: payeeid bigint identity not null  1, name citext  0
the tests' options last: Payees index: payees_name - c - name NOCASE asc
the tests' options last: Payees index: payees_pkey unique pk - payeeid BINARY asc
the tests' options last: PeriodicDetails columns: periodnumber bigint not null  1, transnumber bigint 0 0
the tests' options last: UpgradeDone columns: step bigint not null  1
the tests' options last: UpgradeDone index: upgradedone_pkey unique pk - step BINARY asc
the tests' options last: PeriodicDetails index: periodicdetails_pkey unique pk - periodnumber BINARY asc
the tests' options last: QuickDes columns: qdnumber bigint  0, qddescription citext  0, qdtype citext  0
the tests' options last: QuickDes index: qdtype - c - qdtype NOCASE asc
the tests' options last: SavedBankRec columns: bankcode citext  0, ref citext  0, tdate text  0, amount bigint  0, type citext  0, periodsaved bigint  0
the tests' options last: SavedBankRec index: savedbankrec_bank - c - bankcode NOCASE asc,periodsaved BINARY asc
the tests' options last: Settings1 columns: chequeledger bigint 0 0, exchequeref bigint 0 0, checkmonth bigint 0 0, version bigint  0, costsvat bigint  0, suppliervat bigint  0, defaultoffice citext  0, defaultclient citext  0, createinvoice bigint 0 0
the tests' options last: StandingJournals columns: number bigint not null  1, nomcode citext  0, details citext  0, amount bigint 0 0
the tests' options last: StandingJournals index: standingjournals_pkey unique pk - number BINARY asc
the tests' options last: SystemSettings columns: transnumber bigint  0, dummy bigint  0, vattype citext  0, currentperiod bigint  0, currentmonth bigint  0, currency bigint  0, rate double precision  0, chequeprinting bigint 0 0, yearend bigint 0 0, s239limit bigint 0 0, timeunit bigint  0, obaldate text  0, chequetype bigint  0, chequehoriz bigint  0, chequevert bigint  0, yearend1 bigint 0 0, timeref bigint 0 0, timeweeknum bigint 0 0, timemultiplier bigint 0 0, yearend2 bigint 0 0, yearend3 bigint 0 0, yearend4 bigint 0 0, setupdue bigint 0 0
the tests' options last: TimeTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, units bigint 0 0, weeknumber bigint  0, feeearner citext  0, status bigint 0 0, costamount bigint 0 0, multiplier bigint  0, actualtime bigint  0, billnumber bigint 0 0
the tests' options last: TimeTrans index: timetrans_feeearnerlink - c - feeearner NOCASE asc,translink BINARY asc
the tests' options last: TimeTrans index: timetrans_matter - c - matterref NOCASE asc,translink BINARY asc
the tests' options last: TimeTrans index: timetrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
the tests' options last: TransactionEdits columns: editid bigint identity not null  1, editedat text  0, username citext  0, computername citext  0, number bigint not null  0, subnumber bigint not null  0, olddate text  0, oldreference citext  0, olddetails citext  0, newdate text  0, newreference citext  0, newdetails citext  0, oldsuppcode citext  0, newsuppcode citext  0
the tests' options last: TransactionEdits index: transactionedits_number - c - number BINARY asc,subnumber BINARY asc
the tests' options last: TransactionEdits index: transactionedits_pkey unique pk - editid BINARY asc
the tests' options last: Transactions columns: date text  0, details citext  0, type citext  0, reference citext  0, vatcode citext  0, vat bigint 0 0, net bigint 0 0, number bigint not null  1, subnumber bigint not null  2, edited bigint 0 0, tempstatus bigint 0 0
the tests' options last: Transactions index: transactions_date - c - date BINARY asc
the tests' options last: Transactions index: transactions_pkey unique pk - number BINARY asc,subnumber BINARY asc
the tests' options last: Transactions index: transactions_type - c - type NOCASE asc,number BINARY asc
the tests' options last: UndertakingTypes columns: code citext not null  1, description citext  0
the tests' options last: UndertakingTypes index: undertakingtypes_pkey unique pk - code NOCASE asc
the tests' options last: Undertakings columns: matterref citext  0, idnumber bigint identity not null  1, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
the tests' options last: Undertakings index: matterref - c - matterref NOCASE asc
the tests' options last: Undertakings index: undertakings_pkey unique pk - idnumber BINARY asc
the tests' options last: Users columns: number bigint identity not null  1, username citext not null  0, password text  0, fullname citext  0, active bigint 0 0, timestamp text  0, process bigint 0 0, clientledger bigint 0 0, cliupdaterec bigint 0 0, cliviewrec bigint 0 0, clitrans bigint 0 0, cliallreports bigint 0 0, clirecreports bigint 0 0, clicharts bigint 0 0, supplierledger bigint 0 0, supupdaterec bigint 0 0, supviewrec bigint 0 0, suptrans bigint 0 0, supallreports bigint 0 0, suprecreports bigint 0 0, nominalledger bigint 0 0, nomupdaterec bigint 0 0, nomviewrec bigint 0 0, nomtrans bigint 0 0, nomallreports bigint 0 0, nomrecreports bigint 0 0, timerec bigint 0 0, settingsmenu bigint 0 0, toolsmenu bigint 0 0, archive bigint 0 0, requestcheque bigint 0 0, processchequereq bigint 0 0, fecode citext  0, nummessages bigint  0, computername citext  0
the tests' options last: Users index: users_pkey unique pk - number BINARY asc
the tests' options last: Users index: users_username_key unique u - username NOCASE asc
the tests' options last: Vat_Rates columns: code bigint not null  1, details citext  0, rate double precision 0 0
the tests' options last: Vat_Rates index: vat_rates_pkey unique pk - code BINARY asc
the tests' options archive: ArchiveClients: ARC001|<null>|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|<null>|<null>
the tests' options archive: ArchiveMatters: ARC001|ARC001001|<null>|<null>|<null>|<null>|<null>|memo of ARC001001|0|0|0|0|2026-04-01|<null>|0|0
the tests' options archive: ArchiveTime: ARC001001|2025-09-01|12|R12|Line 12|UI|500000|5|D
the tests' options archive: ArchiveTime: ARC001001|2025-09-01|13|R13|Line 13|UL|500000|5|C
the tests' options archive: ArchiveTrans: ARC001001|2025-09-01|10|R10|Line 10|BP|1000000|0|OD
the tests' options archive: ArchiveTrans: ARC001001|2025-09-01|11|R11|Line 11|BR|1000000|0|OC
the tests' options archive: ArchiveUndertakings: ARC001001|2025-05-01|Keys|<null>||G
the tests' options archive: ArchiveClients columns: reference citext not null  1, oldreference citext  0, title citext  0, first_name citext  0, last_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, home_phone citext  0, takeondate text  0, memo citext  0, partner citext  0, genref citext  0, taxnumber citext  0, postcode citext  0
the tests' options archive: ArchiveClients index: archiveclients_name - c - last_name NOCASE asc,first_name NOCASE asc
the tests' options archive: ArchiveClients index: archiveclients_pkey unique pk - reference NOCASE asc
the tests' options archive: ArchiveMatters columns: reference citext  0, number citext not null  1, oldreference citext  0, description_code citext  0, description citext  0, fee_earner citext  0, start_date text  0, memo citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, undertaking bigint 0 0, archivedate text  0, limitdate text  0, budget bigint 0 0, settlevalue bigint 0 0
the tests' options archive: ArchiveMatters index: archivematters_client - c - reference NOCASE asc
the tests' options archive: ArchiveMatters index: archivematters_pkey unique pk - number NOCASE asc
the tests' options archive: ArchiveTime columns: matter citext  0, date text  0, number bigint  0, reference citext  0, details citext  0, type citext  0, net bigint  0, units bigint  0, debitcredit citext  0
the tests' options archive: ArchiveTime index: archivetime_matter - c - matter NOCASE asc,number BINARY asc
the tests' options archive: ArchiveTrans columns: matter citext  0, date text  0, number bigint  0, reference citext  0, details citext  0, type citext  0, net bigint  0, vat bigint  0, debitcredit citext  0
the tests' options archive: ArchiveTrans index: archivetrans_date - c - date BINARY asc,matter NOCASE asc,number BINARY asc
the tests' options archive: ArchiveTrans index: archivetrans_matter - c - matter NOCASE asc,number BINARY asc
the tests' options archive: ArchiveUndertakings columns: matterref citext  0, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
the tests' options archive: ArchiveUndertakings index: matterref - c - matterref NOCASE asc
supplier balances brought forward, nothing archived or deleted main: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|<null>|<null>|5
supplier balances brought forward, nothing archived or deleted main: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
supplier balances brought forward, nothing archived or deleted main: BankRecDetails: 5|a|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BankRecDetails: 6|b|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BillPayments: 9|1|8|1|1|0|0
supplier balances brought forward, nothing archived or deleted main: Bills: KEP001001|1|2000000|0|0|0|0|9|1|0||0
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
supplier balances brought forward, nothing archived or deleted main: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|8|1
supplier balances brought forward, nothing archived or deleted main: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Counters: 0|1
supplier balances brought forward, nothing archived or deleted main: CreditorTrans: S2|12|0|C|0|<null>
supplier balances brought forward, nothing archived or deleted main: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001001|1|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001001|2|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ARC001002|5|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: CLO001001|6|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: CLO001001|7|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: KEP001001|8|1|CC|2|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: KEP001001|9|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: MatterTrans: ZZZ999001|10|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
supplier balances brought forward, nothing archived or deleted main: Nominal: 0050|Account 0050|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 0100|Account 0100|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 4150|Account 4150|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|123|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 4999|Account|200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5110|Partner Current Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|2|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 5120|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|13|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted main: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 4999|13|1|D|0|2026-04-01|200000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 5110|13|2|D|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7501|13|3|C|0|2026-04-01|0|8000000
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7650|13|4|C|0|2026-04-01|1000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7700|13|5|D|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 7800|13|6|D|0|2026-04-01|700000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 8000|13|7|C|0|2026-04-01|3000000|0
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 8200|13|8|D|0|2026-04-01|0|8000000
supplier balances brought forward, nothing archived or deleted main: NominalTrans: 9000|13|9|C|0|2026-04-01|700000|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 0|13
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 10|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 11|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 12|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 1|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 2|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 3|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 4|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 5|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 6|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 7|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 8|0
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails: 9|0
supplier balances brought forward, nothing archived or deleted main: Settings1: 0|0|1|0|1|1|<null>||0
supplier balances brought forward, nothing archived or deleted main: SystemSettings: 14|0|I|1|4|<null>|<null>|0|1|0|<null>|2026-04-01|<null>|<null>|<null>|0|0|0|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ARC001001|3|1|D|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ARC001001|4|1|C|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TimeTrans: ZZZ999001|11|1|C|0|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted main: TransactionEdits: 1|<null>|<null>|<null>|8|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|1|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|1|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|2|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|3|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|4|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|5|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|6|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|7|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|8|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|8|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|9|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|9|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|10|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|11|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Balance Brought Forward|SI|Bal|0|0|1200000|12|0|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|1000000|13|4|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|3000000|13|7|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||0|700000|13|9|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JC|OBAL||8000000|0|13|3|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|200000|13|1|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|13|2|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|3000000|13|5|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||0|700000|13|6|0|0
supplier balances brought forward, nothing archived or deleted main: Transactions: 2026-04-01|Opening Balance|JD|OBAL||8000000|0|13|8|0|0
supplier balances brought forward, nothing archived or deleted main: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
supplier balances brought forward, nothing archived or deleted main: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted main: BankRec columns: number bigint identity not null  1, bankcode citext  0, ref citext  0, amount bigint 0 0, type citext  0, date text  0, reconciled bigint 0 0, recperiod bigint  0, recdate text  0, detaillink bigint  0
supplier balances brought forward, nothing archived or deleted main: BankRec index: bankrec_bank - c - bankcode NOCASE asc,reconciled BINARY asc,date BINARY asc
supplier balances brought forward, nothing archived or deleted main: BankRec index: bankrec_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted main: BankRecDetails columns: linknumber bigint  0, account citext  0, description citext  0, type citext  0, bramount bigint  0
supplier balances brought forward, nothing archived or deleted main: BankRecDetails index: bankrecdetails_link - c - linknumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Batch_Details columns: username citext  0, matter citext  0, date text  0, details citext  0, reference citext  0, gross bigint 0 0, net bigint 0 0, vat bigint 0 0, vatcode citext  0, weeknumber bigint  0, payee citext  0, suppcode citext  0, entrynumber bigint  0
supplier balances brought forward, nothing archived or deleted main: BillPayments columns: translink bigint not null  0, sublink bigint not null  0, paidtransnumber bigint  0, paidtranssub bigint  0, net bigint 0 0, vat bigint 0 0, tempstatus bigint 0 0
supplier balances brought forward, nothing archived or deleted main: BillPayments index: billpayments_link - c - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: BillPayments index: billpayments_paid - c - paidtransnumber BINARY asc,paidtranssub BINARY asc
supplier balances brought forward, nothing archived or deleted main: Bills columns: matterref citext not null  1, billnumber bigint not null  2, costsnet bigint 0 0, costsvat bigint 0 0, disbnet bigint 0 0, disbvat bigint 0 0, outstanding bigint 0 0, translink bigint  0, sublink bigint  0, canceled bigint 0 0, username citext ''::citext 0, process bigint 0 0
supplier balances brought forward, nothing archived or deleted main: Bills index: bills_link - c - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: Bills index: bills_pkey unique pk - matterref NOCASE asc,billnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: ChequeRequest columns: cr_daterequested text  0, cr_reference citext  0, cr_details citext  0, cr_payee citext  0, cr_net bigint  0, cr_vat bigint  0, cr_gross bigint  0, cr_vatcode bigint  0, cr_requestedby citext  0, cr_bankac citext  0, cr_account citext  0, cr_chequetype citext  0, cr_processedby citext  0, cr_dateprocessed text  0, cr_notes citext  0, cr_translink bigint  0, cr_ident bigint identity not null  1
supplier balances brought forward, nothing archived or deleted main: ChequeRequest index: chequerequest_account - c - cr_account NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ChequeRequest index: chequerequest_pkey unique pk - cr_ident BINARY asc
supplier balances brought forward, nothing archived or deleted main: ChequeRequest index: chequerequest_processed - c - cr_processedby NOCASE asc,cr_daterequested BINARY asc
supplier balances brought forward, nothing archived or deleted main: Cheques columns: idnumber bigint identity not null  1, payee citext  0, date text  0, reference citext  0, amount bigint 0 0, account citext  0, ledgerref citext  0, transdetails citext  0, requestedby citext  0, printed bigint 0 0
supplier balances brought forward, nothing archived or deleted main: Cheques index: cheques_account - c - account NOCASE asc,printed BINARY asc
supplier balances brought forward, nothing archived or deleted main: Cheques index: cheques_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: ClientRefs columns: initials citext not null  1, number bigint 0 0
supplier balances brought forward, nothing archived or deleted main: ClientRefs index: clientrefs_pkey unique pk - initials NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: ClientTypes index: clienttypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details columns: reference citext not null  1, title citext  0, oldref citext  0, last_name citext  0, first_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, postcode citext  0, taxnumber citext  0, work_phone citext  0, home_phone citext  0, mobile_phone citext  0, email citext  0, fax citext  0, takeondate text  0, will bigint 0 0, memo citext  0, partner citext  0, lastmatter bigint 0 0, clienttype citext  0, local citext  0, genref citext  0, timestamp text  0
supplier balances brought forward, nothing archived or deleted main: Client_Details index: client_details_name - c - last_name NOCASE asc,first_name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details index: client_details_oldref - c - oldref NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Client_Details index: client_details_pkey unique pk - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientsDB columns: clireference citext not null  1, number bigint not null  2, dbcode citext  0
supplier balances brought forward, nothing archived or deleted main: ClientsDB index: clientsdb_code - c - dbcode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: ClientsDB index: clientsdb_pkey unique pk - clireference NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted main: CompanyDetails columns: companyname citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, phone citext  0, fax citext  0, email citext  0, vatnumber citext  0, timestamp text  0
supplier balances brought forward, nothing archived or deleted main: Counters columns: invoicenumber bigint  0, bankreclink bigint  0
supplier balances brought forward, nothing archived or deleted main: CreditorTrans columns: creditorref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, allocated bigint  0, paytrans bigint  0
supplier balances brought forward, nothing archived or deleted main: CreditorTrans index: creditortrans_creditor - c - creditorref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted main: CreditorTrans index: creditortrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: CreditorTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: CreditorTypes index: creditortypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Creditors columns: reference citext not null  1, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, contact citext  0, phone citext  0, fax citext  0, email citext  0, web citext  0, memo citext  0, terms bigint  0, type citext  0, vatnumber citext  0, s239 bigint 0 0, indfirstname citext  0, indlastname citext  0, indaddress1 citext  0, indaddress2 citext  0, indaddress3 citext  0, indaddress4 citext  0, balance bigint 0 0, timestamp text  0, defaultnominal citext  0, creditorlocked citext  0, bank citext  0, bic citext  0, iban citext  0
supplier balances brought forward, nothing archived or deleted main: Creditors index: creditors_name - c - name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Creditors index: creditors_pkey unique pk - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: DBCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: DBCodes index: dbcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: DeptCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: DeptCodes index: deptcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: FeeEarners columns: code citext not null  1, description citext  0, dept citext  0, grade citext  0, cost bigint 0 0, charge bigint 0 0, multi1 double precision  0, multi2 double precision  0, multi3 double precision  0, multi4 double precision  0
supplier balances brought forward, nothing archived or deleted main: FeeEarners index: feeearners_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: GeneralCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: GeneralCodes index: generalcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: GradeCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: GradeCodes index: gradecodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: InterestBands columns: bandnumber citext not null  1, amount bigint 0 0
supplier balances brought forward, nothing archived or deleted main: InterestBands index: interestbands_pkey unique pk - bandnumber NOCASE asc
supplier balances brought forward, nothing archived or deleted main: InterestRates columns: idnumber bigint identity not null  1, band citext  0, ratedate text  0, rate double precision  0
supplier balances brought forward, nothing archived or deleted main: InterestRates index: interestrates_band_ratedate_key unique u - band NOCASE asc,ratedate BINARY asc
supplier balances brought forward, nothing archived or deleted main: InterestRates index: interestrates_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: InvoiceDefaults columns: header citext  0, footer citext  0, outlaytot bigint 0 0, sepoutlay bigint 0 0, headedpaper bigint 0 0, depthhead double precision 0 0, cnheader citext  0, cnfooter citext  0
supplier balances brought forward, nothing archived or deleted main: InvoiceDetail columns: details citext  0, netamount bigint  0, vatamount bigint  0, transtype citext  0, transdate text  0, exclude bigint 0 0, vatcode bigint  0, itemnumber bigint  0, headerlink bigint  0
supplier balances brought forward, nothing archived or deleted main: InvoiceDetail index: invoicedetail_header - c - headerlink BINARY asc,itemnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: InvoiceHeader columns: matter citext  0, billnumber bigint  0, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, description citext  0, entrylink bigint identity not null  1, invoicedate text  0, printed bigint 0 0, doctype citext  0, invoicenumber citext  0
supplier balances brought forward, nothing archived or deleted main: InvoiceHeader index: invoiceheader_document unique c - matter NOCASE asc,billnumber BINARY asc,doctype NOCASE asc
supplier balances brought forward, nothing archived or deleted main: InvoiceHeader index: invoiceheader_pkey unique pk - entrylink BINARY asc
supplier balances brought forward, nothing archived or deleted main: LocalityCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: LocalityCodes index: localitycodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, billstatus bigint 0 0, billnumber bigint 0 0, outnet bigint 0 0, outvat bigint 0 0, suppcode citext  0, transdate text  0
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_bill - c - matterref NOCASE asc,billnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_date - c - matterref NOCASE asc,transdate BINARY asc,translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_matter - c - matterref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_suppcode - c - suppcode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: MatterTrans index: mattertrans_unbilled - c - billstatus BINARY asc,matterref NOCASE asc
supplier balances brought forward, nothing archived or deleted main: MatterTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: MatterTypes index: mattertypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details columns: number citext not null  1, reference citext  0, oldref citext  0, fee_earner citext  0, description_code citext  0, description citext  0, start_date text  0, limitation_date text  0, diary_date text  0, budget bigint 0 0, transvalue bigint 0 0, loanvalue bigint 0 0, settlevalue bigint 0 0, memo citext  0, undertaking bigint 0 0, status citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, billnumber bigint 0 0, username citext ''::citext 0, process bigint 0 0, timestamp text  0
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: matter_details_client - c - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: matter_details_feeearner - c - fee_earner NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Matter_Details index: matter_details_pkey unique pk - number NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Messages columns: fromuser citext  0, touser citext  0, messdate text  0, messread bigint 0 0, messsubject citext  0, messdetails citext  0, senderdelete bigint 0 0, receiverdelete bigint 0 0
supplier balances brought forward, nothing archived or deleted main: Messages index: messages_from - c - fromuser NOCASE asc,messdate BINARY asc
supplier balances brought forward, nothing archived or deleted main: Messages index: messages_to - c - touser NOCASE asc,messdate BINARY asc
supplier balances brought forward, nothing archived or deleted main: Nominal columns: code citext not null  1, description citext  0, balance bigint 0 0, period1 bigint 0 0, period2 bigint 0 0, period3 bigint 0 0, period4 bigint 0 0, period5 bigint 0 0, period6 bigint 0 0, period7 bigint 0 0, period8 bigint 0 0, period9 bigint 0 0, period10 bigint 0 0, period11 bigint 0 0, period12 bigint 0 0, budget1 bigint 0 0, budget2 bigint 0 0, budget3 bigint 0 0, budget4 bigint 0 0, budget5 bigint 0 0, budget6 bigint 0 0, budget7 bigint 0 0, budget8 bigint 0 0, budget9 bigint 0 0, budget10 bigint 0 0, budget11 bigint 0 0, budget12 bigint 0 0, lastyear1 bigint 0 0, lastyear2 bigint 0 0, lastyear3 bigint 0 0, lastyear4 bigint 0 0, lastyear5 bigint 0 0, lastyear6 bigint 0 0, lastyear7 bigint 0 0, lastyear8 bigint 0 0, lastyear9 bigint 0 0, lastyear10 bigint 0 0, lastyear11 bigint 0 0, lastyear12 bigint 0 0, transtype citext  0, controlaccount bigint 0 0, partnertype bigint 0 0, lastbankrec bigint 0 0, process bigint 0 0, username citext ''::citext 0, timestamp text  0, branch citext  0, designation citext  0, dateopened text  0, dateclosed text  0, sig1 citext  0, sig2 citext  0, sig3 citext  0, sig4 citext  0, sig5 citext  0, status citext 'O'::citext 0, bic citext  0, iban citext  0, bankaccount bigint not null 0 0
supplier balances brought forward, nothing archived or deleted main: Nominal index: nominal_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans columns: nomcode citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, reversing bigint 0 0, transdate text  0, transnet bigint  0, transvat bigint  0
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_code - c - nomcode NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_date - c - nomcode NOCASE asc,transdate BINARY asc,debitcredit NOCASE asc,transnet BINARY asc,transvat BINARY asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_linkcode - c - translink BINARY asc,sublink BINARY asc,nomcode NOCASE asc
supplier balances brought forward, nothing archived or deleted main: NominalTrans index: nominaltrans_reversing - c - reversing BINARY asc
supplier balances brought forward, nothing archived or deleted main: Payees columns: payeeid bigint identity not null  1, name citext  0
supplier balances brought forward, nothing archived or deleted main: Payees index: payees_name - c - name NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Payees index: payees_pkey unique pk - payeeid BINARY asc
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails columns: periodnumber bigint not null  1, transnumber bigint 0 0
supplier balances brought forward, nothing archived or deleted main: UpgradeDone columns: step bigint not null  1
supplier balances brought forward, nothing archived or deleted main: UpgradeDone index: upgradedone_pkey unique pk - step BINARY asc
supplier balances brought forward, nothing archived or deleted main: PeriodicDetails index: periodicdetails_pkey unique pk - periodnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: QuickDes columns: qdnumber bigint  0, qddescription citext  0, qdtype citext  0
supplier balances brought forward, nothing archived or deleted main: QuickDes index: qdtype - c - qdtype NOCASE asc
supplier balances brought forward, nothing archived or deleted main: SavedBankRec columns: bankcode citext  0, ref citext  0, tdate text  0, amount bigint  0, type citext  0, periodsaved bigint  0
supplier balances brought forward, nothing archived or deleted main: SavedBankRec index: savedbankrec_bank - c - bankcode NOCASE asc,periodsaved BINARY asc
supplier balances brought forward, nothing archived or deleted main: Settings1 columns: chequeledger bigint 0 0, exchequeref bigint 0 0, checkmonth bigint 0 0, version bigint  0, costsvat bigint  0, suppliervat bigint  0, defaultoffice citext  0, defaultclient citext  0, createinvoice bigint 0 0
supplier balances brought forward, nothing archived or deleted main: StandingJournals columns: number bigint not null  1, nomcode citext  0, details citext  0, amount bigint 0 0
supplier balances brought forward, nothing archived or deleted main: StandingJournals index: standingjournals_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted main: SystemSettings columns: transnumber bigint  0, dummy bigint  0, vattype citext  0, currentperiod bigint  0, currentmonth bigint  0, currency bigint  0, rate double precision  0, chequeprinting bigint 0 0, yearend bigint 0 0, s239limit bigint 0 0, timeunit bigint  0, obaldate text  0, chequetype bigint  0, chequehoriz bigint  0, chequevert bigint  0, yearend1 bigint 0 0, timeref bigint 0 0, timeweeknum bigint 0 0, timemultiplier bigint 0 0, yearend2 bigint 0 0, yearend3 bigint 0 0, yearend4 bigint 0 0, setupdue bigint 0 0
supplier balances brought forward, nothing archived or deleted main: TimeTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, units bigint 0 0, weeknumber bigint  0, feeearner citext  0, status bigint 0 0, costamount bigint 0 0, multiplier bigint  0, actualtime bigint  0, billnumber bigint 0 0
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: timetrans_feeearnerlink - c - feeearner NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: timetrans_matter - c - matterref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TimeTrans index: timetrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted main: TransactionEdits columns: editid bigint identity not null  1, editedat text  0, username citext  0, computername citext  0, number bigint not null  0, subnumber bigint not null  0, olddate text  0, oldreference citext  0, olddetails citext  0, newdate text  0, newreference citext  0, newdetails citext  0, oldsuppcode citext  0, newsuppcode citext  0
supplier balances brought forward, nothing archived or deleted main: TransactionEdits index: transactionedits_number - c - number BINARY asc,subnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: TransactionEdits index: transactionedits_pkey unique pk - editid BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions columns: date text  0, details citext  0, type citext  0, reference citext  0, vatcode citext  0, vat bigint 0 0, net bigint 0 0, number bigint not null  1, subnumber bigint not null  2, edited bigint 0 0, tempstatus bigint 0 0
supplier balances brought forward, nothing archived or deleted main: Transactions index: transactions_date - c - date BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions index: transactions_pkey unique pk - number BINARY asc,subnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Transactions index: transactions_type - c - type NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted main: UndertakingTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted main: UndertakingTypes index: undertakingtypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Undertakings columns: matterref citext  0, idnumber bigint identity not null  1, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
supplier balances brought forward, nothing archived or deleted main: Undertakings index: matterref - c - matterref NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Undertakings index: undertakings_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted main: Users columns: number bigint identity not null  1, username citext not null  0, password text  0, fullname citext  0, active bigint 0 0, timestamp text  0, process bigint 0 0, clientledger bigint 0 0, cliupdaterec bigint 0 0, cliviewrec bigint 0 0, clitrans bigint 0 0, cliallreports bigint 0 0, clirecreports bigint 0 0, clicharts bigint 0 0, supplierledger bigint 0 0, supupdaterec bigint 0 0, supviewrec bigint 0 0, suptrans bigint 0 0, supallreports bigint 0 0, suprecreports bigint 0 0, nominalledger bigint 0 0, nomupdaterec bigint 0 0, nomviewrec bigint 0 0, nomtrans bigint 0 0, nomallreports bigint 0 0, nomrecreports bigint 0 0, timerec bigint 0 0, settingsmenu bigint 0 0, toolsmenu bigint 0 0, archive bigint 0 0, requestcheque bigint 0 0, processchequereq bigint 0 0, fecode citext  0, nummessages bigint  0, computername citext  0
supplier balances brought forward, nothing archived or deleted main: Users index: users_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted main: Users index: users_username_key unique u - username NOCASE asc
supplier balances brought forward, nothing archived or deleted main: Vat_Rates columns: code bigint not null  1, details citext  0, rate double precision 0 0
supplier balances brought forward, nothing archived or deleted main: Vat_Rates index: vat_rates_pkey unique pk - code BINARY asc
supplier balances brought forward, nothing archived or deleted last: BankRec: 1|7650|<null>|0|<null>|2025-03-01|1|4|<null>|5
supplier balances brought forward, nothing archived or deleted last: BankRec: 2|7650|<null>|0|<null>|2024-01-01|0|<null>|<null>|6
supplier balances brought forward, nothing archived or deleted last: BankRecDetails: 5|a|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BankRecDetails: 6|b|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BillPayments: 18|1|17|1|1|0|0
supplier balances brought forward, nothing archived or deleted last: BillPayments: 18|1|24|1|2|0|0
supplier balances brought forward, nothing archived or deleted last: Bills: KEP001001|1|2000000|0|0|0|0|18|1|0||0
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2025-01-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|0|3
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2025-12-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|0|2
supplier balances brought forward, nothing archived or deleted last: ChequeRequest: 2026-02-01|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|ANN|<null>|<null>|17|1
supplier balances brought forward, nothing archived or deleted last: Cheques: 1|printed|<null>|<null>|0|<null>|<null>|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Cheques: 2|waiting|<null>|<null>|0|<null>|<null>|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Client_Details: ARC001|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Client_Details: KEP001|<null>|<null>|Keeper|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|k|<null>|0|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Counters: 0|1
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S1|21|1|C|1000000|<null>
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S1|22|1|D|1000000|<null>
supplier balances brought forward, nothing archived or deleted last: CreditorTrans: S2|23|1|C|0|<null>
supplier balances brought forward, nothing archived or deleted last: Creditors: S1|Supplier S1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Creditors: S2|Supplier S2|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|<null>|<null>|<null>|<null>|<null>|<null>|-1200000|<null>|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: InvoiceDefaults: ***** Invoice *****||0|0|0|0|***** Credit Note *****|
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001001|10|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001001|11|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ARC001002|14|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: CLO001001|15|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: CLO001001|16|1|OC|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: KEP001001|17|1|CC|2|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: KEP001001|18|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: MatterTrans: ZZZ999001|19|1|OD|0|0|0|0|<null>|2025-09-01
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ARC001001|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001001|0|A|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ARC001002|ARC001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ARC001002|0|A|400000|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: CLO001001|CLO001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of CLO001001|0|C|0|0|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: KEP001001|KEP001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of KEP001001|0|O|2000000|3000000|0|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Matter_Details: ZZZ999001|ZZZ999|<null>|<null>|<null>|<null>|<null>|<null>|<null>|0|0|0|0|memo of ZZZ999001|0|O|2500000|0|-300000|0||0|<null>
supplier balances brought forward, nothing archived or deleted last: Nominal: 0050|Account 0050|1200000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 0100|Account 0100|1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 4150|Account 4150|-2000000|0|0|123|0|0|0|0|0|0|0|0|0|0|0|7|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 4999|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 5100|Account|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 5120|Account|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7500|Account 7500|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7501|Account 7501|-8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7503|Account 7503|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7504|Account 7504|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 7650|Account 7650|-1000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 7700|Account 7700|3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 7800|Account 7800|700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|30|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|1
supplier balances brought forward, nothing archived or deleted last: Nominal: 8000|Account 8000|-3000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|N|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 8200|Account 8200|8000000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|V|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: Nominal: 9000|Account 9000|-700000|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|G|0|0|0|0||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|O|<null>|<null>|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 0050|23|2|D|0|2025-07-01|1200000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 0100|21|2|D|0|2025-06-01|1000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 4150|18|2|C|0|2025-09-01|2000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 5120|25|1|D|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7501|26|1|C|0|2025-09-01|0|8000000
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7650|10|2|C|0|2025-09-01|1000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7700|17|2|D|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 7800|24|1|D|0|2025-09-01|700000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 8000|25|2|C|0|2025-09-01|3000000|0
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 8200|26|2|D|0|2025-09-01|0|8000000
supplier balances brought forward, nothing archived or deleted last: NominalTrans: 9000|24|2|C|0|2025-09-01|700000|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 0|1
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 10|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 11|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 12|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 1|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 2|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 3|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 4|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 5|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 6|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 7|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 8|0
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails: 9|0
supplier balances brought forward, nothing archived or deleted last: SavedBankRec: 7650|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Settings1: 0|0|1|0|1|1|<null>||0
supplier balances brought forward, nothing archived or deleted last: SystemSettings: 30|0|I|13|4|<null>|<null>|0|0|0|<null>|<null>|<null>|<null>|<null>|0|0|0|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ARC001001|12|1|D|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ARC001001|13|1|C|5|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TimeTrans: ZZZ999001|20|1|C|0|0|<null>|0|0|0|0|0
supplier balances brought forward, nothing archived or deleted last: TransactionEdits: 1|<null>|<null>|<null>|17|1|<null>|<null>|before|<null>|<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-01|Line 21|SI|R21|0|0|1000000|21|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-06-02|Line 22|BP|R22|0|0|1000000|22|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-07-01|Line 23|SI|R23|0|0|1200000|23|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 10|BP|R10|0|0|1000000|10|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 11|BR|R11|0|0|1000000|11|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 12|UI|R12|0|0|500000|12|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 13|UL|R13|0|0|500000|13|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 14|BP|R14|0|0|400000|14|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 15|BP|R15|0|0|250000|15|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 16|BR|R16|0|0|250000|16|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 17|BR|R17|0|0|3000000|17|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 18|CI|R18|0|0|2000000|18|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 19|BP|R19|0|0|2500000|19|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 20|UC|R20|0|0|300000|20|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 24|JC|R24|0|0|700000|24|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 24|JD|R24|0|0|700000|24|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 25|JC|R25|0|0|3000000|25|2|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 25|JD|R25|0|0|3000000|25|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|1|0|0
supplier balances brought forward, nothing archived or deleted last: Transactions: 2025-09-01|Line 26|JC|R26|0|8000000|0|26|2|0|0
supplier balances brought forward, nothing archived or deleted last: Undertakings: ARC001001|1|2025-05-01|Keys|<null>|<null>|G
supplier balances brought forward, nothing archived or deleted last: Users: 1|MANAGER|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: Users: 2|ANN|<null>|<null>|0|<null>|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted last: BankRec columns: number bigint identity not null  1, bankcode citext  0, ref citext  0, amount bigint 0 0, type citext  0, date text  0, reconciled bigint 0 0, recperiod bigint  0, recdate text  0, detaillink bigint  0
supplier balances brought forward, nothing archived or deleted last: BankRec index: bankrec_bank - c - bankcode NOCASE asc,reconciled BINARY asc,date BINARY asc
supplier balances brought forward, nothing archived or deleted last: BankRec index: bankrec_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted last: BankRecDetails columns: linknumber bigint  0, account citext  0, description citext  0, type citext  0, bramount bigint  0
supplier balances brought forward, nothing archived or deleted last: BankRecDetails index: bankrecdetails_link - c - linknumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Batch_Details columns: username citext  0, matter citext  0, date text  0, details citext  0, reference citext  0, gross bigint 0 0, net bigint 0 0, vat bigint 0 0, vatcode citext  0, weeknumber bigint  0, payee citext  0, suppcode citext  0, entrynumber bigint  0
supplier balances brought forward, nothing archived or deleted last: BillPayments columns: translink bigint not null  0, sublink bigint not null  0, paidtransnumber bigint  0, paidtranssub bigint  0, net bigint 0 0, vat bigint 0 0, tempstatus bigint 0 0
supplier balances brought forward, nothing archived or deleted last: BillPayments index: billpayments_link - c - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: BillPayments index: billpayments_paid - c - paidtransnumber BINARY asc,paidtranssub BINARY asc
supplier balances brought forward, nothing archived or deleted last: Bills columns: matterref citext not null  1, billnumber bigint not null  2, costsnet bigint 0 0, costsvat bigint 0 0, disbnet bigint 0 0, disbvat bigint 0 0, outstanding bigint 0 0, translink bigint  0, sublink bigint  0, canceled bigint 0 0, username citext ''::citext 0, process bigint 0 0
supplier balances brought forward, nothing archived or deleted last: Bills index: bills_link - c - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: Bills index: bills_pkey unique pk - matterref NOCASE asc,billnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: ChequeRequest columns: cr_daterequested text  0, cr_reference citext  0, cr_details citext  0, cr_payee citext  0, cr_net bigint  0, cr_vat bigint  0, cr_gross bigint  0, cr_vatcode bigint  0, cr_requestedby citext  0, cr_bankac citext  0, cr_account citext  0, cr_chequetype citext  0, cr_processedby citext  0, cr_dateprocessed text  0, cr_notes citext  0, cr_translink bigint  0, cr_ident bigint identity not null  1
supplier balances brought forward, nothing archived or deleted last: ChequeRequest index: chequerequest_account - c - cr_account NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ChequeRequest index: chequerequest_pkey unique pk - cr_ident BINARY asc
supplier balances brought forward, nothing archived or deleted last: ChequeRequest index: chequerequest_processed - c - cr_processedby NOCASE asc,cr_daterequested BINARY asc
supplier balances brought forward, nothing archived or deleted last: Cheques columns: idnumber bigint identity not null  1, payee citext  0, date text  0, reference citext  0, amount bigint 0 0, account citext  0, ledgerref citext  0, transdetails citext  0, requestedby citext  0, printed bigint 0 0
supplier balances brought forward, nothing archived or deleted last: Cheques index: cheques_account - c - account NOCASE asc,printed BINARY asc
supplier balances brought forward, nothing archived or deleted last: Cheques index: cheques_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: ClientRefs columns: initials citext not null  1, number bigint 0 0
supplier balances brought forward, nothing archived or deleted last: ClientRefs index: clientrefs_pkey unique pk - initials NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: ClientTypes index: clienttypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details columns: reference citext not null  1, title citext  0, oldref citext  0, last_name citext  0, first_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, postcode citext  0, taxnumber citext  0, work_phone citext  0, home_phone citext  0, mobile_phone citext  0, email citext  0, fax citext  0, takeondate text  0, will bigint 0 0, memo citext  0, partner citext  0, lastmatter bigint 0 0, clienttype citext  0, local citext  0, genref citext  0, timestamp text  0
supplier balances brought forward, nothing archived or deleted last: Client_Details index: client_details_name - c - last_name NOCASE asc,first_name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details index: client_details_oldref - c - oldref NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Client_Details index: client_details_pkey unique pk - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientsDB columns: clireference citext not null  1, number bigint not null  2, dbcode citext  0
supplier balances brought forward, nothing archived or deleted last: ClientsDB index: clientsdb_code - c - dbcode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: ClientsDB index: clientsdb_pkey unique pk - clireference NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted last: CompanyDetails columns: companyname citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, phone citext  0, fax citext  0, email citext  0, vatnumber citext  0, timestamp text  0
supplier balances brought forward, nothing archived or deleted last: Counters columns: invoicenumber bigint  0, bankreclink bigint  0
supplier balances brought forward, nothing archived or deleted last: CreditorTrans columns: creditorref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, allocated bigint  0, paytrans bigint  0
supplier balances brought forward, nothing archived or deleted last: CreditorTrans index: creditortrans_creditor - c - creditorref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted last: CreditorTrans index: creditortrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: CreditorTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: CreditorTypes index: creditortypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Creditors columns: reference citext not null  1, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, contact citext  0, phone citext  0, fax citext  0, email citext  0, web citext  0, memo citext  0, terms bigint  0, type citext  0, vatnumber citext  0, s239 bigint 0 0, indfirstname citext  0, indlastname citext  0, indaddress1 citext  0, indaddress2 citext  0, indaddress3 citext  0, indaddress4 citext  0, balance bigint 0 0, timestamp text  0, defaultnominal citext  0, creditorlocked citext  0, bank citext  0, bic citext  0, iban citext  0
supplier balances brought forward, nothing archived or deleted last: Creditors index: creditors_name - c - name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Creditors index: creditors_pkey unique pk - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: DBCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: DBCodes index: dbcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: DeptCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: DeptCodes index: deptcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: FeeEarners columns: code citext not null  1, description citext  0, dept citext  0, grade citext  0, cost bigint 0 0, charge bigint 0 0, multi1 double precision  0, multi2 double precision  0, multi3 double precision  0, multi4 double precision  0
supplier balances brought forward, nothing archived or deleted last: FeeEarners index: feeearners_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: GeneralCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: GeneralCodes index: generalcodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: GradeCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: GradeCodes index: gradecodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: InterestBands columns: bandnumber citext not null  1, amount bigint 0 0
supplier balances brought forward, nothing archived or deleted last: InterestBands index: interestbands_pkey unique pk - bandnumber NOCASE asc
supplier balances brought forward, nothing archived or deleted last: InterestRates columns: idnumber bigint identity not null  1, band citext  0, ratedate text  0, rate double precision  0
supplier balances brought forward, nothing archived or deleted last: InterestRates index: interestrates_band_ratedate_key unique u - band NOCASE asc,ratedate BINARY asc
supplier balances brought forward, nothing archived or deleted last: InterestRates index: interestrates_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: InvoiceDefaults columns: header citext  0, footer citext  0, outlaytot bigint 0 0, sepoutlay bigint 0 0, headedpaper bigint 0 0, depthhead double precision 0 0, cnheader citext  0, cnfooter citext  0
supplier balances brought forward, nothing archived or deleted last: InvoiceDetail columns: details citext  0, netamount bigint  0, vatamount bigint  0, transtype citext  0, transdate text  0, exclude bigint 0 0, vatcode bigint  0, itemnumber bigint  0, headerlink bigint  0
supplier balances brought forward, nothing archived or deleted last: InvoiceDetail index: invoicedetail_header - c - headerlink BINARY asc,itemnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: InvoiceHeader columns: matter citext  0, billnumber bigint  0, name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, description citext  0, entrylink bigint identity not null  1, invoicedate text  0, printed bigint 0 0, doctype citext  0, invoicenumber citext  0
supplier balances brought forward, nothing archived or deleted last: InvoiceHeader index: invoiceheader_document unique c - matter NOCASE asc,billnumber BINARY asc,doctype NOCASE asc
supplier balances brought forward, nothing archived or deleted last: InvoiceHeader index: invoiceheader_pkey unique pk - entrylink BINARY asc
supplier balances brought forward, nothing archived or deleted last: LocalityCodes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: LocalityCodes index: localitycodes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, billstatus bigint 0 0, billnumber bigint 0 0, outnet bigint 0 0, outvat bigint 0 0, suppcode citext  0, transdate text  0
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_bill - c - matterref NOCASE asc,billnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_date - c - matterref NOCASE asc,transdate BINARY asc,translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_matter - c - matterref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_suppcode - c - suppcode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: MatterTrans index: mattertrans_unbilled - c - billstatus BINARY asc,matterref NOCASE asc
supplier balances brought forward, nothing archived or deleted last: MatterTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: MatterTypes index: mattertypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details columns: number citext not null  1, reference citext  0, oldref citext  0, fee_earner citext  0, description_code citext  0, description citext  0, start_date text  0, limitation_date text  0, diary_date text  0, budget bigint 0 0, transvalue bigint 0 0, loanvalue bigint 0 0, settlevalue bigint 0 0, memo citext  0, undertaking bigint 0 0, status citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, billnumber bigint 0 0, username citext ''::citext 0, process bigint 0 0, timestamp text  0
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: matter_details_client - c - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: matter_details_feeearner - c - fee_earner NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Matter_Details index: matter_details_pkey unique pk - number NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Messages columns: fromuser citext  0, touser citext  0, messdate text  0, messread bigint 0 0, messsubject citext  0, messdetails citext  0, senderdelete bigint 0 0, receiverdelete bigint 0 0
supplier balances brought forward, nothing archived or deleted last: Messages index: messages_from - c - fromuser NOCASE asc,messdate BINARY asc
supplier balances brought forward, nothing archived or deleted last: Messages index: messages_to - c - touser NOCASE asc,messdate BINARY asc
supplier balances brought forward, nothing archived or deleted last: Nominal columns: code citext not null  1, description citext  0, balance bigint 0 0, period1 bigint 0 0, period2 bigint 0 0, period3 bigint 0 0, period4 bigint 0 0, period5 bigint 0 0, period6 bigint 0 0, period7 bigint 0 0, period8 bigint 0 0, period9 bigint 0 0, period10 bigint 0 0, period11 bigint 0 0, period12 bigint 0 0, budget1 bigint 0 0, budget2 bigint 0 0, budget3 bigint 0 0, budget4 bigint 0 0, budget5 bigint 0 0, budget6 bigint 0 0, budget7 bigint 0 0, budget8 bigint 0 0, budget9 bigint 0 0, budget10 bigint 0 0, budget11 bigint 0 0, budget12 bigint 0 0, lastyear1 bigint 0 0, lastyear2 bigint 0 0, lastyear3 bigint 0 0, lastyear4 bigint 0 0, lastyear5 bigint 0 0, lastyear6 bigint 0 0, lastyear7 bigint 0 0, lastyear8 bigint 0 0, lastyear9 bigint 0 0, lastyear10 bigint 0 0, lastyear11 bigint 0 0, lastyear12 bigint 0 0, transtype citext  0, controlaccount bigint 0 0, partnertype bigint 0 0, lastbankrec bigint 0 0, process bigint 0 0, username citext ''::citext 0, timestamp text  0, branch citext  0, designation citext  0, dateopened text  0, dateclosed text  0, sig1 citext  0, sig2 citext  0, sig3 citext  0, sig4 citext  0, sig5 citext  0, status citext 'O'::citext 0, bic citext  0, iban citext  0, bankaccount bigint not null 0 0
supplier balances brought forward, nothing archived or deleted last: Nominal index: nominal_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans columns: nomcode citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, reversing bigint 0 0, transdate text  0, transnet bigint  0, transvat bigint  0
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_code - c - nomcode NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_date - c - nomcode NOCASE asc,transdate BINARY asc,debitcredit NOCASE asc,transnet BINARY asc,transvat BINARY asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_linkcode - c - translink BINARY asc,sublink BINARY asc,nomcode NOCASE asc
supplier balances brought forward, nothing archived or deleted last: NominalTrans index: nominaltrans_reversing - c - reversing BINARY asc
supplier balances brought forward, nothing archived or deleted last: Payees columns: payeeid bigint identity not null  1, name citext  0
supplier balances brought forward, nothing archived or deleted last: Payees index: payees_name - c - name NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Payees index: payees_pkey unique pk - payeeid BINARY asc
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails columns: periodnumber bigint not null  1, transnumber bigint 0 0
supplier balances brought forward, nothing archived or deleted last: UpgradeDone columns: step bigint not null  1
supplier balances brought forward, nothing archived or deleted last: UpgradeDone index: upgradedone_pkey unique pk - step BINARY asc
supplier balances brought forward, nothing archived or deleted last: PeriodicDetails index: periodicdetails_pkey unique pk - periodnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: QuickDes columns: qdnumber bigint  0, qddescription citext  0, qdtype citext  0
supplier balances brought forward, nothing archived or deleted last: QuickDes index: qdtype - c - qdtype NOCASE asc
supplier balances brought forward, nothing archived or deleted last: SavedBankRec columns: bankcode citext  0, ref citext  0, tdate text  0, amount bigint  0, type citext  0, periodsaved bigint  0
supplier balances brought forward, nothing archived or deleted last: SavedBankRec index: savedbankrec_bank - c - bankcode NOCASE asc,periodsaved BINARY asc
supplier balances brought forward, nothing archived or deleted last: Settings1 columns: chequeledger bigint 0 0, exchequeref bigint 0 0, checkmonth bigint 0 0, version bigint  0, costsvat bigint  0, suppliervat bigint  0, defaultoffice citext  0, defaultclient citext  0, createinvoice bigint 0 0
supplier balances brought forward, nothing archived or deleted last: StandingJournals columns: number bigint not null  1, nomcode citext  0, details citext  0, amount bigint 0 0
supplier balances brought forward, nothing archived or deleted last: StandingJournals index: standingjournals_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted last: SystemSettings columns: transnumber bigint  0, dummy bigint  0, vattype citext  0, currentperiod bigint  0, currentmonth bigint  0, currency bigint  0, rate double precision  0, chequeprinting bigint 0 0, yearend bigint 0 0, s239limit bigint 0 0, timeunit bigint  0, obaldate text  0, chequetype bigint  0, chequehoriz bigint  0, chequevert bigint  0, yearend1 bigint 0 0, timeref bigint 0 0, timeweeknum bigint 0 0, timemultiplier bigint 0 0, yearend2 bigint 0 0, yearend3 bigint 0 0, yearend4 bigint 0 0, setupdue bigint 0 0
supplier balances brought forward, nothing archived or deleted last: TimeTrans columns: matterref citext  0, translink bigint not null  0, sublink bigint not null  0, debitcredit citext  0, units bigint 0 0, weeknumber bigint  0, feeearner citext  0, status bigint 0 0, costamount bigint 0 0, multiplier bigint  0, actualtime bigint  0, billnumber bigint 0 0
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: timetrans_feeearnerlink - c - feeearner NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: timetrans_matter - c - matterref NOCASE asc,translink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TimeTrans index: timetrans_translink_sublink_key unique u - translink BINARY asc,sublink BINARY asc
supplier balances brought forward, nothing archived or deleted last: TransactionEdits columns: editid bigint identity not null  1, editedat text  0, username citext  0, computername citext  0, number bigint not null  0, subnumber bigint not null  0, olddate text  0, oldreference citext  0, olddetails citext  0, newdate text  0, newreference citext  0, newdetails citext  0, oldsuppcode citext  0, newsuppcode citext  0
supplier balances brought forward, nothing archived or deleted last: TransactionEdits index: transactionedits_number - c - number BINARY asc,subnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: TransactionEdits index: transactionedits_pkey unique pk - editid BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions columns: date text  0, details citext  0, type citext  0, reference citext  0, vatcode citext  0, vat bigint 0 0, net bigint 0 0, number bigint not null  1, subnumber bigint not null  2, edited bigint 0 0, tempstatus bigint 0 0
supplier balances brought forward, nothing archived or deleted last: Transactions index: transactions_date - c - date BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions index: transactions_pkey unique pk - number BINARY asc,subnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Transactions index: transactions_type - c - type NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted last: UndertakingTypes columns: code citext not null  1, description citext  0
supplier balances brought forward, nothing archived or deleted last: UndertakingTypes index: undertakingtypes_pkey unique pk - code NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Undertakings columns: matterref citext  0, idnumber bigint identity not null  1, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
supplier balances brought forward, nothing archived or deleted last: Undertakings index: matterref - c - matterref NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Undertakings index: undertakings_pkey unique pk - idnumber BINARY asc
supplier balances brought forward, nothing archived or deleted last: Users columns: number bigint identity not null  1, username citext not null  0, password text  0, fullname citext  0, active bigint 0 0, timestamp text  0, process bigint 0 0, clientledger bigint 0 0, cliupdaterec bigint 0 0, cliviewrec bigint 0 0, clitrans bigint 0 0, cliallreports bigint 0 0, clirecreports bigint 0 0, clicharts bigint 0 0, supplierledger bigint 0 0, supupdaterec bigint 0 0, supviewrec bigint 0 0, suptrans bigint 0 0, supallreports bigint 0 0, suprecreports bigint 0 0, nominalledger bigint 0 0, nomupdaterec bigint 0 0, nomviewrec bigint 0 0, nomtrans bigint 0 0, nomallreports bigint 0 0, nomrecreports bigint 0 0, timerec bigint 0 0, settingsmenu bigint 0 0, toolsmenu bigint 0 0, archive bigint 0 0, requestcheque bigint 0 0, processchequereq bigint 0 0, fecode citext  0, nummessages bigint  0, computername citext  0
supplier balances brought forward, nothing archived or deleted last: Users index: users_pkey unique pk - number BINARY asc
supplier balances brought forward, nothing archived or deleted last: Users index: users_username_key unique u - username NOCASE asc
supplier balances brought forward, nothing archived or deleted last: Vat_Rates columns: code bigint not null  1, details citext  0, rate double precision 0 0
supplier balances brought forward, nothing archived or deleted last: Vat_Rates index: vat_rates_pkey unique pk - code BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients: ARC001|<null>|<null>|<null>|Archer|<null>|<null>|<null>|<null>|<null>|<null>||<null>|<null>|<null>|<null>
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters: ARC001|ARC001001|<null>|<null>|<null>|<null>|<null>|memo of ARC001001|0|0|0|0|2026-04-01|<null>|0|0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime: ARC001001|2025-09-01|12|R12|Line 12|UI|500000|5|D
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime: ARC001001|2025-09-01|13|R13|Line 13|UL|500000|5|C
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans: ARC001001|2025-09-01|10|R10|Line 10|BP|1000000|0|OD
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans: ARC001001|2025-09-01|11|R11|Line 11|BR|1000000|0|OC
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings: ARC001001|2025-05-01|Keys|<null>||G
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients columns: reference citext not null  1, oldreference citext  0, title citext  0, first_name citext  0, last_name citext  0, address1 citext  0, address2 citext  0, address3 citext  0, address4 citext  0, home_phone citext  0, takeondate text  0, memo citext  0, partner citext  0, genref citext  0, taxnumber citext  0, postcode citext  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients index: archiveclients_name - c - last_name NOCASE asc,first_name NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveClients index: archiveclients_pkey unique pk - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters columns: reference citext  0, number citext not null  1, oldreference citext  0, description_code citext  0, description citext  0, fee_earner citext  0, start_date text  0, memo citext  0, office_bal bigint 0 0, client_bal bigint 0 0, time_bal bigint 0 0, undertaking bigint 0 0, archivedate text  0, limitdate text  0, budget bigint 0 0, settlevalue bigint 0 0
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters index: archivematters_client - c - reference NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveMatters index: archivematters_pkey unique pk - number NOCASE asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime columns: matter citext  0, date text  0, number bigint  0, reference citext  0, details citext  0, type citext  0, net bigint  0, units bigint  0, debitcredit citext  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTime index: archivetime_matter - c - matter NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans columns: matter citext  0, date text  0, number bigint  0, reference citext  0, details citext  0, type citext  0, net bigint  0, vat bigint  0, debitcredit citext  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans index: archivetrans_date - c - date BINARY asc,matter NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveTrans index: archivetrans_matter - c - matter NOCASE asc,number BINARY asc
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings columns: matterref citext  0, dateofut text  0, detailsofut citext  0, dischargedate text  0, givenrecut citext  0, typeofut citext  0
supplier balances brought forward, nothing archived or deleted archive: ArchiveUndertakings index: matterref - c - matterref NOCASE asc
the tests' options main: UnitMarks columns: mark text not null  1, made bigint not null  0
the tests' options main: UnitMarks index: unitmarks_made - c - made BINARY asc
the tests' options main: UnitMarks index: unitmarks_pkey unique pk - mark BINARY asc
the tests' options last: UnitMarks columns: mark text not null  1, made bigint not null  0
the tests' options last: UnitMarks index: unitmarks_made - c - made BINARY asc
the tests' options last: UnitMarks index: unitmarks_pkey unique pk - mark BINARY asc
supplier balances brought forward, nothing archived or deleted main: UnitMarks columns: mark text not null  1, made bigint not null  0
supplier balances brought forward, nothing archived or deleted main: UnitMarks index: unitmarks_made - c - made BINARY asc
supplier balances brought forward, nothing archived or deleted main: UnitMarks index: unitmarks_pkey unique pk - mark BINARY asc
supplier balances brought forward, nothing archived or deleted last: UnitMarks columns: mark text not null  1, made bigint not null  0
supplier balances brought forward, nothing archived or deleted last: UnitMarks index: unitmarks_made - c - made BINARY asc
supplier balances brought forward, nothing archived or deleted last: UnitMarks index: unitmarks_pkey unique pk - mark BINARY asc
)books";

} // namespace yearendbooks
