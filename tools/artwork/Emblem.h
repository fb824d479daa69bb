// The suite's emblem: a kestrel hovering with raised wings and a fanned tail, seen from below,
// on a deep slate disc. The launcher's icon, the logo, the banner and the splash all draw it.
#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

namespace emblem {

// The bird's outline in a 100 × 100 box, symmetric about x = 50.
[[nodiscard]] QPainterPath kestrelOutline();

// The bird in its rust and amber plumage, its 100 × 100 box mapped onto `box`. `edge` is the
// outline's width in device pixels (0: none); markings (tail band, wing tips) appear when the
// bird is at least 40 pixels wide.
void drawKestrel(QPainter &p, const QRectF &box, double edge);

// The bird as a flat silhouette of one colour.
void drawSilhouette(QPainter &p, const QRectF &box, const QBrush &brush);

// The emblem: the disc inscribed in `r` with the bird on it.
void drawEmblem(QPainter &p, const QRectF &r);

} // namespace emblem
