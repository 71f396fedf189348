// What the archive report windows share beyond the criteria windows' frame: the Archive right, the
// window's own archive connection (opened at load, closed at unload) and reference boxes that pick from
// and look up in the archive through it; and the streamed reads of archived rows.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reportout/windows/CriteriaWindow.h"

#include <QDate>
#include <QVariant>

namespace archive {

using platform::runtime::Currency;

class ArchiveReportWindow : public reportout::CriteriaWindow
{
public:
    platform::db::Connection &archiveConnection() { return m_archive; }

protected:
    ArchiveReportWindow();
    bool Form_Load() override;
    void Form_Unload() override;
    // The page heading of an archive report: no period, "n/a" for the opening date.
    static Heading archiveHeading() { return {true, false, true}; }
    platform::db::Connection &reportConnection() override { return m_archive; }

    platform::db::Connection m_archive;
};

// The values of a streamed row as the reports print them.
QDate dateOf(const QVariant &value);
platform::runtime::Currency moneyOf(const QVariant &value);
// First name and last name, trimmed.
QString nameOf(const QVariant &first, const QVariant &last);
QString nameOf(const QString &first, const QString &last);

} // namespace archive
