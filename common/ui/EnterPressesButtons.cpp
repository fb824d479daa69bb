#include "EnterPressesButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace velmora {

void EnterPressesButtons::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !app->findChild<EnterPressesButtons *>(QString(), Qt::FindDirectChildrenOnly))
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
    if (!button || !button->isEnabled() || !button->isVisible() || button->autoDefault() ||
        button->isDefault())
        return false;
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace velmora
