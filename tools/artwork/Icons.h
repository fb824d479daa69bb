// The programs' icons. Each is drawn on its own for 16, 32 and 48 pixels: one design on a grid of
// 16 units, with pixel-aligned outlines and the small details dropped or simplified at 16.
#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

namespace icons {

struct Icon {
    QString name; // the icon file's name, without ".ico"
    void (*draw)(QPainter &p, int size);
};

// Every icon of the suite, the launcher's first.
[[nodiscard]] const QList<Icon> &all();

// One size of an icon, shadow included.
[[nodiscard]] QImage render(const Icon &icon, int size);

// The sizes of an icon file, in the order of its entries: the first is shown by default.
inline constexpr int fileSizes[] = {32, 16, 48};

} // namespace icons
