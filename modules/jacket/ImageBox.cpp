/*
 * Draws a sunken frame with its picture stretched to the contents, and a focus rectangle while it
 * has focus. A left double-click, or Return, Enter or Space, calls chooseRequested. When that
 * callback is unset, a double-click does nothing and the keys pass on to QFrame.
 */
#include "ImageBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velmora::jacket {

ImageBox::ImageBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
}

void ImageBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void ImageBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A null picture leaves only the frame.
    if (!m_picture.isNull())
        painter.drawImage(contentsRect(), m_picture);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus rectangle sits one pixel inside the contents, over the picture.
        option.rect = contentsRect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && chooseRequested)
        chooseRequested();
}

void ImageBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        chooseRequested) {
        chooseRequested();
        // The return keeps the key from also reaching QFrame.
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace velmora::jacket
