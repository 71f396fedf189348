// The window kit: a control carries its member's name and sits in its parent, a frame's button row keeps its
// sides apart, a connected handler takes as many of the signal's arguments as it declares, and a box laid out
// in a row is wide enough for its longest value whatever the panels beside it show.
#include "widgets/Controls.h"

#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include "platform/ui/ErrorGuard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The parent comes first and the name second. The name becomes the Qt object name, which is how
// findChild reaches the control from the window above.
TEST(Controls, AControlHasItsNameItsParentAndWhatItWasGiven)
{
    QWidget window;
    auto *box = widgets::named<QGroupBox>(&window, "Frame1", QStringLiteral("Client Details"));
    // The name may be a QString as well as a plain literal, and both forms must end up as the
    // object name.
    auto *check = widgets::named<QCheckBox>(box, QStringLiteral("chkWillMade"), QStringLiteral("Will Made"));
    QLineEdit *code = widgets::lineBox(box, "txtCode", 6);
    QLineEdit *free = widgets::lineBox(box, "txtFree");
    QPushButton *button = widgets::button(box, "cmdSave", QStringLiteral("&Save"), QStringLiteral("Save it"));
    QLabel *panel = widgets::panelLabel(box, "labTotal");

    EXPECT_EQ(window.findChild<QGroupBox *>(QStringLiteral("Frame1")), box);
    EXPECT_EQ(box->title(), QStringLiteral("Client Details"));
    EXPECT_EQ(check->parentWidget(), box);
    EXPECT_EQ(check->objectName(), QStringLiteral("chkWillMade"));
    EXPECT_EQ(check->text(), QStringLiteral("Will Made"));
    EXPECT_EQ(code->maxLength(), 6);
    // Compared with a fresh QLineEdit instead of a number, so the check follows whatever default
    // Qt has.
    EXPECT_EQ(free->maxLength(), QLineEdit().maxLength()) << "no length given: no limit";
    EXPECT_EQ(button->text(), QStringLiteral("&Save"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Save it"));
    EXPECT_EQ(panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(panel->text().isEmpty());
}

// The left buttons come first, then one stretch, then the right buttons in the order given: 1 + 1
// + 2 makes the four items counted here.
TEST(Controls, AButtonRowPutsTheSpaceBetweenItsSides)
{
    QGroupBox frame;
    QPushButton *del = widgets::button(&frame, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton *save = widgets::button(&frame, "cmdSave", QStringLiteral("&Save"));
    QPushButton *add = widgets::button(&frame, "cmdNew", QStringLiteral("Add &New"));
    QHBoxLayout *row = widgets::buttonRow(&frame, {del}, {save, add});
    // Given a frame, the row installs itself as that frame's layout, and the frame then owns it.
    EXPECT_EQ(frame.layout(), row);
    ASSERT_EQ(row->count(), 4);
    EXPECT_EQ(row->itemAt(0)->widget(), del);
    // spacerItem() is null for an item that holds a widget, so this tells the gap from a button.
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget(), save);
    EXPECT_EQ(row->itemAt(3)->widget(), add);

    // Without a frame nobody owns the row, so the test holds it in a unique_ptr. A widget sits in
    // one Qt layout at a time, which is why the first row is checked before save is put into this
    // one.
    std::unique_ptr<QHBoxLayout> loose(widgets::buttonRow({}, {save}));
    ASSERT_EQ(loose->count(), 2);
    EXPECT_NE(loose->itemAt(0)->spacerItem(), nullptr) << "no left side: the buttons stand at the right";
}

// currentRowChanged carries two indexes, the new and the previous one. Three handlers taking none,
// one and both of them are connected to it, and each must run once per change.
TEST(Controls, AHandlerTakesTheSignalsFirstArgumentsAsManyAsItDeclares)
{
    QWidget window;
    QStandardItemModel model(3, 2);
    auto *grid = widgets::named<QTableView>(&window, "DataGrid1");
    // Setting a model gives the view a new selection model, so this has to come before
    // selectionModel() is fetched for the connections.
    grid->setModel(&model);
    QList<int> none, one, both;
    QItemSelectionModel *selection = grid->selectionModel();
    platform::ui::connectGuarded(&window, selection, &QItemSelectionModel::currentRowChanged,
                                 [&] { none << 0; });
    platform::ui::connectGuarded(&window, selection, &QItemSelectionModel::currentRowChanged,
                                 [&](const QModelIndex &now) { one << now.row(); });
    // Both rows are packed into one number, the new one times ten plus the previous one, so
    // swapped arguments would show.
    platform::ui::connectGuarded(
        &window, selection, &QItemSelectionModel::currentRowChanged,
        [&](const QModelIndex &now, const QModelIndex &before) { both << now.row() * 10 + before.row(); });
    grid->setCurrentIndex(model.index(1, 0));
    grid->setCurrentIndex(model.index(2, 1));
    EXPECT_EQ(none, (QList<int>{0, 0}));
    EXPECT_EQ(one, (QList<int>{1, 2}));
    // Nothing is current at first and an invalid index has row -1, so the first move gives 10 - 1
    // = 9. The second goes from row 1 to row 2 and gives 20 + 1 = 21.
    EXPECT_EQ(both, (QList<int>{1 * 10 - 1, 2 * 10 + 1}));
}

TEST(Controls, TheLongestValueOfABoxIsOfItsKindAndLength)
{
    // The length counts every character, so an amount of 12 is nine digits, the point and two
    // decimals. An empty result means that no width is asked for, as with long text or a length of
    // 0.
    const struct
    {
        widgets::BoxKind kind;
        int length;
        const char *longest;
    } cases[] = {
        {widgets::BoxKind::Digits, 4, "0000"},
        {widgets::BoxKind::Digits, 10, "0000000000"},
        {widgets::BoxKind::Amount, 12, "000000000.00"},
        {widgets::BoxKind::Amount, 8, "00000.00"},
        {widgets::BoxKind::Amount, 4, "0.00"},
        {widgets::BoxKind::Text, 6, "XXXXXX"},
        {widgets::BoxKind::Text, 40, ""}, // details: the layout gives what room there is
        {widgets::BoxKind::Digits, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(widgets::longestValue(c.kind, c.length), QString::fromLatin1(c.longest)) << c.length;
}

// Rows as the entry windows lay them out: captions, a code box, a panel for the account's name and one for
// its balance, an amount, a reference; the frame around them is no wider than the rows need with the panels
// empty, and, like a child window's, does not grow when they fill.
TEST(Controls, ABoxKeepsTheWidthOfItsLongestValueWhenTheNameBesideItGrows)
{
    // The widths must follow the font, so the same rows are laid out in two sizes.
    for (int points : {8, 10}) {
        SCOPED_TRACE(points);
        QWidget top;
        // The rows sit in a child of the top window, and top has no layout that would resize it.
        // It therefore keeps the size set below, as a child window would.
        auto *window = new QWidget(&top);
        auto *grid = new QGridLayout(window);
        QLineEdit *code = widgets::lineBox(window, "txtTrans", 4);
        // The three boxes differ in how they are set up: a number filter here, right alignment for
        // the amount and neither for the reference. Their longest values below differ to match.
        widgets::filterKeys(code, widgets::KeyFilter::NumberOnly);
        QLabel *name = widgets::panelLabel(window, "labNomDetails");
        QLabel *balance = widgets::panelLabel(window, "labNomBalance");
        balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLineEdit *amount = widgets::lineBox(window, "txtDebit", 12);
        amount->setAlignment(Qt::AlignRight);
        QLineEdit *reference = widgets::lineBox(window, "txtTransRef", 10);
        QLabel *status = widgets::label(window, "labTransStatus", QStringLiteral("New Transaction"));
        grid->addWidget(widgets::label(window, "Label3", QStringLiteral("Nominal")), 0, 0);
        grid->addWidget(code, 0, 1);
        grid->addWidget(name, 0, 2);
        grid->addWidget(balance, 0, 3);
        grid->addWidget(status, 0, 4);
        grid->addWidget(widgets::label(window, "Label6", QStringLiteral("Debit")), 1, 0);
        // The amount shares its column with the code and the reference shares one with the name,
        // so a name that takes or gives up room also affects the box beneath it.
        grid->addWidget(amount, 1, 1);
        grid->addWidget(reference, 1, 2);
        // Applied once all controls exist and before the window is shown and measured, so the size
        // hint below is taken in this font.
        widgets::Apply_Font(top, points, QStringLiteral("Liberation Sans"));
        top.show();
        // Sized while both panels are still empty. The texts set next have to fit into this width,
        // which puts the columns in competition for room.
        window->resize(window->sizeHint());
        name->setText(QStringLiteral("Office Bank Current Account"));
        balance->setText(QStringLiteral("999,999,999.99 Dr"));
        // Lays the grid out again at once, so the widths read below already reflect the new texts
        // without waiting for the event loop.
        grid->activate();
        const struct
        {
            QLineEdit *box;
            QString longest;
        } boxes[] = {{code, QStringLiteral("0000")},
                     {amount, QStringLiteral("999999999.99")},
                     {reference, QStringLiteral("XXXXXXXXXX")}};
        for (const auto &b : boxes) {
            // Two pixels on each side are taken off for the gap a QLineEdit keeps between its
            // frame and its text, leaving the room the characters really have.
            const int room = b.box->contentsRect().width() - 2 * 2;
            EXPECT_GE(room, b.box->fontMetrics().horizontalAdvance(b.longest))
                << b.box->objectName().toStdString();
        }
        // The balance must be readable in full too. The account's name has no such check, because
        // it is the one that may be cut when room runs short.
        EXPECT_GE(balance->contentsRect().width(),
                  balance->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999.99 Dr")));
        EXPECT_GE(status->width(), status->sizeHint().width()) << "a caption is not cut for the name";
    }
}

} // namespace
