// A paint device that writes what a QPainter draws on it as SVG: the scalable versions of the
// desktop's icons come from the very drawings of their pixel versions. It knows what the suite's
// drawings use: filled and stroked paths (rectangles, ellipses, polygons, arcs, text as outlines),
// solid colours, linear and radial gradients, transforms, clipping and opacity. A picture drawn into
// it (drawImage, drawPixmap) is refused: the drawing is then reported as failed.
#pragma once

#include <QPaintDevice>
#include <QString>

#include <memory>

namespace svg {

class Engine;

class Canvas : public QPaintDevice {
public:
    // A square canvas of `size` units. With a shadow offset, the drawing gets the pixel icons'
    // shadow: its outline, blurred, that many units lower.
    explicit Canvas(int size, double shadowOffset = 0);
    ~Canvas() override;

    [[nodiscard]] QPaintEngine *paintEngine() const override;
    // The SVG document, once the painter has ended; empty when something could not be written.
    [[nodiscard]] QByteArray document() const;

protected:
    [[nodiscard]] int metric(PaintDeviceMetric metric) const override;

private:
    int m_size;
    double m_shadowOffset;
    std::unique_ptr<Engine> m_engine;
};

} // namespace svg
