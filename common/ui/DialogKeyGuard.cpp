/*
 * Holds back the keys that were down when a dialog was shown. The filter on the application
 * follows which keys are down (m_down) and when each key was last heard. A Show event of a dialog
 * copies the keys down into m_heldBack. From then on, pressGoesThrough judges each press of a held
 * key, and each of its releases is swallowed and noted. Losing the keyboard empties m_down and
 * marks every held key as released while away.
 */
#include "DialogKeyGuard.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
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
    // A top-level QDialog counts even when it is not modal; any other top-level window counts only
    // when it is modal.
    return widget->isWindow() && (qobject_cast<QDialog *>(widget) || widget->isModal());
}

} // namespace

void DialogKeyGuard::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && !installed()) {
        auto *guard = new DialogKeyGuard(app);
        guard->setRepeatsAlwaysMarked(QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
        app->installEventFilter(guard);
    }
}

DialogKeyGuard *DialogKeyGuard::installed()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Only a direct child of the application is looked for, which is where install() puts the
    // guard, so install() adds one guard at most.
    return app ? app->findChild<DialogKeyGuard *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void DialogKeyGuard::holdBackKeysDown()
{
    // insert replaces an existing entry, so a key already held back for an earlier dialog starts
    // over as not released.
    for (const int key : std::as_const(m_down)) {
        HeldBack held;
        held.lastSeenAt = m_lastSeenAt.value(key);
        m_heldBack.insert(key, held);
    }
}

bool DialogKeyGuard::pressGoesThrough(const QKeyEvent *key)
{
    const auto held = m_heldBack.find(key->key());
    if (held == m_heldBack.end())
        return true;
    const quint64 at = key->timestamp();
    const quint64 lastSeen = held->lastSeenAt;
    if (at != 0)
        held->lastSeenAt = at;
    if (key->isAutoRepeat())
        return false;
    // Not yet released: without the repeat marking, a press within a second of the key's last
    // event is blocked. So is a press with no earlier time, or with an earlier time later than its
    // own. Example: last seen at 5000, a press at 5400 is blocked; a press at 6200 acts.
    if (!held->released) {
        // Where every repeat is marked, a press without the mark is a new one: its release went
        // where the guard could not hear it.
        if (!m_repeatsAlwaysMarked && (lastSeen == 0 || at < lastSeen || at - lastSeen < quint64(LostReleaseMs)))
            return false;
    } else {
        // A press hard on the heels of the release is the other half of a repeat.
        const quint64 gap = held->away ? quint64(AwayGapMs) : quint64(RepeatGapMs);
        // Example: released at 3000 while the program had the keyboard, pressed at 3010: 10 ms is
        // under 25, so it is a repeat, and the entry goes back to not released with 3010 as last
        // seen. After an away release the window is 250 ms.
        if (held->releasedAt != 0 && at != 0 && at >= held->releasedAt && at - held->releasedAt < gap) {
            *held = HeldBack{false, 0, false, at};
            return false;
        }
    }
    // Any other press acts, and the key is no longer held back.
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
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive) {
            // Releases made while another program has the keyboard go unheard, so the keys down
            // are forgotten.
            m_down.clear();
            for (HeldBack &held : m_heldBack)
                held = HeldBack{true, qMax(held.releasedAt, m_lastKeyAt), true, held.lastSeenAt};
        }
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->timestamp() != 0)
            m_lastKeyAt = key->timestamp();
        if (isModifier(key->key()) || key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        const bool goesThrough = pressGoesThrough(key);
        // Noted after the check, so pressGoesThrough compares against the key's previous event
        // rather than this one.
        if (key->timestamp() != 0)
            m_lastSeenAt.insert(key->key(), key->timestamp());
        if (!goesThrough) {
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
        if (key->timestamp() != 0)
            m_lastKeyAt = key->timestamp();
        if (isModifier(key->key()) || key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        if (key->timestamp() != 0)
            m_lastSeenAt.insert(key->key(), key->timestamp());
        // A release marked as a repeat leaves the key counted as down.
        if (!key->isAutoRepeat())
            m_down.remove(key->key());
        const auto held = m_heldBack.find(key->key());
        if (held == m_heldBack.end())
            return false;
        if (key->timestamp() != 0)
            held->lastSeenAt = key->timestamp();
        if (!key->isAutoRepeat()) {
            held->released = true;
            held->releasedAt = key->timestamp();
            held->away = false;
        }
        // Every release of a held key is swallowed, marked or not, and reaches no widget.
        event->accept();
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmora
