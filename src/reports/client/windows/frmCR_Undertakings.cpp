/*
 * Builds the undertakings window and prints its report. The constructor lays out the controls,
 * Form_Load sets the starting choices, and Set_Undertaking_Dates opens only the date boxes that
 * the chosen kind uses. Build_Report turns the same controls into one query and a line of criteria
 * text, then drops further rows by discharge, type and direction before it prints a block for each
 * one left. The methods know the radio buttons and the given or received entries by position
 * alone, so their order is shared by the whole class.
 */
#include "reports/client/windows/frmCR_Undertakings.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/UndertakingPrint.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace clientreports {

using reportout::BoxKind;
using reportout::ReportColumns;

frmCR_Undertakings::frmCR_Undertakings()
{
    setWindowTitle(QStringLiteral("Undertakings"));
    const QString matterTip = QStringLiteral("Matter list");
    const QString dateTip = QStringLiteral("Select date");
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QStringLiteral("From Matter Reference"), "txtMatterRef_0",
                             "cmdMatterList_0", matterTip, nullptr, &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             matterTip, nullptr, &cmdMatterList[1]);
    // The position in this list is the kind that Build_Report works with: 0 for all, 1 for not
    // discharged, 2 for discharged. Set_Undertaking_Dates tests buttons 1 and 2 by the same
    // positions, so the captions can't be reordered alone.
    const char *kinds[] = {"All", "Not Discharged", "Discharged"};
    for (int i = 0; i < 3; ++i) {
        optUnderType[i] = widgets::named<QRadioButton>(this, QStringLiteral("optUnderType_%1").arg(i),
                                                       QString::fromLatin1(kinds[i]));
        grid->addWidget(optUnderType[i], 1, i);
    }
    datePair(2, QStringLiteral("Date of UT from"), txtDateGiven, cmdDateGiven,
             {.from = "Label1_2",
              .to = "Label1_3",
              .tip = dateTip,
              .box = "txtDateGiven",
              .button = "cmdDateGiven"});
    datePair(3, QStringLiteral("Discharged from"), txtDateDischarged, cmdDateDischarged,
             {.from = "Label1_4",
              .to = "Label1_5",
              .tip = dateTip,
              .box = "txtDateDischarged",
              .button = "cmdDateDischarged"});
    grid->addWidget(widgets::named<QLabel>(this, "Label1_6", QStringLiteral("Given or Received")), 4, 0);
    cboUTGiven = widgets::named<QComboBox>(this, "cboUTGiven");
    // Build_Report matches these entries by position to the letters G, R, U and A, and Form_Load
    // selects All as entry 3. A new entry must be fitted into both places.
    cboUTGiven->addItems({QStringLiteral("Given"), QStringLiteral("Received"), QStringLiteral("Unknown"),
                          QStringLiteral("All")});
    grid->addWidget(cboUTGiven, 4, 1);
    txtUTType = boxRow(5, 0, "Label1_7", QStringLiteral("Undertaking Type"), "txtUTType", "cmdUTList",
                       QStringLiteral("Undertaking type list"), nullptr, &cmdUTList);
    finish();

    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    criteria.box(txtUTType, cmdUTList, BoxKind::Code, QStringLiteral("UndertakingTypes"));
    for (QRadioButton *o : optUnderType)
        on(o, &QRadioButton::clicked, &frmCR_Undertakings::Set_Undertaking_Dates);
}

bool frmCR_Undertakings::Form_Load()
{
    // When the base class declines to load, its answer is passed on before a control is touched.
    if (!ClientReportWindow::Form_Load())
        return false;
    optUnderType[0]->setChecked(true);
    cboUTGiven->setCurrentIndex(3);
    // Checking a button from code emits no clicked signal, so the date boxes have to be set by
    // hand here. Without this call they would keep the state they were built with until the user
    // clicked a button.
    Set_Undertaking_Dates();
    return true;
}

// With All chosen both flags are false and the two date pairs are disabled. Otherwise one pair
// opens and the other closes. Text in a closed pair is kept but has no effect, because
// Build_Report reads only the pair that belongs to the kind.
void frmCR_Undertakings::Set_Undertaking_Dates()
{
    const bool given = optUnderType[1]->isChecked();
    const bool discharged = optUnderType[2]->isChecked();
    for (int i = 0; i < 2; ++i) {
        txtDateGiven[i]->setEnabled(given);
        cmdDateGiven[i]->setEnabled(given);
        txtDateDischarged[i]->setEnabled(discharged);
        cmdDateDischarged[i]->setEnabled(discharged);
    }
}

int frmCR_Undertakings::Build_Report()
{
    const int kind = optUnderType[2]->isChecked() ? 2 : optUnderType[1]->isChecked() ? 1 : 0;
    const QString from = txtMatterRef[0]->text();
    const QString to = txtMatterRef[1]->text();
    // The matter range applies to every kind. The date range is added further down, for kinds 1
    // and 2 only.
    reportout::SqlConditions where;
    where.between(QStringLiteral("u.MatterRef COLLATE NOCASE"), from, reportout::matterTo(to));
    // Rows come in matter order for kind 0, while kinds 1 and 2 replace this with the date column
    // they select on. The query adds IDNumber last, so rows with equal keys still print in a fixed
    // order.
    QString order = QStringLiteral("u.MatterRef COLLATE NOCASE");
    QString criteriaText;
    if (kind == 0) {
        criteriaText =
            QStringLiteral("All Undertakings.  From Matter Ref: ") + from + QStringLiteral("    To: ") + to;
    } else {
        // Kind 1 reads the given dates against DateOfUT and kind 2 the discharge dates against
        // DischargeDate. Boxes and column must be switched together.
        QLineEdit *const *dates = kind == 1 ? txtDateGiven : txtDateDischarged;
        const QString column = kind == 1 ? QStringLiteral("u.DateOfUT") : QStringLiteral("u.DischargeDate");
        where.between(column, reportout::dateFrom(dates[0]->text()), reportout::dateTo(dates[1]->text()));
        order = column;
        criteriaText = (kind == 1 ? QStringLiteral("Not Discharged.  From Matter Ref: ")
                                  : QStringLiteral("Discharged.  From Matter Ref: ")) +
                       from + QStringLiteral("   To: ") + to +
                       (kind == 1 ? QStringLiteral("   From: ") : QStringLiteral("   Discharged From: ")) +
                       dates[0]->text() + QStringLiteral("    To: ") + dates[1]->text();
    }
    criteriaText += QStringLiteral("    G/R: ") + cboUTGiven->currentText() +
                    QStringLiteral("    UT Type: ") + txtUTType->text();
    // The letter is found by position: Received is entry 1 and gives R. With nothing selected the
    // index is -1, which is outside the list, so the result falls back to A and no direction is
    // filtered out.
    const QString direction =
        QStringList{QStringLiteral("G"), QStringLiteral("R"), QStringLiteral("U"), QStringLiteral("A")}.value(
            cboUTGiven->currentIndex(), QStringLiteral("A"));
    const QString type = txtUTType->text();

    reportout::RepPrint rep;
    openReport(rep, {true, false, true});
    printCriteria(rep, criteriaText);

    // The undertakings with their matters in one read; names and descriptions once each for the run.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            "SELECT u.MatterRef, u.DateOfUT, u.DetailsOfUT, u.DischargeDate, u.GivenRecUT, u.TypeOfUT, "
            "m.Number AS Found, m.Description, m.Fee_Earner FROM Undertakings u "
            "LEFT JOIN Matter_Details m ON m.Number COLLATE NOCASE = u.MatterRef COLLATE NOCASE") +
            where.where() + QStringLiteral(" ORDER BY ") + order + QStringLiteral(", u.IDNumber"),
        where.params());
    DescriptionCache types(QStringLiteral("UndertakingTypes"));
    DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    QHash<QString, QString> clients;
    if (rs.recordCount() > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), rs.recordCount());
        for (; !rs.eof(); rs.moveNext()) {
            // The step is counted before the filters below, because the progress total is the
            // number of rows read and not the number printed.
            reportout::Step_Progress();
            // For kind 1 the query limits only the date given, so rows that already have a
            // discharge date are dropped here.
            if (kind == 1 && rs.date(QStringLiteral("DischargeDate")).isValid())
                continue;
            const QString utType = rs.text(QStringLiteral("TypeOfUT"));
            // An empty type box lets every type through. Otherwise the code must match exactly,
            // including case.
            if (!type.isEmpty() && utType != type)
                continue;
            const QString given = rs.text(QStringLiteral("GivenRecUT"));
            if (direction != QLatin1String("A") && given != direction)
                continue;
            const QString matter = rs.text(QStringLiteral("MatterRef"));
            // The left join keeps an undertaking whose matter has no record. Found is then null,
            // and the block prints with Unknown Matter and no fee earner.
            const bool found = !rs.isNull(QStringLiteral("Found"));
            // The first six characters of the matter reference serve as the client reference. The
            // test below is on the key, so a client whose name came back empty isn't looked up a
            // second time.
            const QString clientRef = matter.left(6);
            if (!clients.contains(clientRef))
                clients.insert(clientRef, common::Get_Client_Name(clientRef));
            UndertakingBlock block;
            block.matter = matter;
            block.matterDescription =
                found ? rs.text(QStringLiteral("Description")) : QStringLiteral("Unknown Matter");
            block.clientName = clients.value(clientRef);
            block.givenReceived = given;
            block.type = utType;
            block.typeDescription = types.of(utType);
            block.details = rs.text(QStringLiteral("DetailsOfUT"));
            block.given = rs.date(QStringLiteral("DateOfUT"));
            block.discharged = rs.date(QStringLiteral("DischargeDate"));
            block.feeEarner = found ? rs.text(QStringLiteral("Fee_Earner")) : QString();
            block.feeEarnerDescription = feeEarners.of(block.feeEarner);
            printUndertakingBlock(rep, block, QStringLiteral("Date of UT: "));
        }
    }
    // EndPrint also runs when no row was found, so the report is closed off in that case too, and
    // the page count is read only afterwards.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
