/*
 * Fills the report's three progress callbacks with calls to the shared progress window; the
 * lambdas capture nothing, so copies of the struct stay valid.
 */
#include "suppliers/windows/ReportProgressWindow.h"

#include "reportout/windows/frmProgress.h"

namespace suppliers {

ReportProgress windowProgress()
{
    ReportProgress p;
    p.show = [](int suppliers) { reportout::Show_Progress(QStringLiteral("Creating Report"), suppliers); };
    p.step = [] { reportout::Step_Progress(); };
    p.close = [] { reportout::Close_Progress(); };
    return p;
}

} // namespace suppliers
