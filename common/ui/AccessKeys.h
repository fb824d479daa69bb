#pragma once
// Access keys of a window with a menu bar: a menu's Alt+letter opens the menu, even when a button
// or a label of the window marks the same letter in its caption. The caption keeps its marker; the
// control is still reached with Tab and pressed with the space bar.
#include <QString>

class QWidget;

namespace velmora {

// A caption as a screen reader reads it: the "&" marker gone, a doubled "&&" read as one "&".
[[nodiscard]] QString withoutAccessKey(const QString &caption);

// Releases the access keys of the window's buttons and labels that a menu title of its menu bar
// also uses. Call it once the menus and the controls are made; a caption set again later takes its
// access key back.
void giveMenusTheirAccessKeys(QWidget *window);

} // namespace velmora
