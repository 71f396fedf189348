// The main window: a Form whose frame holds menus and tool bars around the MDI area of the child windows.
// Closing it asks every other loaded window with UnloadMode::MainExit first; one refusal keeps it open.
#pragma once

#include "platform/ui/Form.h"

#include <QPointer>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace platform::ui {

class MdiMainForm : public Form
{
    Q_OBJECT
public:
    ~MdiMainForm() override;

    QMainWindow *frame() const { return m_frame; }
    QMdiArea *mdiArea() const { return m_area; }

    // Opens child as a child window: loads it (false when it refuses), shows and activates it. A child that
    // is already open is brought forward, restored first when minimised.
    bool showChild(Form *child);
    void activateChild(Form *child);
    // Puts the child's frame wholly inside the area: the main window first grows to take it where the
    // screen has room, then the frame moves in, and one still larger than the area shrinks to it as far as
    // its minimum allows. A maximised or minimised child is left as it is.
    void keepInside(Form *child);
    Form *activeChild() const;
    // The window list: the open children in the order they were opened.
    QList<Form *> children() const;

    void tile();
    void cascade();
    void arrangeIcons();
    void minimizeAll();

protected:
    // Becomes the main window of the loaded-window collection.
    explicit MdiMainForm(QWidget *parent = nullptr);

private:
    QMdiSubWindow *subWindowOf(const Form *child) const;
    void onSubWindowActivated(QMdiSubWindow *sub);

    QMainWindow *m_frame;
    QMdiArea *m_area;
    QPointer<QMdiSubWindow> m_lastActive;
};

} // namespace platform::ui
