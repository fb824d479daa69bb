#pragma once
// What the print server (CUPS: the one CUPS_SERVER names, else the desktop's) says about a queue and
// its jobs. Qt's print engine hands a document to the server without telling whether the server
// took it; the Qt printer asks here before and after.
#include <QList>
#include <QString>

namespace velmora {

struct PrintQueueState
{
    bool known = false; // the server answered and has the queue
    bool stopped = false;
    bool accepting = true;
    bool doesCopies = false; // the printer makes the copies of a job itself
    QString message; // the server's word on the queue's state (printer-state-message), may be empty
};

// name: a queue, "queue/instance" allowed.
[[nodiscard]] PrintQueueState printQueueState(const QString &name);

struct PrintServerJob
{
    int id = 0;
    QString title;
    int state = 0; // IPP job state: 3 pending ... 7 canceled, 8 aborted, 9 completed
    int copies = 0; // the job's "copies" attribute, 0 when the server did not give it
};

// This user's jobs on the queue, finished ones included, oldest first.
[[nodiscard]] QList<PrintServerJob> printServerJobs(const QString &name);
// One job with its "copies" attribute.
[[nodiscard]] PrintServerJob printServerJob(int id);

// The outcome of the last request this thread sent to the print server (Qt's submission included):
// empty when it succeeded, else the server's message.
[[nodiscard]] QString lastPrintServerError();

} // namespace velmora
