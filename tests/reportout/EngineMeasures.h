// The page engines' tests measure as the engines do: Arial on the measuring page, at the size and weight
// given.
#pragma once

#include <QString>

namespace enginetest {

double widthOf(const QString &text, double points, bool bold);
double lineOf(double points, bool bold = false);

} // namespace enginetest
