// A contact sheet of every picture, for looking at the artwork while drawing it: each icon at
// 16, 32 and 48 pixels on the windows' grey and on white, the 16-pixel one also enlarged, then
// the banner cropped as in the narrowest and a wide module window, the splash with its loading
// message, the logo and the separator. Not part of the suite.
#pragma once

#include <QImage>
#include <QList>

namespace sheet {

// The overview first, then the icons enlarged.
[[nodiscard]] QList<QImage> render();

} // namespace sheet
