// The window kit: a control carries its member's name and sits in its parent, a frame's button row keeps its
// sides apart, and a connected handler takes as many of the signal's arguments as it declares.
#include "widgets/Controls.h"

#include "platform/ui/ErrorGuard.h"

#include <QCheckBox>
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

TEST(Controls, AControlHasItsNameItsParentAndWhatItWasGiven)
{
    QWidget window;
    auto *box = widgets::named<QGroupBox>(&window, "Frame1", QStringLiteral("Client Details"));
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
    EXPECT_EQ(free->maxLength(), QLineEdit().maxLength()) << "no length given: no limit";
    EXPECT_EQ(button->text(), QStringLiteral("&Save"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Save it"));
    EXPECT_EQ(panel->frameShape(), QFrame::Panel);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(panel->text().isEmpty());
}

TEST(Controls, AButtonRowPutsTheSpaceBetweenItsSides)
{
    QGroupBox frame;
    QPushButton *del = widgets::button(&frame, "cmdDelete", QStringLiteral("&Delete"));
    QPushButton *save = widgets::button(&frame, "cmdSave", QStringLiteral("&Save"));
    QPushButton *add = widgets::button(&frame, "cmdNew", QStringLiteral("Add &New"));
    QHBoxLayout *row = widgets::buttonRow(&frame, {del}, {save, add});
    EXPECT_EQ(frame.layout(), row);
    ASSERT_EQ(row->count(), 4);
    EXPECT_EQ(row->itemAt(0)->widget(), del);
    EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(2)->widget(), save);
    EXPECT_EQ(row->itemAt(3)->widget(), add);

    std::unique_ptr<QHBoxLayout> loose(widgets::buttonRow({}, {save}));
    ASSERT_EQ(loose->count(), 2);
    EXPECT_NE(loose->itemAt(0)->spacerItem(), nullptr) << "no left side: the buttons stand at the right";
}

TEST(Controls, AHandlerTakesTheSignalsFirstArgumentsAsManyAsItDeclares)
{
    QWidget window;
    QStandardItemModel model(3, 2);
    auto *grid = widgets::named<QTableView>(&window, "DataGrid1");
    grid->setModel(&model);
    QList<int> none, one, both;
    QItemSelectionModel *selection = grid->selectionModel();
    platform::ui::connectGuarded(&window, selection, &QItemSelectionModel::currentRowChanged,
                                 [&] { none << 0; });
    platform::ui::connectGuarded(&window, selection, &QItemSelectionModel::currentRowChanged,
                                 [&](const QModelIndex &now) { one << now.row(); });
    platform::ui::connectGuarded(
        &window, selection, &QItemSelectionModel::currentRowChanged,
        [&](const QModelIndex &now, const QModelIndex &before) { both << now.row() * 10 + before.row(); });
    grid->setCurrentIndex(model.index(1, 0));
    grid->setCurrentIndex(model.index(2, 1));
    EXPECT_EQ(none, (QList<int>{0, 0}));
    EXPECT_EQ(one, (QList<int>{1, 2}));
    EXPECT_EQ(both, (QList<int>{1 * 10 - 1, 2 * 10 + 1}));
}

} // namespace
