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

// A file type's icon: a page with a folded corner, the text of a document, and the icon of the
// program that opens it in its lower right corner.
void drawDocument(QPainter &p, int size, const Icon &program);
// One size of a file type's icon, shadow included.
[[nodiscard]] QImage renderDocument(const Icon &program, int size);

// The sizes of the desktop's icon theme (hicolor) that the suite fills, and the size on whose grid
// the scalable versions are drawn.
inline constexpr int themeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
inline constexpr int scalableSize = 64;
// The shadow's offset under an icon of that size.
[[nodiscard]] int shadowOffset(int size);

// The sizes of an icon file, in the order of its entries: the first is shown by default. The larger
// ones serve high-density screens and large desktop fonts.
inline constexpr int fileSizes[] = {32, 16, 48, 64, 96, 128};

} // namespace icons
