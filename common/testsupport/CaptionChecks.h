#pragma once
// Captions that their control cuts off, as a user sees them. Needs only Qt Widgets, so that the
// window checks and the probe loaded into a running program (packaging/tests/DesktopFontProbe.cpp)
// judge captions by the same rule.
#include <QStringList>

class QWidget;

namespace velmora::test {

// The captions (labels, buttons, check boxes, option buttons, frames) under the widget whose text
// does not fit in its control, each as "objectName: text".
[[nodiscard]] QStringList captionsCutOff(QWidget *root);

} // namespace velmora::test
