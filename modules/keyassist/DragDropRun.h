#pragma once
// The drag-and-drop run of KeyFeeder as a state machine, so that its wait for a drop is no loop at
// all: the window returns to its event loop, and each finished drag moves the run on.
//
// A run offers its parts one at a time. It moves to the next part only on a completed copy drop of
// the part on offer; a drag dropped nowhere or refused leaves the same part on offer. It ends after
// the last part, when the window closes, or when a new run starts: a new run replaces a waiting one
// rather than running inside it. A drag that began under an earlier run, or before the window
// started closing, changes nothing when it ends.
#include <QStringList>

namespace velmora::keyfeeder {

class DragDropRun
{
public:
    // Which run and which part a drag was started for.
    struct Ticket
    {
        quint64 run = 0;
        qsizetype part = -1;
    };

    // Starts a run over the parts (clearing the closing flag); a run still waiting ends first. A run
    // without parts is over at once.
    void start(const QStringList &parts);
    // Ends a waiting run without closing (a copy-and-paste run takes over).
    void stop();
    // The window is closing: the closing flag ends a waiting run.
    void close();

    [[nodiscard]] bool isWaiting() const { return m_index >= 0 && m_index < m_parts.size(); }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // The part the label offers; empty when no run waits.
    [[nodiscard]] QString partOnOffer() const { return isWaiting() ? m_parts[m_index] : QString(); }
    [[nodiscard]] qsizetype partIndex() const { return isWaiting() ? m_index : -1; }

    [[nodiscard]] Ticket dragStarted() const { return {m_run, partIndex()}; }
    // A drag has ended; copyDropped when the target took the text with the copy effect.
    void dragEnded(const Ticket &ticket, bool copyDropped);

private:
    void end();

    QStringList m_parts;
    qsizetype m_index = -1;
    quint64 m_run = 0;
    bool m_closing = false;
};

} // namespace velmora::keyfeeder
