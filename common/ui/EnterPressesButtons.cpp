#include "EnterPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace velmora {

void EnterPressesButtons::install()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(new EnterPressesButtons(app));
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible() || button->autoDefault() ||
        button->isDefault())
        return false;
    if (!key->isAutoRepeat())
        button->animateClick();
    return true;
}

} // namespace velmora
