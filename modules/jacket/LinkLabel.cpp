/*
 * Makes a plain-text label look and behave like a link. The constructor underlines it, centres it,
 * gives it a hand cursor and strong focus. A left click or Enter, Return or Space calls activated
 * when it is set. paintEvent draws the text itself in linkColour, which passes the palette's Link
 * or LinkVisited colour and its Window colour to readableColour. setVisited switches between those
 * two colours and repaints only on a change.
 */
#include "LinkLabel.h"

#include "ReadableColour.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velmora::jacket {

LinkLabel::LinkLabel(const QString &address, QWidget *parent) : QLabel(address, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(address);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

QColor LinkLabel::linkColour() const
{
    const QPalette &colours = palette();
    return readableColour(colours.color(m_visited ? QPalette::LinkVisited : QPalette::Link),
                          colours.color(QPalette::Window));
}

void LinkLabel::setVisited(bool visited)
{
    // Skipping an unchanged value avoids a needless repaint.
    if (visited == m_visited)
        return;
    m_visited = visited;
    update();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left release inside the label counts, so pressing and then dragging out cancels the
    // click; QLabel's handler still runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && activated)
        activated();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    // With no activated set, these keys go on to QLabel like any other key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        activated) {
        activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    // QLabel's own drawing, with the link's colour for its text.
    QPainter painter(this);
    drawFrame(&painter);
    QPalette colours = palette();
    const QColor ink = linkColour();
    // Both the Active and Inactive groups get the ink, so the link keeps its colour when the
    // window loses focus.
    colours.setColor(QPalette::Active, QPalette::WindowText, ink);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, ink);
    style()->drawItemText(&painter, contentsRect(),
                          int(QStyle::visualAlignment(layoutDirection(), alignment())), colours, isEnabled(),
                          this->text(), QPalette::WindowText);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The focus frame hugs the text's bounding box, one pixel wider on each side, and is clipped
    // to the label's rect.
    option.rect = fontMetrics().boundingRect(rect(), int(alignment()), text()).adjusted(-1, 0, 1, 0) & rect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

} // namespace velmora::jacket
