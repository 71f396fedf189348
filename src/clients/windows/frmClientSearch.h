// The client and matter searches: the user fills one or more fields, "&Search" lists the rows whose columns
// contain (or, with "Exact match", equal) every filled field, and a double-click on a row opens the client
// record window at that client, or at that matter of its client. The two windows are twins: RecordSearch
// is what they share.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "widgets/PickList.h"

#include <QVector>

namespace clients {

class RecordSearch : public platform::ui::Form
{
    Q_OBJECT
public:
    QGroupBox *Frame1;
    QCheckBox *chkExactMatch;
    QPushButton *cmdSearch;
    QTableView *DataGrid1;

    // The rows of the last search; none before the first.
    const platform::db::Recordset &results() const { return m_results; }

    // The statement of a search: the fields' columns, in the window's order, each tested against one
    // value, joined by AND, the rows in `order` (a unique key); empty when no field is filled. The values
    // go into `values`, as typed ("%" either side unless exact).
    struct Field
    {
        QString column;
        QString text;
    };
    static QString searchSql(const QString &select, const QVector<Field> &fields, bool exact,
                             const QString &order, platform::db::Params &values);

protected:
    struct Box
    {
        QLineEdit *box;
        QString column;
    };
    RecordSearch(QString select, QString order, QVector<widgets::PickListModel::Column> columns,
                 QVector<int> shares, int minWidth, int height, common::WindowPlace &place);

    // A search box with its label, in twips within Frame1.
    QLineEdit *addBox(const char *name, const QString &caption, const QString &column, int maxLength,
                      QRect labelTwips, QRect boxTwips, QLabel **label = nullptr);
    // "Exact match", "&Search" and the result grid, after the boxes so that they follow them in tab order.
    void addButtonsAndGrid(QRect exactTwips, QRect searchTwips, QRect gridTwips);
    // Places a control in twips.
    void placeTwips(QWidget *control, QRect twips);

    // What a double-click on a found row does once the record window may open: the client reference the
    // window opens at, and what the search then does in the opened window.
    virtual QString clientOfRow(const platform::db::Recordset &row) const = 0;
    virtual void afterOpening(platform::ui::Form &recordWindow, const platform::db::Recordset &row) = 0;
    // "client" or "matter", in the refusal while the record window is open.
    virtual QString selecting() const = 0;

    bool Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;
    // Its designed size, which a new child window opens at.
    QSize sizeHint() const override;

    void cmdSearch_Click();
    void DataGrid1_DblClick(const QModelIndex &index);

    QVector<Box> m_boxes;

private:
    QString m_select;
    QString m_order;
    QVector<widgets::PickListModel::Column> m_columns;
    QVector<int> m_shares;
    int m_minWidth;
    int m_height;
    common::WindowPlace &m_place;
    platform::db::Recordset m_results;
    bool m_searched = false;
};

class frmClientSearch : public RecordSearch
{
    Q_OBJECT
public:
    frmClientSearch();

    QLineEdit *txtFirstName;
    QLineEdit *txtLastName;
    QLineEdit *txtAddress;
    QLineEdit *txtHomePhone;
    QLineEdit *txtTaxNumber;

protected:
    QString clientOfRow(const platform::db::Recordset &row) const override;
    void afterOpening(platform::ui::Form &recordWindow, const platform::db::Recordset &row) override;
    QString selecting() const override { return QStringLiteral("client"); }
};

} // namespace clients
