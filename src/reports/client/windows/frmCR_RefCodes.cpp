/*
 * Prints the codes and descriptions of one reference table, picked by radio button. The button's
 * index is the link between window and data: Build_Report uses it to pick an entry of tables(),
 * which gives both the table to query and the title for the report. Form_Load fills in the two
 * captions that depend on configured terms and ticks the first button.
 */
#include "reports/client/windows/frmCR_RefCodes.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clientreports {

namespace {
namespace refcodes {

// The table name is joined into the SQL text, since a table name cannot be a bound parameter; the
// title is only for show.
struct CodeTable
{
    const char *table;
    QString title;
};

// The tables the report may read; only these names reach its statement.
std::vector<CodeTable> tables()
{
    // The order must match the captions in the constructor: the button at index 2, "Client Type
    // Codes", reads the third entry, ClientTypes.
    return {{"FeeEarners", common::FeeEarnerTerm + QStringLiteral("s")},
            {"MatterTypes", common::MatterTypeTerm + QStringLiteral("s")},
            {"ClientTypes", QStringLiteral("Client Type Codes")},
            {"LocalityCodes", QStringLiteral("Locality Codes")},
            {"GeneralCodes", QStringLiteral("General Reference Codes")},
            {"DBCodes", QStringLiteral("Database Codes")},
            {"UndertakingTypes", QStringLiteral("Undertaking Type Codes")}};
}

} // namespace refcodes
} // namespace

frmCR_RefCodes::frmCR_RefCodes() : Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Type")))
{
    setWindowTitle(QStringLiteral("Reference Codes"));
    const QString captions[] = {QString(),
                                QString(),
                                QStringLiteral("Client Type Codes"),
                                QStringLiteral("Locality Codes"),
                                QStringLiteral("General Reference Codes"),
                                QStringLiteral("Database Codes"),
                                QStringLiteral("Undertaking Type Codes")};
    auto *box = new QVBoxLayout(Frame1);
    for (int i = 0; i < Tables; ++i) {
        optReftype[i] =
            widgets::named<QRadioButton>(Frame1, QStringLiteral("optReftype_%1").arg(i), captions[i]);
        box->addWidget(optReftype[i]);
    }
    grid->addWidget(Frame1, 0, 0);
    finish();
}

bool frmCR_RefCodes::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    optReftype[0]->setText(common::FeeEarnerTerm + QStringLiteral(" Codes"));
    optReftype[1]->setText(common::MatterTypeTerm + QStringLiteral(" Codes"));
    optReftype[0]->setChecked(true);
    return true;
}

int frmCR_RefCodes::Build_Report()
{
    // Starting from 0 makes the first table the choice if no button is ticked.
    int chosen = 0;
    for (int i = 0; i < Tables; ++i)
        if (optReftype[i]->isChecked())
            chosen = i;
    const refcodes::CodeTable table = refcodes::tables().at(static_cast<std::size_t>(chosen));

    reportout::RepPrint rep;
    const QString caption = windowTitle();
    // The window title carries the table's title only while openReport runs. Without putting it
    // back, a second run would add another title after the first.
    setWindowTitle(caption + QStringLiteral(" - ") + table.title);
    openReport(rep, {false, true, true});
    setWindowTitle(caption);

    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Code, Description FROM ") + QString::fromLatin1(table.table) +
        QStringLiteral(" ORDER BY Code COLLATE NOCASE"));
    reportout::Print_Codes_Two_Across(rep, rs, WidestCode);
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
