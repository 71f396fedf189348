// A batch window test: the posting tests' practice (banks 7650, 7700, petty cash 7800, income 0100), VAT
// code 1 at 20 % and the 15 codes of a data file, matters with their clients, the user allowed to post,
// and helpers that type an entry and insert it as a user would.
#pragma once

#include "posting/PostingFixture.h"

#include "platform/ui/Form.h"
#include "platform/ui/Validation.h"
#include "posting/windows/BatchWindow.h"
#include "support/WidgetDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace clientledgertest {

using platform::runtime::Currency;
using postingtest::money;

struct Entry
{
    QString matter;
    QString amount;
    QString vat = QStringLiteral("0.00");
    QString reference = {};
    QString payee = {};
};

class BatchWindowTest : public postingtest::PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        conn().execute(QStringLiteral("DELETE FROM Vat_Rates"));
        for (int code = 1; code <= 15; ++code)
            conn().execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, '', ?)"),
                           {code, code == 1 ? 0.2 : 0.0});
        conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) "
                                      "VALUES ('ABC001', 'John', 'Smith')"));
        common::UserRights.CliTrans = true;
        common::FontSize = 8;
        common::FontName = QApplication::font().family();
    }

    // The batch's account, accepted as leaving its box would.
    static bool chooseAccount(posting::BatchWindow &w, const QString &code)
    {
        w.txtNomAccount->setText(code);
        return w.validation()->setFocusTo(w.txtTrans);
    }

    // Types the entry and clicks Insert; the amount is the gross while "Calculate Gross to Net" is ticked.
    static void insert(posting::BatchWindow &w, const Entry &e)
    {
        w.validation()->setFocusTo(w.txtTrans);
        w.txtTrans->setText(e.matter);
        if (!e.reference.isEmpty() || w.txtTransRef->isEnabled())
            if (!e.reference.isEmpty())
                w.txtTransRef->setText(e.reference);
        if (!e.payee.isEmpty() && w.txtPayee)
            w.txtPayee->setText(e.payee);
        w.txtTransGross->setText(e.amount);
        if (w.txtTransVat->isEnabled())
            w.txtTransVat->setText(e.vat);
        w.validation()->setFocusTo(w.txtTransVat);
        testsupport::click(w.cmdInsert);
    }

    static int usedRows(const posting::BatchWindow &w) { return w.batch().usedRows(); }

    // The matter's ledger lines, oldest first, as "side/bill status/supplier".
    static QStringList matterLines(const QString &matter)
    {
        QStringList out;
        platform::db::Recordset rs = conn().query(
            QStringLiteral(
                "SELECT DebitCredit, BillStatus, SuppCode FROM MatterTrans WHERE MatterRef = ? AND "
                "TransLink < 900000 ORDER BY TransLink"),
            {matter});
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toString() + QLatin1Char('/') + rs.value(1).toString() + QLatin1Char('/') +
                       rs.value(2).toString();
        return out;
    }

    // The one window of its class, loaded and active; unloaded after the test.
    template <class W> W &openWindow()
    {
        W *w = platform::ui::Forms::instance<W>();
        opened = w;
        EXPECT_TRUE(w->showModeless());
        EXPECT_TRUE(testsupport::showActive(w));
        return *w;
    }
    void TearDown() override
    {
        if (opened && opened->isLoaded())
            opened->unload();
        PostingTest::TearDown();
    }
    QPointer<posting::BatchWindow> opened;
};

} // namespace clientledgertest
