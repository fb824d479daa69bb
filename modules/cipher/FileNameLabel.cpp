/*
 * Shows a stored path in a sunken, mouse-selectable plain-text label, elided in the middle to fit
 * the width; setPath and every resize recompute the shown text from the full path kept in m_path.
 */
#include "FileNameLabel.h"

#include <QFontMetrics>

namespace velmora::cipher {

FileNameLabel::FileNameLabel(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setIndent(2);
}

void FileNameLabel::setPath(const QString &path)
{
    m_path = path;
    showPath();
}

void FileNameLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showPath();
}

void FileNameLabel::showPath()
{
    // The indent is taken from both sides. The tooltip holds the full path only when elision
    // shortened it.
    const int room = contentsRect().width() - 2 * indent();
    const QString shown = fontMetrics().elidedText(m_path, Qt::ElideMiddle, room);
    setText(shown);
    setToolTip(shown == m_path ? QString() : m_path);
    setAccessibleDescription(m_path);
}

} // namespace velmora::cipher
