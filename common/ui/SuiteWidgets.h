#pragma once
// The pictures every window of the suite shares: the header banner across the top of a window and
// the thin separator line above its bottom buttons.
#include <QImage>
#include <QWidget>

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
