#include "DialogKeyGuard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace velmora {

namespace {

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

// A window that takes the user's answer before the program goes on.
bool isDialog(QObject *watched)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    return widget->isWindow() && (qobject_cast<QDialog *>(widget) || widget->isModal());
}

} // namespace

void DialogKeyGuard::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !app->findChild<DialogKeyGuard *>(QString(), Qt::FindDirectChildrenOnly))
        app->installEventFilter(new DialogKeyGuard(app));
}

void DialogKeyGuard::holdBackKeysDown()
{
    for (const int key : std::as_const(m_down))
        m_heldBack.insert(key, HeldBack{});
}

bool DialogKeyGuard::pressGoesThrough(const QKeyEvent *key)
{
    const auto held = m_heldBack.find(key->key());
    if (held == m_heldBack.end())
        return true;
    if (key->isAutoRepeat() || !held->released)
        return false;
    // A press hard on the heels of the release is the other half of a repeat.
    if (held->releasedAt != 0 && key->timestamp() != 0 && key->timestamp() >= held->releasedAt &&
        key->timestamp() - held->releasedAt < quint64(RepeatGapMs)) {
        held->released = false;
        return false;
    }
    m_heldBack.erase(held);
    return true;
}

bool DialogKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (isDialog(watched))
            holdBackKeysDown();
        return false;
    case QEvent::ApplicationStateChange:
        // Keys let go while another program had the keyboard are never reported: none is taken as
        // down any more, and a held-back key acts on its next press that is no repeat.
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive) {
            m_down.clear();
            for (HeldBack &held : m_heldBack)
                held = HeldBack{true, 0};
        }
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isModifier(key->key()) || key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        if (!pressGoesThrough(key)) {
            // Accepted: no shortcut runs for it either.
            event->accept();
            return true;
        }
        // A press that runs a shortcut (an access key) never arrives as a key press.
        m_down.insert(key->key());
        return false;
    }
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isModifier(key->key()) || key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        if (!key->isAutoRepeat())
            m_down.remove(key->key());
        const auto held = m_heldBack.find(key->key());
        if (held == m_heldBack.end())
            return false;
        if (!key->isAutoRepeat())
            *held = HeldBack{true, key->timestamp()};
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmora
