/*
 * Shows a folder path in a sunken, selectable plain-text label, elided in the middle to fit. The
 * tooltip holds the hint, followed by the full path whenever the path is cut.
 */
#include "FolderLabel.h"

#include <QFontMetrics>

namespace velmora::jacket {

FolderLabel::FolderLabel(QWidget *parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setIndent(2);
}

void FolderLabel::setFolder(const QString &folder)
{
    m_folder = folder;
    showFolder();
}

void FolderLabel::setHint(const QString &hint)
{
    m_hint = hint;
    showFolder();
}

void FolderLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFolder();
}

void FolderLabel::showFolder()
{
    // The room left excludes the indent on both sides. Elision depends on the width, so a resize
    // recomputes it.
    const int room = contentsRect().width() - 2 * indent();
    const QString shown = fontMetrics().elidedText(m_folder, Qt::ElideMiddle, room);
    setText(shown);
    setToolTip(shown == m_folder ? m_hint : m_hint + QStringLiteral("\n\n") + m_folder);
    // Screen readers get the full path, even when the text is elided.
    setAccessibleDescription(m_folder);
}

} // namespace velmora::jacket
