#pragma once
// The launcher's secondary windows (the splash, the About box) sit over its main window. Desktops
// that place windows themselves (a Wayland compositor ignores move()) learn it from the transient
// parent: the window is placed over the main window, kept above it and left out of the task bar.
// Nothing else depends on where a window lands: a placement the desktop refuses changes no behaviour.

class QWidget;

namespace velmora::launcher {

// Gives the native window of `window` the one of `mainWindow`'s window as its transient parent,
// creating both native windows when they do not exist yet (before either is shown).
void setTransientParent(QWidget *window, QWidget *mainWindow);

} // namespace velmora::launcher
