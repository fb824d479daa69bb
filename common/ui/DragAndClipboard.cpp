#include "DragAndClipboard.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace velmora {

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::heldText() const
{
    return QGuiApplication::clipboard()->text();
}

bool QtDragSource::dragText(QWidget *source, const QString &text)
{
    auto *drag = new QDrag(source);
    auto *data = new QMimeData;
    data->setText(text);
    drag->setMimeData(data);
    // Only a copy counts: a target that takes the text some other way has not received a copy.
    return drag->exec(Qt::CopyAction) == Qt::CopyAction;
}

} // namespace velmora
