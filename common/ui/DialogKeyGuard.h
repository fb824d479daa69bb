#pragma once
// A dialog or message box that appears while a key is held down does not act on that key until the
// user has let it go and pressed it again. Without this, a held Enter that opened a save dialog went
// on to accept it with its repeats (a file written under a name nobody chose), and a held Enter ran
// through a series of boxes in a second.
//
// The guard watches every key event of the program and knows which keys are down. When a dialog, a
// message box or any other modal window is shown, the keys down at that moment are held back: their
// presses (repeats or not) and their releases reach no widget until a release of the key has been
// followed by a new press. Modifier keys are never held back. What counts as a new press:
//
// - Some X servers send a held key's repeats as release and press pairs without the repeat mark. A
//   press that comes within a few milliseconds of the release before it, as those pairs do and no
//   finger can, is one more repeat.
// - A key let go while another program has the keyboard is never reported. Once the program loses
//   the keyboard, a held-back key acts on its next press, unless that press follows the last key
//   event as closely as repeats do (windows coming and going can take the keyboard for an instant).
// - A release can go unheard when it reaches a window that a new dialog blocks, as when the press
//   that answers one box of a series shows the next. A press that comes a second after anything
//   was heard of its key, longer than a keyboard waits before it repeats, acts.
//
// Native dialogs of the desktop take their keys outside the program and are not covered.
#include <QHash>
#include <QObject>
#include <QSet>

class QKeyEvent;

namespace velmora {

class DialogKeyGuard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the guard on the application (owned by it), once whatever the number of calls. Filters
    // installed before it see a key after it: the program's own come first.
    static void install();

    // The shortest time between a key's release and its next press that a person makes.
    static constexpr qint64 RepeatGapMs = 25;
    // After the program lost the keyboard, a press that comes this soon after the last key event
    // seen is taken for a repeat of a key still held (the slowest keyboard repeat is well faster).
    static constexpr qint64 AwayGapMs = 250;
    // A held-back key pressed again this long after anything was heard of it was let go unheard:
    // longer than the wait before a keyboard starts repeating.
    static constexpr qint64 LostReleaseMs = 1000;

    // Whether the platform marks every repeat of a held key as one (Wayland: the program makes the
    // repeats itself). There a press with no mark is always a new one, even when the key's release
    // went to a window that the dialog blocked and was never heard.
    void setRepeatsAlwaysMarked(bool marked) { m_repeatsAlwaysMarked = marked; }
    [[nodiscard]] static DialogKeyGuard *installed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldBack
    {
        bool released = false;
        quint64 releasedAt = 0; // timestamp of the release, 0 when the event had none
        bool away = false;      // "released" while the program did not have the keyboard
        quint64 lastSeenAt = 0; // timestamp of the key's last event, 0 when unknown
    };

    void holdBackKeysDown();
    [[nodiscard]] bool pressGoesThrough(const QKeyEvent *key);

    QSet<int> m_down;
    QHash<int, quint64> m_lastSeenAt; // per key, the timestamp of its last event
    quint64 m_lastKeyAt = 0; // timestamp of the last key event seen
    QHash<int, HeldBack> m_heldBack;
    bool m_repeatsAlwaysMarked = false;
};

} // namespace velmora
