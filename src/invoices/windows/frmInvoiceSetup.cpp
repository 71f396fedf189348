/*
 * Sets up the document of one bill, as an invoice or a credit note according to the type given to
 * the constructor. The matter box is checked first, then the bill box, whose check creates the
 * document, locks the selection and loads document_; an empty document_ means that nothing is on
 * screen. Item changes are written at once and the document read back, while name, details and
 * address are written only by Save, Preview and PDF. The document's key is read from the selection
 * boxes, so these must not change while a document is open. Clear_Setup returns the window to
 * choosing a matter.
 */
#include "invoices/windows/frmInvoiceSetup.h"

#include "cheques/windows/frmChequeSelect.h"
#include "clients/windows/frmBillList1.h"
#include "clients/windows/frmMatterList.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "invoices/windows/DocumentOutput.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/ReportOutputs.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace invoices {

namespace ui = platform::ui;
using platform::db::UnitOutcome;
using platform::runtime::Currency;
using platform::runtime::Format;

namespace {

// Click focus keeps these small buttons out of the Tab path, so Tab goes from one entry box to the
// next.
QPushButton *pickButton(QWidget *parent, const char *name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(24);
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// An absent amount gives an empty cell, so it can be told from a real zero, which shows as 0.00.
QString moneyText(const std::optional<Currency> &c)
{
    return c ? Format(*c, QStringLiteral("0.00")) : QString();
}

// Enter on a row of the grid opens it, as a double-click does.
class GridKeys : public QObject
{
public:
    // The grid is the parent, so the filter is destroyed with it; the window pointer is only
    // borrowed.
    GridKeys(QTreeWidget *grid, DocumentSetup *window) : QObject(grid), grid_(grid), window_(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == grid_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // With no current row, Enter is passed on as an ordinary key. When a row is opened the
            // event is reported as handled, so the grid does not act on it too.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->currentItem()) {
                window_->openItem(grid_->indexOfTopLevelItem(grid_->currentItem()));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget *grid_;
    DocumentSetup *window_;
};

} // namespace

// Members are initialised in the order the class declares them, so each frame has to be declared
// before the controls that take it as their parent. The wording, the number of grid columns and
// the visible controls then follow from type_.
DocumentSetup::DocumentSetup(DocType type)
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1")),
      Label3_0(widgets::label(Frame1, "Label3_0", common::MatterTerm)),
      txtMatter(widgets::lineBox(Frame1, "txtMatter", 9)),
      cmdMatterList(
          pickButton(Frame1, "cmdMatterList", QStringLiteral("Select ") + common::MatterTerm.toLower())),
      labMatDetails(widgets::panelLabel(Frame1, "labMatDetails")),
      txtBillNumber(widgets::lineBox(Frame1, "txtBillNumber", 5)),
      cmdBillNumber(pickButton(Frame1, "cmdBillNumber", QStringLiteral("Select bill"))),
      labBillDate(widgets::panelLabel(Frame1, "labBillDate")),
      labBillRef(widgets::panelLabel(Frame1, "labBillRef")),
      labBillDets(widgets::panelLabel(Frame1, "labBillDets")),
      labBillAmount(widgets::panelLabel(Frame1, "labBillAmount")),
      Frame2(widgets::named<QGroupBox>(this, "Frame2")), txtName(widgets::lineBox(Frame2, "txtName", 70)),
      txtDetails(widgets::lineBox(Frame2, "txtDetails", 60)),
      txtAddress{widgets::lineBox(Frame2, "txtAddress_0", 40), widgets::lineBox(Frame2, "txtAddress_1", 40),
                 widgets::lineBox(Frame2, "txtAddress_2", 40), widgets::lineBox(Frame2, "txtAddress_3", 40)},
      labInfo(widgets::label(Frame2, "labInfo")), labItemStatus(widgets::label(Frame2, "labItemStatus")),
      Frame3(widgets::named<QGroupBox>(Frame2, "Frame3")),
      DataGrid1(widgets::named<QTreeWidget>(Frame3, "DataGrid1")),
      txtItemDetail(widgets::lineBox(Frame3, "txtItemDetail", 100)),
      chkExclude(widgets::named<QCheckBox>(Frame3, "chkExclude", QStringLiteral("Exclude from invoice"))),
      optPosition{widgets::named<QRadioButton>(Frame3, "optPosition_0", QStringLiteral("Top")),
                  widgets::named<QRadioButton>(Frame3, "optPosition_1", QStringLiteral("Bottom"))},
      cmdAddItem(
          widgets::button(Frame3, "cmdAddItem", QStringLiteral("&Add Item "), QStringLiteral("Add item"))),
      cmdUpdate(widgets::button(Frame3, "cmdUpdate", QStringLiteral("&Update"),
                                QStringLiteral("Update item details"))),
      cmdClear(widgets::button(Frame3, "cmdClear", QStringLiteral("&Clear"), QStringLiteral("Clear item "))),
      cmdDeleteItem(
          widgets::button(Frame3, "cmdDeleteItem", QStringLiteral("&Delete"), QStringLiteral("Delete item"))),
      cmdSave(widgets::button(Frame2, "cmdSave", QStringLiteral("&Save"))),
      cmdPDF(widgets::button(Frame2, "cmdPDF", QStringLiteral("P&DF"))),
      cmdPrint(widgets::button(Frame2, "cmdPrint", QStringLiteral("&Preview"))),
      Command1(widgets::button(Frame2, "Command1", QStringLiteral("&Delete"))),
      cmdAbandon(widgets::button(Frame2, "cmdAbandon", QStringLiteral("&Abandon"))),
      cmdExit(widgets::button(this, "cmdExit", QStringLiteral("&Exit"))), type_(type)
{
    const QString what = invoice() ? QStringLiteral("invoice") : QStringLiteral("credit note");
    setWindowTitle(invoice() ? QStringLiteral("Setup Invoice") : QStringLiteral("Setup Credit Note"));
    Frame1->setTitle(invoice() ? QStringLiteral("Select Bill") : QStringLiteral("Select Credit Note"));
    Frame2->setTitle(invoice() ? QStringLiteral("Invoice Details") : QStringLiteral("Credit Note Details"));
    Frame3->setTitle(invoice() ? QStringLiteral("Invoice Items") : QStringLiteral("Credit Note Item"));
    cmdSave->setToolTip(QStringLiteral("Save ") + what + QStringLiteral(" details"));
    cmdPDF->setToolTip(QStringLiteral("Save and create PDF file for ") + what);
    cmdPrint->setToolTip(QStringLiteral("Save and preview ") + what);
    Command1->setToolTip(QStringLiteral("Delete ") + what);
    cmdAbandon->setToolTip(QStringLiteral("Abandon this ") + what);
    cmdExit->setToolTip(QStringLiteral("Exit ") + what + QStringLiteral(" setup"));
    labInfo->setStyleSheet(QStringLiteral("font-weight: bold"));
    labItemStatus->setStyleSheet(QStringLiteral("font-weight: bold"));
    labBillRef->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBillAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labMatDetails->setMinimumWidth(420);
    labBillDets->setMinimumWidth(200);

    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList headings{QStringLiteral("Date"), QStringLiteral("Details"), QStringLiteral("TT"),
                         QStringLiteral("Net"), QStringLiteral("VAT")};
    // Only invoices have this sixth column; showItems adds the matching cell under the same
    // condition, and the two must stay in step.
    if (invoice())
        headings << QStringLiteral("Ex.");
    widgets::listHeadings(DataGrid1, headings, {}, {3, 4});
    DataGrid1->setMinimumSize(600, invoice() ? 110 : 60);
    DataGrid1->installEventFilter(new GridKeys(DataGrid1, this));

    auto *frame1 = new QGridLayout(Frame1);
    frame1->addWidget(Label3_0, 0, 0);
    frame1->addLayout(widgets::sideBySide({txtMatter, cmdMatterList}), 0, 1);
    frame1->addWidget(labMatDetails, 0, 2, 1, 5);
    frame1->addWidget(widgets::label(Frame1, "Label3_3", QStringLiteral("Bill")), 1, 0);
    frame1->addLayout(widgets::sideBySide({txtBillNumber, cmdBillNumber}), 1, 1);
    frame1->addWidget(labBillDate, 1, 2);
    frame1->addWidget(labBillRef, 1, 3);
    frame1->addWidget(labBillDets, 1, 4);
    frame1->addWidget(widgets::label(Frame1, "Label3_2",
                                     invoice() ? QStringLiteral("Bill Tot.") : QStringLiteral("CN Total")),
                      1, 5);
    frame1->addWidget(labBillAmount, 1, 6);
    frame1->setColumnStretch(4, 1);

    auto *frame3 = new QGridLayout(Frame3);
    frame3->addWidget(DataGrid1, 0, 0, 1, 6);
    frame3->addWidget(widgets::label(Frame3, "Label3_7", QStringLiteral("Item Detail")), 1, 0);
    frame3->addWidget(txtItemDetail, 1, 1, 1, 4);
    frame3->addWidget(chkExclude, 1, 5);
    frame3->addWidget(widgets::label(Frame3, "Label3_8", QStringLiteral("Position:")), 2, 0);
    frame3->addLayout(widgets::sideBySide({optPosition[0], optPosition[1]}), 2, 1);
    frame3->addLayout(widgets::buttonRow({}, {cmdAddItem, cmdUpdate, cmdClear, cmdDeleteItem}), 2, 2, 1, 4);

    auto *frame2 = new QGridLayout(Frame2);
    frame2->addWidget(widgets::label(Frame2, "Label3_4", QStringLiteral("Name")), 0, 0);
    frame2->addWidget(txtName, 0, 1);
    frame2->addWidget(widgets::label(Frame2, "Label3_5", QStringLiteral("Details")), 1, 0);
    frame2->addWidget(txtDetails, 1, 1);
    frame2->addWidget(widgets::label(Frame2, "Label3_6", QStringLiteral("Address")), 0, 2);
    auto *address = new QVBoxLayout;
    address->setSpacing(0);
    for (QLineEdit *line : txtAddress)
        address->addWidget(line);
    frame2->addLayout(address, 0, 3, 4, 1);
    frame2->addWidget(labInfo, 2, 0, 1, 2);
    frame2->addWidget(labItemStatus, 3, 0, 1, 2);
    frame2->addWidget(Frame3, 4, 0, 1, 4);
    frame2->addLayout(widgets::buttonRow({}, {cmdSave, cmdPDF, cmdPrint, Command1, cmdAbandon}), 5, 0, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(widgets::buttonRow({}, {cmdExit}));

    // A credit note's items can have their text edited but cannot be added, deleted or excluded,
    // so the controls for that are hidden. They still exist, and the shared code goes on setting
    // them.
    if (!invoice()) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{labBillRef, labItemStatus, chkExclude, optPosition[0],
                                              optPosition[1], cmdAddItem, cmdDeleteItem})
            w->hide();
        // This label has no member, so it is found by its object name. The name must match the one
        // given to it above, or the lookup returns null and the call on it fails.
        Frame3->findChild<QLabel *>(QStringLiteral("Label3_8"))->hide();
    }

    setTabOrder(txtMatter, txtBillNumber);
    setTabOrder(txtBillNumber, txtName);
    setTabOrder(txtName, txtDetails);
    setTabOrder(txtDetails, txtAddress[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(txtAddress[static_cast<std::size_t>(i)], txtAddress[static_cast<std::size_t>(i + 1)]);
    for (QPushButton *b : {cmdClear, cmdPrint, Command1, cmdAbandon, cmdExit})
        b->setFocusPolicy(Qt::ClickFocus);
    // These two go further than the click focus just given them: a click on Abandon or Exit leaves
    // the focus where it is. They are also exempted from validation below, so an unfinished entry
    // does not hold the user in the window.
    cmdAbandon->setFocusPolicy(Qt::NoFocus);
    cmdExit->setFocusPolicy(Qt::NoFocus);

    // Quotes of both kinds are replaced by 0, and other characters are turned to upper case, so a
    // typed a becomes A.
    widgets::onKeyPress(txtMatter, this, [](int &key) {
        if (key == '\'' || key == '"')
            key = 0;
        else
            key = QChar(key).toUpper().unicode();
    });
    widgets::filterKeys(txtBillNumber, widgets::KeyFilter::NumberOnly);
    // The check also runs on each change of the text, so the ninth character looks up the matter
    // without the box being left. Its result is dropped here; it counts only for the validation
    // model.
    ui::onChange(txtMatter, this, [this] { txtMatter_Validate(); });

    ui::ValidationModel *model = validation();
    model->setCheck(txtMatter, [this] { return txtMatter_Validate(); });
    model->setCheck(txtBillNumber, [this] { return txtBillNumber_Validate(); });
    model->setCheck(txtName, [this] { return txtName_Validate(); });
    model->attachPicker(txtMatter, cmdMatterList);
    model->attachPicker(txtBillNumber, cmdBillNumber);
    ui::setCausesValidation(cmdAbandon, false);
    ui::setCausesValidation(cmdExit, false);
    // Selecting the whole text on entry lets typing replace the old value.
    connect(model, &ui::ValidationModel::gotFocus, this, [](QWidget *w) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });

    on(cmdMatterList, &QPushButton::clicked, &DocumentSetup::cmdMatterList_Click);
    on(cmdBillNumber, &QPushButton::clicked, &DocumentSetup::cmdBillNumber_Click);
    on(cmdAddItem, &QPushButton::clicked, &DocumentSetup::cmdAddItem_Click);
    on(cmdUpdate, &QPushButton::clicked, &DocumentSetup::cmdUpdate_Click);
    on(cmdClear, &QPushButton::clicked, &DocumentSetup::cmdClear_Click);
    on(cmdDeleteItem, &QPushButton::clicked, &DocumentSetup::cmdDeleteItem_Click);
    on(cmdSave, &QPushButton::clicked, &DocumentSetup::cmdSave_Click);
    on(cmdPrint, &QPushButton::clicked, &DocumentSetup::cmdPrint_Click);
    on(cmdPDF, &QPushButton::clicked, &DocumentSetup::cmdPDF_Click);
    on(Command1, &QPushButton::clicked, &DocumentSetup::Command1_Click);
    on(cmdAbandon, &QPushButton::clicked, &DocumentSetup::cmdAbandon_Click);
    on(cmdExit, &QPushButton::clicked, &DocumentSetup::cmdExit_Click);
    // openItem takes a row number, because rows and document_->items share one order.
    on(DataGrid1, &QTreeWidget::itemDoubleClicked,
       [this](QTreeWidgetItem *item) { openItem(DataGrid1->indexOfTopLevelItem(item)); });
}

// The name box stays open to the focus while a bill is chosen, so that leaving the bill box for it runs the
// bill check; with no document on screen it checks nothing.
void DocumentSetup::enableDocument(bool enabled)
{
    // Only direct children are touched. Frame3 is one of them, and disabling it blocks the item
    // controls inside while each keeps the state that itemsIdle or openItem gave it.
    for (QWidget *w : Frame2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != txtName)
            w->setEnabled(enabled);
    txtName->setReadOnly(!enabled);
}

QString DocumentSetup::noun() const
{
    return invoice() ? QStringLiteral("invoice") : QStringLiteral("credit note");
}

// Reads the boxes, not document_, so it names the open document only while Frame1 is locked. The
// cast to 16 bits relies on the range test in txtBillNumber_Validate.
DocumentKey DocumentSetup::key() const
{
    return DocumentKey{txtMatter->text(), static_cast<qint16>(txtBillNumber->text().toInt()), type_};
}

// A refusal of invoice production returns false before anything is set up. Otherwise document_ is
// emptied before showItems, which then leaves the grid blank.
bool DocumentSetup::Form_Load()
{
    if (Refuse_Invoice_Production())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    document_.reset();
    showItems();
    itemsIdle();
    enableDocument(false);
    Frame3->setEnabled(false);
    txtMatter->setFocus(Qt::OtherFocusReason);
    return true;
}

// Accepts a matter only when its client, the matter itself and at least one bill or credit note
// are found. The first six of the nine characters are the client's reference: ABC001002 looks up
// client ABC001 and then the whole number as the matter. Shorter text returns false at once, which
// also keeps the lookups from running while the number is still being typed.
bool DocumentSetup::txtMatter_Validate()
{
    const QString matter = txtMatter->text();
    if (matter.size() < 9)
        return false;
    const platform::db::Recordset client =
        common::DataConnection.query(QStringLiteral("SELECT Title, First_Name, Last_Name FROM Client_Details "
                                                    "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                                     {matter.left(6)});
    if (client.eof())
        return false;
    // The client's name is shown before the matter is looked up, so an unknown matter of a known
    // client still shows whose it would be. Trimming removes the space left by an empty title.
    labMatDetails->setText((client.text(QStringLiteral("Title")) + QLatin1Char(' ') +
                            client.text(QStringLiteral("First_Name")) + QLatin1Char(' ') +
                            client.text(QStringLiteral("Last_Name")))
                               .trimmed());
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral(
            "SELECT Description FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter});
    if (row.eof())
        return false;
    labMatDetails->setText(labMatDetails->text() + QStringLiteral(" -- ") +
                           row.text(QStringLiteral("Description")));
    // The bill of a matter chosen earlier must not stay beside the new one. This comes before
    // Load_Bill_Numbers, which may fill these controls again.
    txtBillNumber->clear();
    labBillDate->clear();
    labBillDets->clear();
    return Load_Bill_Numbers();
}

// Returns false, with a message in red, when the matter has nothing to choose from. A single bill
// is filled in and its summary shown; with two or more the box is left empty for the user.
bool DocumentSetup::Load_Bill_Numbers()
{
    const QString matter = txtMatter->text();
    const QVector<qint16> bills = invoice() ? Bill_Numbers(matter) : Credit_Note_Bills(matter);
    if (bills.isEmpty()) {
        labBillDets->setStyleSheet(QStringLiteral("color: red"));
        labBillDets->setText(
            (invoice() ? QStringLiteral("No bills for this ") : QStringLiteral("No credit notes for this ")) +
            common::MatterTerm + QLatin1Char('.'));
        return false;
    }
    // Takes off the red that an earlier matter without bills may have left.
    labBillDets->setStyleSheet(QString());
    if (bills.size() == 1) {
        txtBillNumber->setText(QString::number(bills.first()));
        // The result is not needed: this only shows the details, and txtBillNumber_Validate asks
        // again before a document is made.
        Show_Bill_Summary(matter, txtBillNumber->text());
    }
    return true;
}

// Returns true when the bill cannot be used and false when it can, the reverse of the checks that
// call it. billDate_ is emptied first and set only on the way to false, so it may be read only
// after that result. A bill that is not found gives true without a message.
bool DocumentSetup::Show_Bill_Summary(const QString &matter, const QString &bill)
{
    const int number = bill.toInt();
    billDate_.reset();
    billReference_.clear();
    qint64 transNumber = 0;
    QDate date;
    QString details;
    Currency total;
    if (invoice()) {
        const std::optional<BillSummary> s = Bill_Summary(matter, static_cast<qint16>(number));
        if (!s)
            return true;
        transNumber = s->transNumber;
        date = s->date;
        details = s->details;
        total = s->total;
        billReference_ = s->reference;
    } else {
        const std::optional<CreditNoteLine> line = Find_Credit_Note(matter, static_cast<qint16>(number));
        if (!line)
            return true;
        transNumber = line->transNumber;
        date = line->date;
        details = line->details;
        total = line->gross;
    }
    // The period's start number itself counts as before the year: with a start of 500, transaction
    // 500 is refused and 501 is accepted.
    if (transNumber <= common::Get_Period_Start_Trans(0)) {
        labBillDets->setText(invoice() ? QStringLiteral("Not issued in current fin. year")
                                       : QStringLiteral("Credit Note not issued in current financial year"));
        return true;
    }
    billDate_ = date;
    labBillDate->setText(Format(date, QStringLiteral("dd/mm/yyyy")));
    labBillRef->setText(billReference_);
    labBillDets->setText(details);
    labBillAmount->setText(Format(total, QStringLiteral("0.00")));
    return false;
}

// More than a check: a bill that passes gets its document created, the selection locked and the
// document loaded. Each false return comes before any of that, so a refused number leaves the
// window still choosing a bill.
bool DocumentSetup::txtBillNumber_Validate()
{
    labBillDate->clear();
    labBillDets->clear();
    const QString text = txtBillNumber->text();
    if (text.isEmpty())
        return false;
    // The box takes five digits; a bill number is held in 16 bits.
    if (text.toInt() > kHighestBillNumber) {
        labBillDets->setText(QStringLiteral("Bill numbers go up to %1").arg(kHighestBillNumber));
        return false;
    }
    // True here means a bill that is missing or from before the current year. Past this point
    // billDate_ holds a value, which Create_Invoice needs below.
    if (Show_Bill_Summary(txtMatter->text(), text))
        return false;
    // The cast depends on the limit tested above: five digits fit an int, but 40000 would wrap to
    // -25536 in 16 bits.
    const qint16 bill = static_cast<qint16>(text.toInt());
    if (invoice()) {
        // The outcome is not looked at here; whether there is a document to work on is settled by
        // Load_Document below, which reads it from file.
        Create_Invoice(txtMatter->text(), bill, *billDate_, billReference_);
    } else {
        const std::optional<CreditNoteLine> line = Find_Credit_Note(txtMatter->text(), bill);
        if (line && line->creditCount > 1)
            ui::MsgBox(
                QStringLiteral("Bill %1 has been credited %2 times. Its credit note document is made from "
                               "the first of them, dated %3.")
                    .arg(bill)
                    .arg(line->creditCount)
                    .arg(Format(line->date, QStringLiteral("dd/mm/yyyy"))),
                ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Invoicing"));
        Create_Credit_Note(txtMatter->text(), bill);
    }
    // From here key() must go on naming the loaded document, so the matter and bill boxes are
    // locked until Clear_Setup or a failed load opens them again.
    Frame1->setEnabled(false);
    enableDocument(true);
    Frame3->setEnabled(true);
    Load_Document(txtMatter->text(), bill);
    return true;
}

void DocumentSetup::Load_Document(const QString &matter, qint16 bill)
{
    // The namespace has to be written out, because this method hides the free function of the same
    // name.
    document_ = invoices::Load_Document(DocumentKey{matter, bill, type_});
    if (!document_) {
        // With nothing loaded, the message goes into the name and details boxes, the selection is
        // opened again and the document's controls are disabled. document_ is empty here, so
        // showItems only clears the grid.
        txtName->setText(QStringLiteral("ERROR !!!!!!!!!"));
        txtDetails->setText(QStringLiteral("Exit and try again."));
        Frame1->setEnabled(true);
        enableDocument(false);
        Frame3->setEnabled(false);
        showItems();
        return;
    }
    const DocumentHeader &h = document_->header;
    txtName->setText(h.name);
    txtDetails->setText(h.description);
    for (std::size_t i = 0; i < 4; ++i)
        txtAddress[i]->setText(h.address[i]);
    showItems();
    Frame3->setEnabled(!document_->items.isEmpty());
}

// Rebuilds the grid in the order of document_->items, because openItem, Update and Delete use the
// row number as an index into that list. The grid is cleared even when there is no document, so
// old rows cannot remain.
void DocumentSetup::showItems()
{
    DataGrid1->clear();
    if (!document_)
        return;
    for (const DocumentItem &item : document_->items) {
        QStringList cells{Format(item.transDate, QStringLiteral("dd/mm/yyyy")), item.details, item.transType,
                          moneyText(item.net), moneyText(item.vat)};
        if (invoice())
            cells << (item.exclude ? QStringLiteral("True") : QStringLiteral("False"));
        auto *row = new QTreeWidgetItem(DataGrid1, cells);
        row->setTextAlignment(2, Qt::AlignHCenter);
        row->setTextAlignment(3, Qt::AlignRight);
        row->setTextAlignment(4, Qt::AlignRight);
    }
}

// The resting state between item edits: no row open, not adding, the grid enabled. Adding and
// editing both disable the grid, so only one item is worked on at a time, and Update, Delete and
// Clear come back through here to release it.
void DocumentSetup::itemsIdle()
{
    txtItemDetail->clear();
    txtItemDetail->setEnabled(false);
    chkExclude->setChecked(false);
    chkExclude->setEnabled(false);
    cmdUpdate->setEnabled(false);
    cmdClear->setEnabled(false);
    cmdDeleteItem->setEnabled(false);
    cmdAddItem->setEnabled(true);
    optPosition[0]->setEnabled(false);
    optPosition[1]->setEnabled(false);
    labItemStatus->clear();
    adding_ = false;
    openRow_ = -1;
    DataGrid1->setEnabled(true);
}

void DocumentSetup::openItem(int row)
{
    // A disabled grid means that an item is already being added or edited; opening another would
    // lose that entry. An index of -1, for an item not at top level, is refused as well.
    if (!document_ || row < 0 || row >= document_->items.size() || !DataGrid1->isEnabled())
        return;
    const DocumentItem &item = document_->items.at(row);
    openRow_ = row;
    txtItemDetail->setText(item.details);
    txtItemDetail->setEnabled(true);
    cmdUpdate->setEnabled(true);
    cmdClear->setEnabled(true);
    DataGrid1->setEnabled(false);
    adding_ = false;
    if (invoice()) {
        chkExclude->setChecked(item.exclude);
        chkExclude->setEnabled(true);
        cmdAddItem->setEnabled(false);
        // Delete is offered only for lines outside the bill's own range. An item numbered
        // kFirstBillItem cannot be deleted, while one numbered kFirstBottomItem can.
        cmdDeleteItem->setEnabled(item.itemNumber < kFirstBillItem || item.itemNumber >= kFirstBottomItem);
        labItemStatus->setText(QStringLiteral("Edit Item"));
        optPosition[0]->setEnabled(false);
        optPosition[1]->setEnabled(false);
    }
}

// Leaves the detail box and the exclude tick as itemsIdle set them, empty and unticked, so a new
// line starts blank and is not excluded. Nothing is written until Update, which tells an addition
// from an edit by adding_.
void DocumentSetup::cmdAddItem_Click()
{
    if (!document_)
        return;
    labItemStatus->setText(QStringLiteral("Add Item"));
    adding_ = true;
    openRow_ = -1;
    cmdDeleteItem->setEnabled(false);
    cmdAddItem->setEnabled(false);
    cmdClear->setEnabled(true);
    cmdUpdate->setEnabled(true);
    optPosition[0]->setEnabled(true);
    optPosition[1]->setEnabled(true);
    optPosition[0]->setChecked(true);
    DataGrid1->setEnabled(false);
    txtItemDetail->setEnabled(true);
    txtItemDetail->setFocus(Qt::OtherFocusReason);
}

void DocumentSetup::cmdUpdate_Click()
{
    if (!document_)
        return;
    // The link is copied out because document_ is replaced further down, and the reload needs it.
    const qint64 link = document_->header.entryLink;
    if (adding_) {
        const Band band = optPosition[0]->isChecked() ? Band::Top : Band::Bottom;
        const ItemAdded added = Add_Text_Item(link, band, txtItemDetail->text(), chkExclude->isChecked());
        // A committed result without an item number means that the chosen band is full. Returning
        // here keeps the typed text and the add state, so the user can try the other position or
        // clear the item.
        if (added.outcome == UnitOutcome::Committed && !added.itemNumber) {
            ui::MsgBox(band == Band::Top ? QStringLiteral("There is no room for another line at the top.")
                                         : QStringLiteral("There is no room for another line at the bottom."),
                       ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Invoicing"));
            return;
        }
    } else if (openRow_ >= 0 && openRow_ < document_->items.size()) {
        const DocumentItem &item = document_->items.at(openRow_);
        // The exclude flag is passed on only for an invoice; for a credit note it is false
        // whatever the hidden box holds.
        Update_Item(link, item.itemNumber, txtItemDetail->text(), invoice() && chkExclude->isChecked());
    }
    // The document is read back instead of being patched in memory, so the grid shows what is on
    // file. Should it be gone, document_ becomes empty and showItems leaves the grid blank.
    document_ = invoices::Load_Document(link);
    showItems();
    itemsIdle();
}

void DocumentSetup::cmdClear_Click()
{
    itemsIdle();
}

void DocumentSetup::cmdDeleteItem_Click()
{
    // openRow_ is -1 while nothing is open or a line is being added, so Delete works only on a row
    // opened from the grid.
    if (!document_ || openRow_ < 0 || openRow_ >= document_->items.size())
        return;
    const qint64 link = document_->header.entryLink;
    Delete_Text_Item(link, document_->items.at(openRow_).itemNumber);
    document_ = invoices::Load_Document(link);
    showItems();
    itemsIdle();
}

// Passes when no document is loaded, because the name box can hold the focus while a bill is still
// being chosen and is empty then.
bool DocumentSetup::txtName_Validate()
{
    if (!document_)
        return true;
    if (txtName->text().isEmpty()) {
        labInfo->setText(QStringLiteral("You must enter a name"));
        return false;
    }
    labInfo->clear();
    return true;
}

// Repeats the name check at the moment of saving, when the box may not have been left since it was
// emptied. Unlike txtName_Validate it also moves the focus back to the box.
bool DocumentSetup::nameRule()
{
    if (!txtName->text().isEmpty())
        return true;
    labInfo->setText(QStringLiteral("You must enter a name."));
    txtName->setFocus(Qt::OtherFocusReason);
    return false;
}

// Writes the name, details and four address lines under key(). Items are not part of it, as they
// were written when they were changed. Any outcome but Committed gives false, on which the callers
// stop.
bool DocumentSetup::Save_Header()
{
    HeaderFields fields;
    fields.name = txtName->text();
    fields.description = txtDetails->text();
    for (std::size_t i = 0; i < 4; ++i)
        fields.address[i] = txtAddress[i]->text();
    return invoices::Save_Header(key(), fields) == UnitOutcome::Committed;
}

// Clears the screen only: the document on file, and item changes already written, stay as they
// are. document_ is emptied first so that showItems finds nothing to list.
void DocumentSetup::Clear_Setup()
{
    document_.reset();
    showItems();
    txtName->clear();
    txtDetails->clear();
    for (QLineEdit *line : txtAddress)
        line->clear();
    itemsIdle();
    Frame1->setEnabled(true);
    // With its signals blocked, clearing the box does not set off the change hook that runs
    // txtMatter_Validate.
    txtMatter->blockSignals(true);
    txtMatter->clear();
    txtMatter->blockSignals(false);
    txtBillNumber->clear();
    for (QLabel *l : {labMatDetails, labBillDate, labBillRef, labBillDets, labBillAmount})
        l->clear();
    enableDocument(false);
    Frame3->setEnabled(false);
}

// Reads the document again by key() and returns the link now on file, not the one held in
// document_. Preview and PDF call it just before sending, since another workstation may have
// deleted the document while it was open here.
std::optional<qint64> DocumentSetup::documentStillThere()
{
    const std::optional<Document> now = invoices::Load_Document(key());
    if (now)
        return now->header.entryLink;
    ui::MsgBox(QStringLiteral("This ") + noun() +
                   QStringLiteral(" is no longer on file: it may have been deleted at another workstation.") +
                   QStringLiteral("\r\nAbandon it and choose the bill again."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Invoicing"));
    return std::nullopt;
}

QString DocumentSetup::outputTitle() const
{
    return Document_Title(key());
}

void DocumentSetup::cmdSave_Click()
{
    if (!nameRule())
        return;
    // The window is cleared only after a committed save; otherwise the entries stay on screen.
    if (Save_Header())
        Clear_Setup();
}

// The header is saved first because Send_Documents is given only a link, so text still in the
// boxes would not reach it. Cancelling the printer choice therefore stops the preview but not the
// save. The document stays open afterwards, ready for more changes.
void DocumentSetup::cmdPrint_Click()
{
    if (!nameRule() || !Save_Header())
        return;
    // For matter ABC001002 and bill 17 the line reads Invoice ABC001002/17.
    const QString info = (invoice() ? QStringLiteral("Invoice ") : QStringLiteral("Credit Note ")) +
                         txtMatter->text() + QLatin1Char('/') + txtBillNumber->text();
    CancelPrint = !cheques::frmChequeSelect::choose(info, cheques::PrintChoice::Documents);
    if (CancelPrint)
        return;
    const std::optional<qint64> link = documentStillThere();
    if (!link)
        return;
    Send_Documents({*link}, DocumentOutput::Preview, outputTitle());
}

// Follows the same order as the preview, name check, save and a fresh look at the file, but asks
// for no printer.
void DocumentSetup::cmdPDF_Click()
{
    if (!nameRule() || !Save_Header())
        return;
    const std::optional<qint64> link = documentStillThere();
    if (!link)
        return;
    Send_Documents({*link}, DocumentOutput::Pdf, outputTitle());
}

void DocumentSetup::Command1_Click()
{
    const ui::MsgResult answer =
        ui::MsgBox(QStringLiteral("Are you sure you want to delete this ") + noun() +
                       QStringLiteral("?\r\nNB: This will have no effect on the entry in the ledger."),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion, QStringLiteral("Invoicing"));
    // Only a plain Yes goes on to delete, and the screen is cleared only if the deletion was
    // committed.
    if (answer != ui::MsgResult::vbYes)
        return;
    if (Delete_Document(key()) == UnitOutcome::Committed)
        Clear_Setup();
}

void DocumentSetup::cmdAbandon_Click()
{
    // The order matters: Clear_Setup enables Frame1 again, and a box in a disabled frame cannot
    // take the focus.
    Clear_Setup();
    txtMatter->setFocus(Qt::OtherFocusReason);
}

void DocumentSetup::cmdExit_Click()
{
    unload();
}

void DocumentSetup::cmdMatterList_Click()
{
    clients::frmMatterList::open(txtMatter, widgets::PickAdjust::Less80);
}

void DocumentSetup::cmdBillNumber_Click()
{
    clients::frmBillList1::open(txtBillNumber, txtMatter);
}

} // namespace invoices
