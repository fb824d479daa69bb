#pragma once
// What the print server (CUPS: the one CUPS_SERVER names, else the desktop's) says about a queue and
// its jobs. Qt's print engine hands a document to the server without telling whether the server
// took it; the Qt printer asks here before and after.
#include <QList>
#include <QString>
#include <QStringList>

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
    QStringList reasons; // job-state-reasons keywords ("job-printing", "aborted-by-system", ...)
    QString printerMessage; // what the printer said while on the job (job-printer-state-message)
};

// IPP job states.
inline constexpr int IppJobPending = 3;
inline constexpr int IppJobHeld = 4;
inline constexpr int IppJobProcessing = 5;
inline constexpr int IppJobStopped = 6;
inline constexpr int IppJobCanceled = 7;
inline constexpr int IppJobAborted = 8;
inline constexpr int IppJobCompleted = 9;

// This user's jobs on the queue, finished ones included, oldest first.
[[nodiscard]] QList<PrintServerJob> printServerJobs(const QString &name);
// One job with its "copies" attribute, its state's reasons and the printer's word on it; id 0 when
// the server does not know it or does not answer.
[[nodiscard]] PrintServerJob printServerJob(int id);
// Cancels one of this user's jobs; false when the server refused.
[[nodiscard]] bool cancelPrintServerJob(int id);

struct PrintServerError
{
    int status = 0; // IPP status code; below 0x0400 when the request succeeded
    QString message; // the server's words on it (often English), may be empty
    [[nodiscard]] bool failed() const { return status >= 0x0400; }
};

// The outcome of the last request this thread sent to the print server (Qt's submission included):
// its status, and the server's message when it failed.
[[nodiscard]] PrintServerError lastPrintServerStatus();

} // namespace velmora
