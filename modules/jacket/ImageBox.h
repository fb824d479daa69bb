#pragma once
// iImage: the picture box with a thin border; its picture is stretched to the box. A double click,
// or Enter or Space once it has the focus, runs chooseRequested.
#include <QFrame>
#include <QImage>
#include <functional>

namespace velmora::jacket {

class ImageBox : public QFrame
{
public:
    explicit ImageBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    [[nodiscard]] const QImage &picture() const { return m_picture; }

    std::function<void()> chooseRequested;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QImage m_picture;
};

} // namespace velmora::jacket
