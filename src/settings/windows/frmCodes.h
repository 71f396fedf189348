// The editor of one reference-code table: codes with a description, added, changed and deleted one at a
// time. One class serves the nine tables; each window edits the one table its opener gave it.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QVector>

namespace settings {

class frmCodes : public platform::ui::Form
{
    Q_OBJECT
public:
    // A table the editor may keep, the caption of its window and the longest code it takes.
    struct CodeTable
    {
        QString table;
        QString caption;
        int longestCode = 6;
    };
    // The nine tables, in the order the menu lists them.
    static const QVector<CodeTable> &codeTables();
    // The entry of the list for that table name (any case); nullptr for a name not in the list.
    static const CodeTable *findCodeTable(const QString &table);

    frmCodes();

    // What the opener does before showing it: the table (by its name in codeTables()), which also gives
    // the caption and the longest code. A name not in the list throws InvalidProcedureCall. The opener may
    // instead write the name into labFileName; the window reads it there when it loads, and refuses to
    // open without one of the list.
    void setTable(const QString &table);
    const QString &table() const { return m_table; }

    // Trims the description and writes it back; false, with the reason in labInfo, when it is empty.
    bool Description_Okay();

    QLabel *Label1;
    QLineEdit *txtCode;
    QPushButton *cmdCodeList;
    QLabel *Label2;
    QLineEdit *txtDescription;
    QLabel *labInfo;
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;
    QPushButton *cmdDelete;
    QPushButton *cmdNew;
    QLabel *labFileName;

    bool AddingNew = false;
    bool CodeChanged = false;

protected:
    bool Form_Load() override;

private:
    void Clear_Code_Fields();
    bool Code_Okay();
    void txtCode_Change();
    void txtCode_GotFocus(QWidget *control);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdAbandon_Click();
    void cmdCodeList_Click();

    QString m_table; // always one of codeTables()
};

} // namespace settings
