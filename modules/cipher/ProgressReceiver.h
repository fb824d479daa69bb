#pragma once
// Where the cipher reports how far it got: the window's progress bar in the program, a recorder in
// tests. The maximum is the key length plus the length of the source in bytes; the cipher steps in
// coarse amounts, about a hundredth of the work at a time, so that a receiver may repaint at every
// step. A maximum of 0 means work whose length is not known (the strong format's key derivation).
#include <QtGlobal>

namespace velmora::cipher {

class ProgressReceiver
{
public:
    virtual ~ProgressReceiver() = default;
    virtual void setMaximum(qint64 maximum) = 0;
    // Adds amount to the current value.
    virtual void step(qint64 amount) = 0;
    // Back to 0.
    virtual void reset() = 0;
    // Whether the user asked to stop: the work then ends at its next block, leaving the former
    // destination as it was.
    [[nodiscard]] virtual bool cancelled() const { return false; }
};

} // namespace velmora::cipher
