#pragma once
// The window's progress bar as the cipher's progress receiver. The cipher runs without yielding to
// the event loop, so every step repaints the bar at once; 64-bit totals are scaled down to the
// bar's range.
#include "ProgressReceiver.h"

class QProgressBar;

namespace velmora::cipher {

class ProgressBarReceiver final : public ProgressReceiver
{
public:
    explicit ProgressBarReceiver(QProgressBar *bar) : m_bar(bar) {}

    void setMaximum(qint64 maximum) override;
    void step(qint64 amount) override;
    void reset() override;

private:
    void show();

    QProgressBar *m_bar;
    qint64 m_value = 0;
    int m_shift = 0; // the bar shows value >> shift
};

} // namespace velmora::cipher
