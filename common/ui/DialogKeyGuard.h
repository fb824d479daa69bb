#pragma once
// A dialog or message box that appears while a key is held down does not act on that key until the
// user has let it go and pressed it again. Without this, a held Enter that opened a save dialog went
// on to accept it with its repeats (a file written under a name nobody chose), and a held Enter ran
// through a series of boxes in a second.
//
// The guard watches every key event of the program. It knows which keys are down; when a dialog, a
// message box or any other modal window is shown, the keys down at that moment are held back: their
// presses (repeats or not) and their releases never reach any widget, until a release of the key is
// followed by a press of it. Some X servers send a held key's repeats as release and press pairs
// with no repeat mark; a press that comes within a few milliseconds of the release before it, as
// those pairs do and no finger can, is counted as such a repeat. Modifier keys are never held back.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct HeldBack
    {
        bool released = false;
        quint64 releasedAt = 0; // timestamp of the release, 0 when the event had none
    };

    void holdBackKeysDown();
    [[nodiscard]] bool pressGoesThrough(const QKeyEvent *key);

    QSet<int> m_down;
    QHash<int, HeldBack> m_heldBack;
};

} // namespace velmora
