/*
 * Drives a QProgressBar from 64-bit progress by shifting the maximum and the value right until the
 * maximum fits an int, and repaints only when the shown value changes.
 */
#include "ProgressBarReceiver.h"

#include <QProgressBar>

#include <limits>

namespace velmora::cipher {

void ProgressBarReceiver::setMaximum(qint64 maximum)
{
    m_shift = 0;
    // For example, a maximum of 2^32 needs a shift of 2, since 2^31 still exceeds the int maximum.
    while ((maximum >> m_shift) > std::numeric_limits<int>::max())
        ++m_shift;
    m_value = 0;
    m_bar->setRange(0, int(maximum >> m_shift));
    show();
}

void ProgressBarReceiver::step(qint64 amount)
{
    m_value += amount;
    show();
}

void ProgressBarReceiver::reset()
{
    m_value = 0;
    show();
}

void ProgressBarReceiver::show()
{
    const int shown = int(qMin<qint64>(m_value >> m_shift, m_bar->maximum()));
    if (shown == m_bar->value())
        return;
    m_bar->setValue(shown);
    m_bar->repaint();
}

} // namespace velmora::cipher
