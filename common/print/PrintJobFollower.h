#pragma once
// Follows a job that the print server has taken until the server says how it ended.
//
// Handing a document to the server says nothing of its fate: a queue whose device cannot be
// written stops the job, a failing backend aborts it, a printer that is off keeps it pending. The
// follower asks the server about the job at a steady pace, in an event loop that keeps the windows
// painted and answering (input from the user waits until the end), and stops at the first of:
//   completed                              printed;
//   stopped, aborted or cancelled          failed (a stopped job is taken out of the queue, where
//                                          it would hold every later job back);
//   pending or held on a stopped queue     failed: the queue waits for someone to start it;
//   pending or held for `pendingMs`        waiting: the document waits in the queue;
//   still being processed after `totalMs`  still printing: the printer has not finished with it.
// Waiting and still printing are neither failures nor successes: the text says where the document is.
#include "PrintServer.h"

#include <optional>

namespace velmora {

struct PrintJobOutcome
{
    enum Kind { Printed, Failed, Waiting, StillPrinting };
    Kind kind = Printed;
    QString text; // French; empty for Printed
};

class PrintJobFollower
{
public:
    struct Bounds
    {
        int pollMs = 250;
        int pendingMs = 5000;
        int totalMs = 30000;
    };

    PrintJobFollower(PrintServer &server, const QString &queue, Bounds bounds);

    [[nodiscard]] PrintJobOutcome follow(int jobId);

    // What one look at the job tells: an outcome, or nothing while the wait goes on. pendingMs is
    // how long the job has been pending or held without a break, elapsedMs how long since it was
    // handed over.
    [[nodiscard]] std::optional<PrintJobOutcome> look(const PrintServerJob &job, qint64 pendingMs, qint64 elapsedMs);

private:
    [[nodiscard]] QString quotedQueue() const;

    PrintServer &m_server;
    QString m_queue;
    Bounds m_bounds;
};

} // namespace velmora
