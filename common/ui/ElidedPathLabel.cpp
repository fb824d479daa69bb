/*
 * A sunken, selectable plain-text label that shortens its path again on each change of path, hint
 * or size. showPath is the one place that sets the text, the tooltip and the accessible
 * description together.
 */
#include "ElidedPathLabel.h"

#include <QFontMetrics>

namespace velmora {

ElidedPathLabel::ElidedPathLabel(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setIndent(2);
}

void ElidedPathLabel::setPath(const QString &path)
{
    m_path = path;
    showPath();
}

void ElidedPathLabel::setHint(const QString &hint)
{
    m_hint = hint;
    showPath();
}

void ElidedPathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showPath();
}

void ElidedPathLabel::showPath()
{
    // The indent comes off both sides of the contents width before eliding.
    const int room = contentsRect().width() - 2 * indent();
    const QString shown = fontMetrics().elidedText(m_path, Qt::ElideMiddle, room);
    setText(shown);
    // When nothing was cut, the tooltip holds only the hint, which is empty when none was set.
    if (shown == m_path)
        setToolTip(m_hint);
    else
        setToolTip(m_hint.isEmpty() ? m_path : m_hint + QStringLiteral("\n\n") + m_path);
    setAccessibleDescription(m_path);
}

} // namespace velmora
