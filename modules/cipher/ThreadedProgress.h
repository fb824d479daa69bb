#pragma once
// The progress of work running on a worker thread, handed to a receiver of the window's thread:
// every report is queued to that thread in order, so the bar moves while the window goes on
// answering. The window asks to stop through cancel(); the work sees it at its next block.
#include "ProgressReceiver.h"

#include <QObject>

#include <atomic>

namespace velmora::cipher {

class ThreadedProgress final : public ProgressReceiver
{
public:
    // context lives on the window's thread; shown is called there only.
    ThreadedProgress(ProgressReceiver &shown, QObject *context) : m_shown(shown), m_context(context) {}

    void setMaximum(qint64 maximum) override
    {
        QMetaObject::invokeMethod(m_context, [this, maximum] { m_shown.setMaximum(maximum); }, Qt::QueuedConnection);
    }
    void step(qint64 amount) override
    {
        QMetaObject::invokeMethod(m_context, [this, amount] { m_shown.step(amount); }, Qt::QueuedConnection);
    }
    void reset() override
    {
        QMetaObject::invokeMethod(m_context, [this] { m_shown.reset(); }, Qt::QueuedConnection);
    }
    bool cancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

private:
    ProgressReceiver &m_shown;
    QObject *m_context;
    std::atomic<bool> m_cancelled{false};
};

} // namespace velmora::cipher
