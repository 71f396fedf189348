// Tools > Check Data Fields: line breaks in clients' first address lines and in matter descriptions
// become spaces, so that one-line fields print on one line.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace shell {

class frmCheckFields : public platform::ui::Form
{
    Q_OBJECT
public:
    enum class FieldKind { Client = 1, Matter = 2 };

    frmCheckFields();

    void Check_Client_Fields();
    void Check_Matter_Fields();
    // Each CR and each LF becomes one space, so the length stays; the row is written only when something
    // changed. True when it wrote.
    static bool Remove_Line_Breaks(QString &text, const QString &key, FieldKind kind);

    std::array<QCheckBox *, 2> chkLedger{};
    QLabel *lblStatus;
    QLabel *labClientStatus;
    QLabel *labMatterStatus;
    QPushButton *cmdStart;
    QPushButton *cmdExit;

protected:
    bool Form_Load() override;

private:
    void cmdStart_Click();
    void cmdExit_Click();
};

} // namespace shell
