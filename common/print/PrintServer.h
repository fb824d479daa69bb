#pragma once
// The print server as the Qt printer sees it: the state of a queue, the jobs on it, one job's
// progress, and the cancelling of a job. CupsPrintServer asks the real server; tests give a fake
// that plays a job's life on the server.
#include "PrintQueue.h"

namespace velmora {

class PrintServer
{
public:
    virtual ~PrintServer() = default;
    [[nodiscard]] virtual PrintQueueState queueState(const QString &queue) = 0;
    // This user's jobs on the queue, oldest first.
    [[nodiscard]] virtual QList<PrintServerJob> jobs(const QString &queue) = 0;
    // id 0 when the server does not know the job or does not answer.
    [[nodiscard]] virtual PrintServerJob job(int id) = 0;
    [[nodiscard]] virtual bool cancelJob(int id) = 0;
    // The outcome of the last request, the document's submission included.
    [[nodiscard]] virtual PrintServerError lastError() = 0;
};

} // namespace velmora
