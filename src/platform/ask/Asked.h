// A count of the boxes put to the user, for code that must know whether its work asked anything.
#pragma once

#include <QtGlobal>

namespace platform::ask {

// Message and input boxes asked so far; compare two readings.
quint64 questionsAsked();

} // namespace platform::ask
