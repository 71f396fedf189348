/*
 * Shows how many clients, matters, nominal and supplier accounts the open database holds. The
 * constructor lays out a caption and a value label for each figure, Form_Load checks the user's
 * right and writes the captions, and Form_Activate runs countRecords and copies its result into
 * the value labels. countRecords is static and reads common::DataConnection, so it needs no
 * window. Nothing is cached: the figures are taken anew when Form_Activate runs.
 */
#include "shell/windows/frmStats.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/ui/Hourglass.h"
#include "shell/Terms.h"
#include "shell/windows/InfoWindow.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace shell {

namespace ui = platform::ui;

namespace {

const QString kStatsCaption = QStringLiteral("System Statistics");

// The "0" stands in the label until the first count is done. Right alignment with a common minimum
// width lines the figures up at their last digit.
QLabel *statsValue(const char *name, QWidget *parent)
{
    QLabel *label = widgets::label(parent, name, QStringLiteral("0"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(80);
    return label;
}

} // namespace

frmStats::frmStats()
    : Form(nullptr), labClientsMatters(statsValue("labClientsMatters", this)),
      labClientsNoMatters(statsValue("labClientsNoMatters", this)),
      labTotalClients(statsValue("labTotalClients", this)),
      labMattersBalances(statsValue("labMattersBalances", this)),
      labMattersNoBalances(statsValue("labMattersNoBalances", this)),
      labTotalMatters(statsValue("labTotalMatters", this)), labNominals(statsValue("labNominals", this)),
      labSuppliers(statsValue("labSuppliers", this)),
      cmdOK(widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("OK")))
{
    setWindowTitle(kStatsCaption);
    // The number is the slot in Label1, not the grid row. Slot 6 is left out, so Label1[6] stays
    // null and must not be used.
    const std::array<std::pair<int, QLabel *>, 8> rows = {{{0, labClientsMatters},
                                                           {1, labClientsNoMatters},
                                                           {2, labTotalClients},
                                                           {3, labMattersBalances},
                                                           {4, labMattersNoBalances},
                                                           {5, labTotalMatters},
                                                           {7, labNominals},
                                                           {8, labSuppliers}}};
    auto *grid = new QGridLayout(this);
    // Counts grid rows apart from the index, because a gap takes a row of its own: index 3 lands
    // in row 4, after the gap in row 3, and index 7 in row 8.
    int row = 0;
    for (auto [index, value] : rows) {
        Label1[index] = new QLabel(this);
        Label1[index]->setObjectName(QStringLiteral("Label1_%1").arg(index));
        // A gap after each group of three.
        if (index == 3 || index == 7)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(Label1[index], row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    addOkRow(*this, grid, row, cmdOK);
    on(cmdOK, &QPushButton::clicked, &frmStats::cmdOK_Click);
}

bool frmStats::Form_Load()
{
    // A refused user gets false here, before the font or a caption is set.
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The captions are built at loading from the term in use, made plural with an "s" and put in
    // lower case inside a phrase: "Matter" gives "Clients with matters" but "Matters with
    // balances".
    const QString matter = MatterTerm;
    Label1[0]->setText(QStringLiteral("Clients with ") + matter.toLower() + QStringLiteral("s"));
    Label1[1]->setText(QStringLiteral("Clients without ") + matter.toLower() + QStringLiteral("s"));
    Label1[2]->setText(QStringLiteral("Total Clients"));
    Label1[3]->setText(matter + QStringLiteral("s with balances"));
    Label1[4]->setText(matter + QStringLiteral("s without balances"));
    Label1[5]->setText(QStringLiteral("Total ") + matter + QStringLiteral("s"));
    Label1[7]->setText(QStringLiteral("Nominal accounts"));
    Label1[8]->setText(QStringLiteral("Supplier accounts"));
    return true;
}

// Queries the totals and one side of each split, then gets the other side by subtraction, so the
// two parts add up to their total. With 10 clients of whom 7 have matters, 3 are without.
frmStats::Counts frmStats::countRecords()
{
    platform::db::Connection &db = common::DataConnection;
    Counts c;
    c.totalClients = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details")).toLongLong();
    // Matters of no client are not counted; a balance without a value is not a zero balance.
    const platform::db::Recordset m = db.query(QStringLiteral(
        R"(SELECT COUNT(DISTINCT c.Reference) AS Clients, COUNT(m.Number) AS Matters,
                  COALESCE(SUM(CASE WHEN m.Office_Bal = 0 AND m.Client_Bal = 0 AND m.Time_Bal = 0
                                    THEN 1 ELSE 0 END), 0) AS NoBalances
           FROM Matter_Details m INNER JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE)"));
    // DISTINCT counts a client once however many matters are joined to it. When no matter joins,
    // SUM gives NULL and COALESCE turns that into 0.
    c.clientsWithMatters = m.integer(QStringLiteral("Clients"));
    c.totalMatters = m.integer(QStringLiteral("Matters"));
    c.mattersWithoutBalances = m.integer(QStringLiteral("NoBalances"));
    c.clientsWithoutMatters = c.totalClients - c.clientsWithMatters;
    // A matter with the balances 0, 0 and NULL falls to the ELSE branch of the query, so it is
    // counted here, among those with balances.
    c.mattersWithBalances = c.totalMatters - c.mattersWithoutBalances;
    c.nominals = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal")).toLongLong();
    c.suppliers = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Creditors")).toLongLong();
    return c;
}

void frmStats::Form_Activate()
{
    setWindowTitle(kStatsCaption + QStringLiteral(" (Calculating please wait......)"));
    // Draws the window at once: the queries below hold up the event loop, and an ordinary queued
    // update would wait until they had ended.
    repaint();
    const ui::Hourglass busy;
    const Counts c = countRecords();
    labClientsMatters->setText(QString::number(c.clientsWithMatters));
    labClientsNoMatters->setText(QString::number(c.clientsWithoutMatters));
    labTotalClients->setText(QString::number(c.totalClients));
    labMattersBalances->setText(QString::number(c.mattersWithBalances));
    labMattersNoBalances->setText(QString::number(c.mattersWithoutBalances));
    labTotalMatters->setText(QString::number(c.totalMatters));
    labNominals->setText(QString::number(c.nominals));
    labSuppliers->setText(QString::number(c.suppliers));
    setWindowTitle(kStatsCaption);
}

void frmStats::cmdOK_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
