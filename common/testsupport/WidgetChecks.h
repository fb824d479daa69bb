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

} // namespace velmora::test
