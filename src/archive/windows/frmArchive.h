// The archive window: every archived client in a grid sorted by a click on a heading and narrowed by a
// typed character, and the buttons Record (the record window on the selected client), Reports (the archive
// report chooser) and Delete (MANAGER's: the deletion of archived matters). The clients are read once and
// again only when the archive file has changed; sorting and narrowing work on what was read.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "widgets/ListWindow.h"

#include <QVector>
#include <array>

namespace archive {

class ArchiveGridModel;

class frmArchive : public widgets::ListWindow
{
    Q_OBJECT
public:
    frmArchive();
    ~frmArchive() override;

    QTableView *DataGrid1;
    QWidget *Picture1;
    QPushButton *cmdRecord;
    QPushButton *cmdReports;
    QPushButton *cmdDelete;

    // The Record button; the main window's archive task calls it while this window is loaded.
    void cmdRecord_Click();

    // The column typing narrows by (0 Reference ... 3 Address), set by a heading click.
    int SearchColumn = 0;
    // The references the grid shows, in its order.
    QStringList shownReferences() const;
    // How many times the clients were read from the archive file.
    int reads() const { return m_reads; }

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void readIfChanged();
    void showAll(int column, bool descending);
    void DataGrid1_HeadClick(int column) override;
    void DataGrid1_KeyPress(int keyAscii) override;
    void DataGrid1_DblClick() override;
    void cmdReports_Click();
    void cmdDelete_Click();
    void placeControls();

    platform::db::Connection m_archive;
    platform::db::Recordset m_all;
    QString m_version;
    int m_reads = 0;
    ArchiveGridModel *m_model;
    std::array<bool, 4> m_ascending{};
};

} // namespace archive
