// The progress window of the supplier reports: "Creating Report", a step for each supplier read.
#pragma once

#include "suppliers/SupplierReports.h"

namespace suppliers {

ReportProgress windowProgress();

} // namespace suppliers
