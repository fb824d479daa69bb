#include "EnterPressesButtons.h"

#include <QApplication>
#include <QDialog>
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
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A held key is one press: its repeats never press a button again, whoever would press it (the
    // button itself, a dialog for its default button, or this filter).
    if (key->isAutoRepeat()) {
        const bool onButton = qobject_cast<QAbstractButton *>(watched) != nullptr;
        if ((enter && (onButton || qobject_cast<QDialog *>(watched))) ||
            (onButton && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select)))
            return true;
    }
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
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
