// What the cheque windows share: the cheque printing check, and the bank code check of the request windows.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>

namespace cheques {

// Cheque printing: the Tools menu right and the practice's cheque printing setting.
bool Refuse_Cheque_Printing();

enum class BankCheck { Accepted, Refused, Emptied };
// The request windows' bank code check: empty passes; a 4-digit bank account of the request's kind shows its
// name and balance; one of the other kind is said and emptied.
BankCheck Check_Request_Bank(QLineEdit *box, QLabel *name, QLabel *balance, const QString &chequeType);

} // namespace cheques
