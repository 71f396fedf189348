// The practice's fee earners: code, name, department, grade, unit cost and charge, and the four rate
// multipliers that time entries use.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace platform::db {
class Recordset;
}

namespace settings {

class frmFeeEarner : public platform::ui::Form
{
    Q_OBJECT
public:
    frmFeeEarner();

    // Trims the name and writes it back; false, with the reason in labInfo, when it is empty.
    bool Description_Okay();

    QLineEdit *txtCode;
    QPushButton *cmdCodeList;
    QLineEdit *txtDescription;
    QLineEdit *txtDepartment;
    QPushButton *cmdDeptList;
    QLabel *labDepartment;
    QLineEdit *txtGrade;
    QPushButton *cmdGradeList;
    QLabel *labGrade;
    QLineEdit *txtCost;
    QLineEdit *txtCharge;
    QLineEdit *txtMultiplier[4]; // Standard, Rate 1 to Rate 3
    QLabel *labInfo;
    QPushButton *cmdSave;
    QPushButton *cmdAbandon;
    QPushButton *cmdDelete;
    QPushButton *cmdNew;

    bool AddingNew = false;
    bool CodeChanged = false;

protected:
    bool Form_Load() override;

private:
    void Clear_Fee_Earner_Details();
    void Clear_Fee_Earner_Form();
    void Load_Fee_Earner(const platform::db::Recordset &row);
    // The boxes into the fee earner's row, written; false when it was not.
    bool Save_Fee_Earner_Fields();
    bool Code_Okay();
    // Starts a new fee earner with the code typed when no fee earner has it; false otherwise.
    bool Add_Typed_Code();
    void Show_Department();
    void Show_Grade();
    void txtCode_Change();
    void control_GotFocus(QWidget *control);
    void control_LostFocus(QWidget *control);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdAbandon_Click();
    void cmdCodeList_Click();
    void cmdDeptList_Click();
    void cmdGradeList_Click();
    bool isFigureBox(const QWidget *control) const;

    bool m_loaded = false;
};

} // namespace settings
