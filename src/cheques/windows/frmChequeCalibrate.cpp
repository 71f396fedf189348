/*
 * Lets a user with the Tools menu right set the millimetre offsets and the two reference options
 * for printed cheques. Form_Load reads the stored settings into the controls and keeps the offsets
 * in horiz_ and vert_. Typing is limited by a key filter, the validation model checks the ranges,
 * and OK checks them once more before saving, falling back on the kept offsets.
 */
#include "cheques/windows/frmChequeCalibrate.h"

#include "cheques/ChequeRecords.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace cheques {

namespace ui = platform::ui;

namespace {

// Digits and "-" only; the whole text a whole number.
std::optional<int> offsetOf(const QString &text)
{
    // The conversion takes the text as a whole, so an empty box, a lone "-" or "5-" gives no
    // value, although the key filter lets each of those characters be typed.
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

class OffsetKeys : public QObject
{
public:
    using QObject::QObject;
    // Returning false passes the event on to the box, and returning true swallows the key after a
    // beep. Keys without text, such as the arrows, must pass or the cursor could not be moved. The
    // filter looks at single keys and not at the resulting text, so the position of a "-" is left
    // to offsetOf.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        if (t.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab || t == QStringLiteral("-") || (t.size() == 1 && t.at(0).isDigit()))
            return false;
        ui::Beep();
        return true;
    }
};

} // namespace

frmChequeCalibrate::frmChequeCalibrate() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Cheque Settings"));
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Offsets"));
    txtHoriz = widgets::lineBox(Frame1, "txtHoriz", 3);
    txtVert = widgets::lineBox(Frame1, "txtVert", 3);
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Layout"));
    chkLedgerRef = widgets::named<QCheckBox>(Frame2, "chkLedgerRef",
                                             QStringLiteral("Include ledger reference on cheque"));
    chkTransRef = widgets::named<QCheckBox>(Frame2, "chkTransRef",
                                            QStringLiteral("Exclude transaction reference from cheque"));
    cmdOk = widgets::button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("Horizontal (Max +10mm / Min -10mm)"), Frame1), 0, 0);
    grid->addWidget(txtHoriz, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), Frame1), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Vertical (Max +15mm / Min -15mm)"), Frame1), 1, 0);
    grid->addWidget(txtVert, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("mm"), Frame1), 1, 2);
    auto *layout = new QVBoxLayout(Frame2);
    layout->addWidget(chkLedgerRef);
    layout->addWidget(chkTransRef);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    outer->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));

    // Each filter is a child of its box and is deleted together with it.
    for (QLineEdit *box : {txtHoriz, txtVert})
        box->installEventFilter(new OffsetKeys(box));
    ui::ValidationModel *model = validation();
    // The optional is tested before it is read, so text that is no number fails the check just as
    // 11 or -11 does.
    model->setCheck(txtHoriz, [this] {
        const std::optional<int> v = offsetOf(txtHoriz->text());
        return v && *v >= -10 && *v <= 10;
    });
    model->setCheck(txtVert, [this] {
        const std::optional<int> v = offsetOf(txtVert->text());
        return v && *v >= -15 && *v <= 15;
    });
    // Without this a wrong offset would hold the focus, and the window could not be left through
    // Cancel.
    ui::setCausesValidation(cmdCancel, false);
    on(cmdOk, &QPushButton::clicked, &frmChequeCalibrate::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

// False tells the caller that the window is not to be shown. The right is tested first, so nothing
// is read for a user who lacks it.
bool frmChequeCalibrate::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    const ChequeSettings s = Load_Cheque_Settings(common::DataConnection);
    // The offsets are kept beside the boxes because cmdOk_Click needs the stored values when an
    // entry is out of range.
    horiz_ = s.horiz;
    vert_ = s.vert;
    chkLedgerRef->setChecked(s.ledgerRef);
    chkTransRef->setChecked(s.excludeRef);
    txtHoriz->setText(QString::number(horiz_));
    txtVert->setText(QString::number(vert_));
    return true;
}

void frmChequeCalibrate::cmdOk_Click()
{
    // The right is tested again at the moment of saving and not just when the window opened.
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return;
    const std::optional<int> h = offsetOf(txtHoriz->text());
    const std::optional<int> v = offsetOf(txtVert->text());
    // Text that is no whole number stops here with the window still open, unlike a number out of
    // range, which is replaced below.
    if (!h || !v) {
        ui::Beep();
        return;
    }
    ChequeSettings s;
    // With a stored offset of 3, an entry of 12 saves 3 and an entry of -10 saves -10.
    // Save_Cheque_Settings refuses the settings as a whole when an offset is out of range, so
    // without the replacement the two options would be lost as well.
    s.horiz = *h >= -10 && *h <= 10 ? *h : horiz_;
    s.vert = *v >= -15 && *v <= 15 ? *v : vert_;
    s.ledgerRef = chkLedgerRef->isChecked();
    s.excludeRef = chkTransRef->isChecked();
    Save_Cheque_Settings(common::DataConnection, s);
    unload();
}

} // namespace cheques
