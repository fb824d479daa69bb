#include "TransientParent.h"

#include <QWidget>
#include <QWindow>

namespace velmora::launcher {

void setTransientParent(QWidget *window, QWidget *mainWindow)
{
    if (!window || !mainWindow)
        return;
    QWidget *parent = mainWindow->window();
    // winId() creates the native window of a widget that has none yet.
    parent->winId();
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(parent->windowHandle());
}

} // namespace velmora::launcher
