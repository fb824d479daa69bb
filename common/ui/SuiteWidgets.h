#pragma once
// The pictures every window of the suite shares: the header banner across the top of a window and
// the thin separator line above its bottom buttons.
#include <QImage>
#include <QWidget>

class QGroupBox;
class QLabel;

namespace velmora {

// The suite's header banner, drawn left-aligned at the widget's height and cut on the right, so
// that one picture serves windows of every width. Its tooltip names the suite and its web site.
class HeaderBanner : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A thin etched line, stretched to the widget's size.
class SeparatorLine : public QWidget
{
    Q_OBJECT
public:
    explicit SeparatorLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A one-line label whose text, at a desktop font size the design did not foresee, needs a few
// pixels more than its designed width: it grows about its alignment (both ways when centred, to the
// left when right-aligned), never beyond its parent. A label whose text fits keeps its place.
void widenToItsText(QLabel *label);

// The inside of a frame's border (a group box below its title), as the desktop's style draws it.
[[nodiscard]] QRect frameInterior(const QGroupBox *frame);

// Places a frame's content in the middle of the frame's panel, the part of a group box below its
// title and inside its border as the desktop's style draws it, keeping the content's left and size.
// A frame whose panel is lower than the content grows upwards by the difference.
void centreInItsFrame(QWidget *content);

// The resource picture to draw where `density` device pixels make one designed pixel (a high-density
// screen, a large desktop font): the one drawn at twice the size ("name@2x.ext") above 1, where
// there is one.
[[nodiscard]] QString sharpestPicture(const QString &resource, double density);

// A picture of the resources; the pixels of a binary PPM (".ppm") are used where they lie.
[[nodiscard]] QImage loadPicture(const QString &resource);

// A picture stretched over the whole widget (the splash picture, the logo).
class PictureBox : public QWidget
{
    Q_OBJECT
public:
    PictureBox(const QString &resource, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace velmora
