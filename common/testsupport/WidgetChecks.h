#pragma once
// What a user sees: windows rendered to PNG files, and captions that their control cuts off.
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::test {

// Renders the widget (offscreen) into <build>/screenshots/<name>.png; returns the file's path.
QString saveScreenshot(QWidget *widget, const QString &name);

// The captions (labels, buttons, check boxes, option buttons, frames) under the widget whose text
// does not fit in its control, each as "objectName: text".
[[nodiscard]] QStringList captionsCutOff(QWidget *root);

// The captioned controls under the widget (buttons, check boxes, option buttons, frames) whose
// accessible name is not their caption without its access-key marker, each as
// "objectName: accessible name".
[[nodiscard]] QStringList accessibleNamesOtherThanCaptions(QWidget *root);

// The enabled menu titles of the window's menu bar whose Alt+letter does not open their menu (a control
// of the window takes or shares the key); the window must be shown and active.
[[nodiscard]] QStringList menusNotOpenedByTheirAccessKey(QWidget *window);

} // namespace velmora::test
