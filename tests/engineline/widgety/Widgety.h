// Not compiled: what the engine-line check must refuse.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include <QLineEdit>
#include <QString>
#include <QtWidgets/QWidget>
