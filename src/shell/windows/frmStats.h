// Tools > System Stats.: how many clients, matters, nominal and supplier accounts the open data file holds.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace shell {

class frmStats : public platform::ui::Form
{
    Q_OBJECT
public:
    frmStats();

    // The counts, worked out set-wise in the database.
    struct Counts
    {
        qint64 clientsWithMatters = 0;
        qint64 clientsWithoutMatters = 0;
        qint64 totalClients = 0;
        qint64 mattersWithBalances = 0;
        qint64 mattersWithoutBalances = 0;
        qint64 totalMatters = 0;
        qint64 nominals = 0;
        qint64 suppliers = 0;
    };
    static Counts countRecords();

    QLabel *labClientsMatters;
    QLabel *labClientsNoMatters;
    QLabel *labTotalClients;
    QLabel *labMattersBalances;
    QLabel *labMattersNoBalances;
    QLabel *labTotalMatters;
    QLabel *labNominals;
    QLabel *labSuppliers;
    // Caption labels, indexed as their values; 6 is not used.
    std::array<QLabel *, 9> Label1{};
    QPushButton *cmdOK;

protected:
    bool Form_Load() override;
    void Form_Activate() override;

private:
    void cmdOK_Click();
};

} // namespace shell
