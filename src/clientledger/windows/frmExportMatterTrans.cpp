/*
 * Asks for a range of matters and a range of dates and exports the client transactions within them
 * to a file. Index 0 is the start and index 1 the end in each pair of boxes, and the checks use
 * that index to compare the two ends. On loading, the window shows the parameters of the last
 * export, read from the export folder. OK asks for confirmation, writes the file, reports where it
 * is and closes; a failed export leaves the window open with its values.
 */
#include "clientledger/windows/frmExportMatterTrans.h"

#include "clientledger/ClientTransactionsExport.h"
#include "clientledger/windows/EntryKit.h"
#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace clientledger {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using namespace ui::boxes;

frmExportMatterTrans::frmExportMatterTrans(QWidget *parent) : Form(parent)
{
    using widgets::button;
    using widgets::label;
    using widgets::lineBox;
    // The order is not that of the screen: 3 and 2 caption the matter row, 0 and 1 the date row.
    // The first four belong to the window and the last four to the frame. Entries 3 and 4 are
    // replaced in Form_Load by texts with the configured matter term.
    static const char *const captions[8] = {
        "From Transaction Date", "To",  "To ", "From Matter Reference", "From Matter Ref.",
        "From Trans. Date",      "To ", "To"};
    for (int i = 0; i < 2; ++i) {
        txtMatterRef[size_t(i)] = lineBox(this, QStringLiteral("txtMatterRef_%1").arg(i), 9);
        cmdMatterList[size_t(i)] =
            button(this, QStringLiteral("cmdMatterList_%1").arg(i), QStringLiteral("..."));
    }
    for (int i = 0; i < 2; ++i) {
        // The focus handler below recognises the date boxes by the start of this object name, so
        // renaming them would stop their text being selected on entry.
        txtDate[size_t(i)] = lineBox(this, QStringLiteral("txtDate_%1").arg(i), 10);
        cmdDate[size_t(i)] = button(this, QStringLiteral("cmdDate_%1").arg(i), QStringLiteral("..."),
                                    QStringLiteral("Select date"));
    }
    cmdOk = button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Details of last export"));
    // The parent has to match the placing below, since positions count from it: captions 4 to 7
    // are placed inside Frame1.
    for (int i = 0; i < 8; ++i)
        Label1[size_t(i)] = label(i < 4 ? static_cast<QWidget *>(this) : Frame1,
                                  QStringLiteral("Label1_%1").arg(i), QString::fromLatin1(captions[i]));
    labPrevMatterFrom = widgets::panelLabel(Frame1, "labPrevMatterFrom");
    labPrevMatterTo = widgets::panelLabel(Frame1, "labPrevMatterTo");
    labPrevDateFrom = widgets::panelLabel(Frame1, "labPrevDateFrom");
    labPrevDateTo = widgets::panelLabel(Frame1, "labPrevDateTo");

    // A from-to row: each end's caption, box and picker, the captions 30 twips lower than the boxes.
    const auto placeRange = [](QWidget *fromCaption, QWidget *from, QWidget *fromList, QWidget *toCaption,
                               QWidget *to, QWidget *toList, int top) {
        placeTw(fromCaption, 120, top + 30, 2200, 285);
        placeTw(from, 2400, top, 1250);
        placeTw(fromList, 3660, top, 300);
        placeTw(toCaption, 4100, top + 30, 400, 285);
        placeTw(to, 4550, top, 1250);
        placeTw(toList, 5810, top, 300);
    };
    placeRange(Label1[3], txtMatterRef[0], cmdMatterList[0], Label1[2], txtMatterRef[1], cmdMatterList[1],
               120);
    placeRange(Label1[0], txtDate[0], cmdDate[0], Label1[1], txtDate[1], cmdDate[1], 510);
    placeTw(Frame1, 60, 960, 6180, 1080);
    placeTw(Label1[4], 60, 300, 1700, 285);
    placeTw(labPrevMatterFrom, 1800, 270, 1500);
    placeTw(Label1[6], 3400, 300, 400, 285);
    placeTw(labPrevMatterTo, 3850, 270, 1500);
    placeTw(Label1[5], 60, 660, 1700, 285);
    placeTw(labPrevDateFrom, 1800, 630, 1500);
    placeTw(Label1[7], 3400, 660, 400, 285);
    placeTw(labPrevDateTo, 3850, 630, 1500);
    placeTw(cmdOk, 3300, 2160, 1400, 375);
    placeTw(cmdCancel, 4800, 2160, 1400, 375);

    ui::ValidationModel *model = validation();
    // Each handler captures its index by value, so it still knows which end of the range it serves
    // after the loop is over.
    for (int i = 0; i < 2; ++i) {
        filterMatterKeys(txtMatterRef[size_t(i)], this);
        widgets::filterKeys(txtDate[size_t(i)], widgets::KeyFilter::DateOnly);
        model->setCheck(txtMatterRef[size_t(i)], [this, i] { return txtMatterRef_Validate(i); });
        model->setCheck(txtDate[size_t(i)], [this, i] { return txtDate_Validate(i); });
        model->attachPicker(txtMatterRef[size_t(i)], cmdMatterList[size_t(i)]);
        model->attachPicker(txtDate[size_t(i)], cmdDate[size_t(i)]);
        on(cmdMatterList[size_t(i)], &QPushButton::clicked,
           [this, i] { clients::frmMatterList::open(txtMatterRef[size_t(i)]); });
        on(cmdDate[size_t(i)], &QPushButton::clicked,
           [this, i] { widgets::frmMonthView::open(txtDate[size_t(i)]); });
    }
    // Cancel skips validation, so a reference or date that would be refused does not stop the user
    // from leaving.
    ui::setCausesValidation(cmdCancel, false);
    // Tab goes through the four boxes and then the buttons; the pickers are left out of this
    // chain.
    const QList<QWidget *> order{txtMatterRef[0], txtMatterRef[1], txtDate[0], txtDate[1], cmdOk, cmdCancel};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (control->objectName().startsWith(QStringLiteral("txtDate_")))
            static_cast<QLineEdit *>(control)->selectAll();
    });
    on(model, &ui::ValidationModel::lostFocus, &frmExportMatterTrans::txtMatterRef_LostFocus);
    on(cmdOk, &QPushButton::clicked, &frmExportMatterTrans::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(ui::UnloadMode::Code); });
}

// Refuses to open without permission for client entry, then fills the captions and the panel of
// the last export.
bool frmExportMatterTrans::Form_Load()
{
    if (!Client_Entry_Allowed())
        return false;
    // A size of zero or less means that no font is applied and the window keeps its own.
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setWindowTitle(QStringLiteral("Export Client Transactions"));
    resize(widgets::pixelsFromTwipsX(this, 6360), widgets::pixelsFromTwipsY(this, 2700));
    Label1[3]->setText(QStringLiteral("From ") + common::MatterTerm + QStringLiteral(" Reference"));
    Label1[4]->setText(QStringLiteral("From ") + common::MatterTerm + QStringLiteral(" Ref."));
    for (QPushButton *b : cmdMatterList)
        b->setToolTip(common::MatterTerm + QStringLiteral(" list"));

    // There are three outcomes. No stored parameters shows "No Details" in the first label; a read
    // error is treated as four empty values, so each label shows "Blank"; otherwise the stored
    // values are shown, with "Blank" for an empty one.
    std::optional<QStringList> last;
    try {
        last = Read_Export_Params(Export_Folder(common::DataPath));
    } catch (const rt::Error &) {
        last = QStringList{{}, {}, {}, {}};
    }
    if (!last) {
        labPrevMatterFrom->setText(QStringLiteral("No Details"));
    } else {
        // The order is matter from, matter to, date from, date to, the same in which
        // Write_Client_Transactions passes them. The loop takes four values, so a shorter list
        // would be read past its end.
        const std::array<QLabel *, 4> shown{labPrevMatterFrom, labPrevMatterTo, labPrevDateFrom,
                                            labPrevDateTo};
        for (size_t i = 0; i < shown.size(); ++i) {
            const QString text = last->at(int(i));
            shown[i]->setText(text.isEmpty() ? QStringLiteral("Blank") : text);
        }
    }
    txtMatterRef[0]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Checks one end of the matter range. A blank box passes, nine characters must be an existing
// matter, and any other length is refused without asking the database.
bool frmExportMatterTrans::txtMatterRef_Validate(int i)
{
    const QString first = txtMatterRef[0]->text();
    const QString last = txtMatterRef[1]->text();
    QLineEdit *box = txtMatterRef[size_t(i)];
    // Only the last box is refused for a wrong order, and equal ends pass. The comparison is of
    // plain text and is case-sensitive, unlike the lookup below. A first matter moved past the
    // last is handled in txtMatterRef_LostFocus.
    if (i == 1 && !last.isEmpty() && first > last) {
        posting::Refuse_Once(box, QStringLiteral("The last ") + common::MatterTerm.toLower() +
                                      QStringLiteral(" comes before the first."));
        return false;
    }
    const QString text = box->text();
    if ((text.size() == 9 &&
         common::DataConnection
             .query(QStringLiteral(
                        "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                    {text})
             .eof()) ||
        (text.size() != 9 && !text.trimmed().isEmpty())) {
        posting::Refuse_Unknown(box, common::MatterTerm);
        return false;
    }
    // One matter alone is exported unless a last matter is given.
    if (i == 0 && last.isEmpty())
        txtMatterRef[1]->setText(first);
    return true;
}

// When the first matter is left standing after the last one, sends the user to the last box to
// correct it. An empty last box is ignored.
void frmExportMatterTrans::txtMatterRef_LostFocus(QWidget *control)
{
    if (control != txtMatterRef[0])
        return;
    const QString last = txtMatterRef[1]->text();
    // The zero timer puts off the move until the present focus change is finished, since moving
    // the focus from within it would interfere with that change. Passing this as context drops the
    // call if the window is destroyed first.
    if (!last.isEmpty() && txtMatterRef[0]->text() > last)
        QTimer::singleShot(0, this, [this] { validation()->setFocusTo(txtMatterRef[1]); });
}

// Checks the format of one date and then the order of both. Unlike the matters, either box is
// refused when the range is reversed: 1 March to 28 February fails from both ends, while a single
// day passes.
bool frmExportMatterTrans::txtDate_Validate(int i)
{
    if (!widgets::Check_Date_Format(txtDate[size_t(i)]))
        return false;
    const std::optional<QDate> first = rt::parseDate(txtDate[0]->text());
    const std::optional<QDate> last = rt::parseDate(txtDate[1]->text());
    // If either text does not parse there is nothing to compare, so a date range may be left open
    // at one end.
    return !(first && last && *last < *first);
}

// Writes the file and turns a runtime error into a message and a false result, so the caller needs
// no error handling of its own.
bool frmExportMatterTrans::Write_Client_Transactions()
{
    // Lasts until the method returns, as its lifetime is the whole body and not just the try
    // block.
    const ui::Hourglass busy;
    try {
        // The namespace is needed: without it the name would find this member, which hides the
        // free function that does the export.
        clientledger::Write_Client_Transactions(
            Export_Folder(common::DataPath),
            {txtMatterRef[0]->text(), txtMatterRef[1]->text(), txtDate[0]->text(), txtDate[1]->text()},
            common::DataConnection);
        return true;
    } catch (const rt::Error &e) {
        MsgBox(QStringLiteral("The client transactions could not be exported.") + rt::vbCrLf +
                   e.description(),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
}

// Does not check the four boxes again, so it depends on the validation model having checked them
// as the user left each one.
void frmExportMatterTrans::cmdOk_Click()
{
    // Asked again because the window may have stood open for some time since Form_Load tested it.
    if (!Client_Entry_Allowed())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to export with the specified parameters?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation,
               QStringLiteral("Confirm Export")) != MsgResult::vbYes)
        return;
    // The failure has already been reported, so the window just stays open for another try with
    // the same values.
    if (!Write_Client_Transactions())
        return;
    // Folder and file name are joined with nothing between them, so the path shown depends on
    // Export_Folder ending in a separator.
    MsgBox(QStringLiteral("Your exported transaction file is located at:-") + QStringLiteral("\n\n") +
               Export_Folder(common::DataPath) + ExportFileName,
           MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Report"));
    unload(ui::UnloadMode::Code);
}

} // namespace clientledger
