/*
 * Carries out the run's state changes: start, stop and close all go through end, and only a
 * successful drop that matches the ticket moves on to the next part.
 */
#include "DragDropRun.h"

namespace velmora::keyfeeder {

void DragDropRun::start(const QStringList &parts)
{
    end();
    m_closing = false;
    m_parts = parts;
    m_index = 0;
}

void DragDropRun::stop()
{
    end();
}

void DragDropRun::close()
{
    m_closing = true;
    end();
}

void DragDropRun::dragEnded(const Ticket &ticket, bool copyDropped)
{
    if (!copyDropped || m_closing || !isWaiting() || ticket.run != m_run || ticket.part != m_index)
        return;
    ++m_index;
    if (m_index >= m_parts.size())
        end();
}

void DragDropRun::end()
{
    m_parts.clear();
    m_index = -1;
    // Raising the run number makes every ticket handed out earlier stale, so a drag still in
    // progress cannot advance a later run.
    ++m_run;
}

} // namespace velmora::keyfeeder
