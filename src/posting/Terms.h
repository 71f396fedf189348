// The words the captions and messages are built from, so that a practice's own terms go in one place.
#pragma once

#include <QString>

namespace posting {

inline const QString MatterTerm = QStringLiteral("Matter");
inline const QString FeeEarnerTerm = QStringLiteral("Fee Earner");
inline const QString MatterTypeTerm = QStringLiteral("Matter Type");
inline const QString CostTerm = QStringLiteral("Cost");

} // namespace posting
