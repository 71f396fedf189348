/*
 * Lists invoices and credit notes and sends a batch of them to the printer, the preview or a PDF
 * file. Load_Invoice_List fills listed_ and the grid together, so row i stands for listed_[i], and
 * ticks are turned back into entry links by that position. Both print buttons gather links and end
 * in produce, which takes the output kind from output_. That field is kept in step with the option
 * buttons by Form_Load and optPrintType_Click.
 */
#include "invoices/windows/frmInvoicePrinting.h"

#include "common/Globals.h"
#include "invoices/windows/DocumentOutput.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "reportout/windows/PrinterList.h"
#include "reportout/windows/ReportOutputs.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace invoices {

namespace ui = platform::ui;
using platform::runtime::Format;

// Members are initialised in the order the class declares them, so Frame1 and Frame2 must stay
// declared before the option buttons that take them as parents.
frmInvoicePrinting::frmInvoicePrinting()
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Display"))),
      optListType{widgets::named<QRadioButton>(Frame1, "optListType_0", QStringLiteral("Unprinted")),
                  widgets::named<QRadioButton>(Frame1, "optListType_1", QStringLiteral("All"))},
      Frame2(widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Output"))),
      optPrintType{widgets::named<QRadioButton>(Frame2, "optPrintType_0", QStringLiteral("Print")),
                   widgets::named<QRadioButton>(Frame2, "optPrintType_1", QStringLiteral("Preview")),
                   widgets::named<QRadioButton>(Frame2, "optPrintType_2", QStringLiteral("PDF"))},
      lsvInvoiceList(widgets::named<QTreeWidget>(this, "lsvInvoiceList")),
      cmdPriUnprinted(widgets::button(this, "cmdPriUnprinted", QStringLiteral("Print &Unprinted"),
                                      QStringLiteral("Print all unprinted invoices"))),
      cmdPriSelected(widgets::button(this, "cmdPriSelected", QStringLiteral("Print &Selected"),
                                     QStringLiteral("Print selected invoices"))),
      cmdAbandon(widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon"), QStringLiteral("Abandon")))
{
    setWindowTitle(QStringLiteral("Invoice/Credit Note Printing"));
    auto *frame1 = new QHBoxLayout(Frame1);
    for (QRadioButton *b : optListType)
        frame1->addWidget(b);
    auto *frame2 = new QHBoxLayout(Frame2);
    for (QRadioButton *b : optPrintType)
        frame2->addWidget(b);
    widgets::listHeadings(lsvInvoiceList,
                          {QStringLiteral("Matter"), QStringLiteral("Bill No."), QStringLiteral("Date"),
                           QStringLiteral("Name"), QStringLiteral("Details"), QStringLiteral("Type"),
                           QStringLiteral("Pr.")},
                          {5, 6}, {});
    // Rows are matched to listed_ by position, so their order must not be changed from the
    // headings.
    lsvInvoiceList->header()->setSectionsClickable(false);
    lsvInvoiceList->setMinimumSize(700, 230);
    auto *top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(Frame2);
    top->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lsvInvoiceList, 1);
    layout->addLayout(widgets::buttonRow({cmdPriUnprinted, cmdPriSelected}, {cmdAbandon}));

    for (int i = 0; i < 2; ++i)
        on(optListType[static_cast<std::size_t>(i)], &QRadioButton::clicked, [this] { Load_Invoice_List(); });
    // The index is captured by value so that each button passes its own number, 0 to 2; a
    // reference would outlive the loop variable.
    for (int i = 0; i < 3; ++i)
        on(optPrintType[static_cast<std::size_t>(i)], &QRadioButton::clicked,
           [this, i] { optPrintType_Click(i); });
    on(cmdPriSelected, &QPushButton::clicked, &frmInvoicePrinting::cmdPriSelected_Click);
    on(cmdPriUnprinted, &QPushButton::clicked, &frmInvoicePrinting::cmdPriUnprinted_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmInvoicePrinting::cmdAbandon_Click);
}

bool frmInvoicePrinting::Form_Load()
{
    if (Refuse_Invoice_Production())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // setChecked does not raise clicked, so the option handlers do not run here: output_ is set
    // and the list loaded by hand. The options come first because Load_Invoice_List reads
    // optListType[0].
    optListType[0]->setChecked(true);
    optPrintType[1]->setChecked(true);
    output_ = static_cast<int>(DocumentOutput::Preview);
    Load_Invoice_List();
    return true;
}

void frmInvoicePrinting::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::InvoicePrintingPlace);
}

void frmInvoicePrinting::Load_Invoice_List()
{
    const bool unprinted = optListType[0]->isChecked();
    listed_ = List_Documents(unprinted);
    lsvInvoiceList->hide();
    lsvInvoiceList->clear();
    // The message row has no entry in listed_, so the grid and both print buttons are disabled
    // while it shows.
    if (listed_.isEmpty()) {
        auto *row = new QTreeWidgetItem(lsvInvoiceList);
        row->setText(0, QStringLiteral(" "));
        row->setText(1, QStringLiteral(" "));
        row->setText(4, unprinted ? QStringLiteral("No unprinted invoices/credit notes")
                                  : QStringLiteral("No invoices/credit notes"));
        lsvInvoiceList->setEnabled(false);
        cmdPriSelected->setEnabled(false);
        cmdPriUnprinted->setEnabled(false);
    } else {
        for (const DocumentHeader &h : listed_) {
            auto *row = new QTreeWidgetItem(lsvInvoiceList,
                                            {h.key.matter, QString::number(h.key.billNumber),
                                             Format(h.date, QStringLiteral("dd/mm/yyyy")), h.name,
                                             h.description, docCode(h.key.type),
                                             h.printed ? QStringLiteral("Yes") : QStringLiteral("No")});
            row->setCheckState(0, Qt::Unchecked);
            row->setTextAlignment(5, Qt::AlignHCenter);
            row->setTextAlignment(6, Qt::AlignHCenter);
            // Documents other than invoices stand out in red across all seven columns, 0 to 6.
            if (h.key.type != DocType::Invoice)
                for (int c = 0; c < 7; ++c)
                    row->setForeground(c, Qt::red);
        }
        lsvInvoiceList->setEnabled(true);
        cmdPriSelected->setEnabled(true);
        cmdPriUnprinted->setEnabled(true);
    }
    lsvInvoiceList->show();
}

void frmInvoicePrinting::optPrintType_Click(int index)
{
    if (index == 0) {
        output_ = static_cast<int>(DocumentOutput::Printer);
    } else if (index == 1) {
        output_ = static_cast<int>(DocumentOutput::Preview);
    } else if (reportout::Check_PDF_Folder()) {
        output_ = static_cast<int>(DocumentOutput::Pdf);
    } else {
        // When the folder check fails, the PDF option is disabled and Preview takes its place.
        // setChecked raises no clicked signal, so output_ has to be set here as well.
        optPrintType[2]->setEnabled(false);
        optPrintType[1]->setChecked(true);
        output_ = static_cast<int>(DocumentOutput::Preview);
    }
}

// Both print buttons come here with at least one link. A PDF batch gets its title from
// Batch_Pdf_Title; printer and preview share a fixed text ending in today's date, written with
// dashes.
void frmInvoicePrinting::produce(const QVector<qint64> &documents)
{
    const auto output = static_cast<DocumentOutput>(output_);
    const QString title = output == DocumentOutput::Pdf
                              ? Batch_Pdf_Title(platform::os::today())
                              : QStringLiteral("Invoices - Credit Notes ") +
                                    Format(platform::os::today(), QStringLiteral("dd-mm-yyyy"));
    Send_Documents(documents, output, title);
}

void frmInvoicePrinting::cmdPriSelected_Click()
{
    if (!reportout::Check_Printer_Ready())
        return;
    if (listed_.isEmpty()) {
        Load_Invoice_List();
        return;
    }
    // The loop stops at the shorter of the grid and listed_, so a row without a document is not
    // looked up. With rows 0 and 2 ticked, the links of listed_[0] and listed_[2] are sent, in
    // that order.
    QVector<qint64> ticked;
    for (int i = 0; i < lsvInvoiceList->topLevelItemCount() && i < listed_.size(); ++i)
        if (lsvInvoiceList->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << listed_.at(i).entryLink;
    if (ticked.isEmpty()) {
        ui::MsgBox(QStringLiteral("No invoices or credit notes are ticked.") +
                       QStringLiteral("\r\nTick the ones to print, or use Print Unprinted."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Invoicing"));
        return;
    }
    produce(ticked);
}

// Works from a fresh list of unprinted documents, not from listed_ or the ticks, so it does the
// same under either display option. The button is enabled under All even when nothing is
// unprinted, which is why an empty result is handled here by reloading the list.
void frmInvoicePrinting::cmdPriUnprinted_Click()
{
    if (!reportout::Check_Printer_Ready())
        return;
    const QVector<DocumentHeader> unprinted = List_Documents(true);
    if (unprinted.isEmpty()) {
        Load_Invoice_List();
        return;
    }
    QVector<qint64> documents;
    for (const DocumentHeader &h : unprinted)
        documents << h.entryLink;
    produce(documents);
    // Sending may have changed which documents count as unprinted, so the list is read again.
    Load_Invoice_List();
}

void frmInvoicePrinting::cmdAbandon_Click()
{
    unload();
}

} // namespace invoices
