// Where the remembered windows come back: each saves its place into its own record when it closes, and
// every opening puts it back there, as numbers in twips.
#include "widgets/Placement.h"

#include "common/Globals.h"
#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"
#include "widgets/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;
using common::WindowPlace;
using platform::ui::Form;
using platform::ui::Forms;

namespace placementtest {

// Kept in a namespace of its own, apart from the frmMain of LayoutTest. The placed windows open as
// children inside it.
class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// Stands in for a remembered window: saves into its record when it unloads, as they all do.
class frmPlaced : public Form
{
    Q_OBJECT
public:
    // Not owned. It has to be set before the window unloads, because Form_Unload writes through
    // it; open() does so before showing the window.
    WindowPlace *record = nullptr;

protected:
    void Form_Unload() override { widgets::Save_Window_Place(*this, *record); }
};

} // namespace placementtest

namespace {
using namespace placementtest;

// Left, top, width and height in twips.
struct Twips
{
    int left, top, width, height;
    bool operator==(const Twips &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Twips &t)
{
    return os << "(" << t.left << ", " << t.top << ", " << t.width << " x " << t.height << ")";
}

// Takes the four measurements only; the Saved, Maximized and Minimized flags are checked
// separately.
Twips saved(const WindowPlace &p)
{
    return {p.Left, p.Top, p.Width, p.Height};
}

// Pairs each name with the global record it belongs to. The name serves only as the trace text:
// every entry is opened as a frmPlaced, and the record alone tells one from another.
const struct
{
    const char *window;
    WindowPlace *record;
} remembered[] = {
    {"frmClients", &common::ClientsPlace},
    {"frmClientDetails", &common::ClientDetailsPlace},
    {"frmClientChart", &common::ClientChartPlace},
    {"frmClientPayments", &common::ClientPaymentsPlace},
    {"frmClientReceipts", &common::ClientReceiptsPlace},
    {"frmMisCharges", &common::MisChargesPlace},
    {"frmClientBatchTransfer", &common::ClientBatchTransferPlace},
    {"frmNominal", &common::NominalPlace},
    {"frmNominalDetails", &common::NominalDetailsPlace},
    {"frmNominalTrans", &common::NominalTransPlace},
    {"frmNominalPayments", &common::NominalPaymentsPlace},
    {"frmNominalReceipts", &common::NominalReceiptsPlace},
    {"frmBankRec", &common::BankRecPlace},
    {"frmJournalEntries", &common::JournalEntriesPlace},
    {"frmCreditors", &common::CreditorsPlace},
    {"frmCreditorDetails", &common::CreditorDetailsPlace},
    {"frmCreditorTrans", &common::CreditorTransPlace},
    {"frmCreditorInvoice", &common::CreditorInvoicePlace},
    {"frmCreditorPayments", &common::CreditorPaymentsPlace},
    {"frmCreditorCredit", &common::CreditorCreditPlace},
    {"frmCreditorAllocPayment", &common::CreditorAllocPaymentPlace},
    {"frmArchive", &common::ArchivePlace},
    {"frmArchiveDetails", &common::ArchiveDetailsPlace},
    {"frmTimeSheets", &common::TimeSheetsPlace},
    {"frmInvoicePrinting", &common::InvoicePrintingPlace},
    {"frmChequePrinting", &common::ChequePrintingPlace},
    {"frmMatterSearch", &common::MatterSearchPlace},
    {"frmClientSearch", &common::ClientSearchPlace},
};

class PlacementTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        main = new frmMain;
        main->resize(1000, 700);
        main->load();
        ASSERT_TRUE(showActive(main));
    }
    void TearDown() override
    {
        // The main window is unloaded and deleted before the base class clears up, the reverse of
        // the order in SetUp.
        main->unload();
        delete main;
        TolvaneTest::TearDown();
    }

    frmPlaced *open(WindowPlace &record)
    {
        // Gives back the instance already open if there is one, so a second open() without a
        // close() between them works on the same window.
        auto *w = Forms::instance<frmPlaced>();
        w->record = &record;
        EXPECT_TRUE(widgets::showPlaced(*main, *w, record));
        return w;
    }
    static void close(frmPlaced *w)
    {
        w->unload();
        // What was handed to deleteLater goes only when its event is delivered, and no event loop
        // runs here to do that. Sending the events now clears it away before the next open(). The
        // pointer passed in must not be used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A shown child sits inside a QMdiSubWindow, and it is this frame that is moved, sized,
    // maximised and minimised, not the form. The form must therefore have been shown in the main
    // window before at() or put() is called.
    static QMdiSubWindow *frame(const Form *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }
    static Twips at(const Form *w)
    {
        const QWidget *f = frame(w);
        return {widgets::twipsFromPixelsX(f, f->x()), widgets::twipsFromPixelsY(f, f->y()),
                widgets::twipsFromPixelsX(f, f->width()), widgets::twipsFromPixelsY(f, f->height())};
    }
    static void put(const Form *w, const Twips &t)
    {
        QWidget *f = frame(w);
        f->setGeometry(widgets::pixelsFromTwipsX(f, t.left), widgets::pixelsFromTwipsY(f, t.top),
                       widgets::pixelsFromTwipsX(f, t.width), widgets::pixelsFromTwipsY(f, t.height));
    }

    frmMain *main = nullptr;
};

TEST_F(PlacementTest, EachWindowComesBackWhereItWasClosedFromItsOwnRecord)
{
    // A different place for each record, so that a mix-up shows. Every figure is a multiple of 15
    // and so a whole pixel at 96 dpi: the second window gets 450, 225, 6150 x 3075, which is 30,
    // 15, 410 x 205 pixels.
    const auto placeOf = [](int i) {
        return Twips{300 + 150 * i, 150 + 75 * i, 6000 + 150 * i, 3000 + 75 * i};
    };
    // Filled by the first window opened; the later ones, whose records are still empty, must open
    // at the same place.
    std::optional<Twips> design;
    int i = 0;
    for (const auto &r : remembered) {
        SCOPED_TRACE(r.window);
        EXPECT_FALSE(r.record->Saved) << "a run starts with every record empty";
        frmPlaced *w = open(*r.record);
        if (!design)
            design = at(w);
        EXPECT_EQ(at(w), *design) << "first opening: where the design puts it";
        put(w, placeOf(i));
        close(w);
        EXPECT_TRUE(r.record->Saved);
        EXPECT_EQ(saved(*r.record), placeOf(i));
        EXPECT_FALSE(r.record->Maximized);
        EXPECT_FALSE(r.record->Minimized);
        ++i;
    }
    // Every record kept its own place while the others were saved.
    i = 0;
    // Runs only after every record has been written, so two windows sharing a record would show
    // here as the later one's place.
    for (const auto &r : remembered) {
        SCOPED_TRACE(r.window);
        frmPlaced *w = open(*r.record);
        EXPECT_EQ(at(w), placeOf(i));
        EXPECT_FALSE(frame(w)->isMaximized());
        close(w);
        EXPECT_EQ(saved(*r.record), placeOf(i));
        ++i;
    }
    // Nothing is kept beyond the run.
    common::resetGlobals();
    for (const auto &r : remembered) {
        SCOPED_TRACE(r.window);
        EXPECT_FALSE(r.record->Saved);
        EXPECT_EQ(saved(*r.record), (Twips{0, 0, 0, 0}));
        EXPECT_FALSE(r.record->Maximized);
        EXPECT_FALSE(r.record->Minimized);
    }
}

TEST_F(PlacementTest, ClosedMaximisedComesBackMaximisedAndSetNormalIsSavedNormal)
{
    WindowPlace &record = common::ClientsPlace;
    frmPlaced *w = open(record);
    put(w, {600, 300, 7500, 4500});
    frame(w)->showMaximized();
    // Taken while maximised, to compare with the reopened window, which must come back to the same
    // geometry as well as the same state.
    const Twips maximised = at(w);
    close(w);
    EXPECT_TRUE(record.Maximized);
    EXPECT_FALSE(record.Minimized);

    w = open(record);
    EXPECT_TRUE(frame(w)->isMaximized());
    EXPECT_EQ(at(w), maximised);
    frame(w)->showNormal();
    const Twips normal = at(w);
    // Without a difference between the two places, the last check could not tell a saved normal
    // place from the maximised one.
    ASSERT_NE(normal, maximised);
    close(w);
    EXPECT_FALSE(record.Maximized);
    EXPECT_FALSE(record.Minimized);
    EXPECT_EQ(saved(record), normal);
}

TEST_F(PlacementTest, ClosedMinimisedComesBackNormalWhereTheDesignPutsIt)
{
    WindowPlace &record = common::NominalPlace;
    frmPlaced *w = open(record);
    // Read before put() moves the window, as this and not 900, 450 is where it must reopen.
    const Twips design = at(w);
    put(w, {900, 450, 6000, 3000});
    frame(w)->showMinimized();
    close(w);
    EXPECT_TRUE(record.Minimized);
    EXPECT_FALSE(record.Maximized);

    w = open(record);
    EXPECT_FALSE(frame(w)->isMinimized());
    EXPECT_FALSE(frame(w)->isMaximized());
    EXPECT_EQ(at(w), design);

    // Closed maximised from there: Minimized stays as it was, and maximised wins.
    frame(w)->showMaximized();
    close(w);
    EXPECT_TRUE(record.Maximized);
    // Closing maximised sets Maximized but does not clear the Minimized left by the earlier close.
    // With both set, the next opening has to let Maximized decide.
    EXPECT_TRUE(record.Minimized);
    w = open(record);
    EXPECT_TRUE(frame(w)->isMaximized());
    close(w);
}

TEST_F(PlacementTest, OpeningAWindowAlreadyOpen)
{
    WindowPlace &record = common::CreditorsPlace;
    const Twips savedPlace{450, 225, 6750, 3750};
    const Twips movedTo{1500, 750, 6000, 3000};
    frmPlaced *w = open(record);
    // This first round only fills the record, so that savedPlace and movedTo can be told apart
    // below.
    put(w, savedPlace);
    close(w);

    // Normal: moved back to where it was closed.
    w = open(record);
    put(w, movedTo);
    EXPECT_EQ(open(record), w) << "the one instance";
    EXPECT_EQ(at(w), savedPlace);

    // Minimised: only set back to normal, where it stood.
    put(w, movedTo);
    frame(w)->showMinimized();
    ASSERT_TRUE(frame(w)->isMinimized());
    open(record);
    EXPECT_FALSE(frame(w)->isMinimized());
    // The record still holds savedPlace, so finding movedTo shows that restoring a minimised
    // window does not apply the record.
    EXPECT_EQ(at(w), movedTo);
    EXPECT_EQ(main->activeChild(), w);
    close(w);

    // Never closed in this run: left where it is.
    WindowPlace &fresh = common::ArchivePlace;
    // The record has not been saved, so the second open() has no place to apply.
    w = open(fresh);
    put(w, movedTo);
    open(fresh);
    EXPECT_EQ(at(w), movedTo);
    close(w);
}

} // namespace

#include "PlacementTest.moc"
