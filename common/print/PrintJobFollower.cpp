/*
 * Follows one print job until its state gives an outcome to tell the user in French. follow polls
 * the server for the job, and look turns each reading into Printed, Failed, Waiting or
 * StillPrinting, or into no outcome yet. Time is counted from the start of follow. Time spent
 * pending or held is counted separately and resets whenever the job leaves those states. Polling
 * uses a plain sleep loop when there is no Qt application, else a timer inside a local event loop.
 */
#include "PrintJobFollower.h"

#include "PrintServerWords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace velmora {

// Only what comes before the first slash is kept: "laser/recto" gives "laser", and a name without
// a slash stays whole. This is the name queueState is asked about and the one the messages quote.
PrintJobFollower::PrintJobFollower(PrintServer &server, const QString &queue, Bounds bounds)
    : m_server(server), m_queue(queue.section(u'/', 0, 0)), m_bounds(bounds)
{
}

QString PrintJobFollower::quotedQueue() const
{
    return QStringLiteral("« ") + m_queue + QStringLiteral(" »");
}

// Returns an outcome once the job's state settles the matter, or nullopt to keep polling.
// pendingMs is how long the job has been pending or held without a break, and elapsedMs is the
// time since following began.
std::optional<PrintJobOutcome> PrintJobFollower::look(const PrintServerJob &job, qint64 pendingMs, qint64 elapsedMs)
{
    const QString queue = quotedQueue();
    // An id of 0 means the server gave no record of the job. It is told as still printing, with
    // the server's last error, because nothing shows whether it printed.
    if (job.id == 0) {
        return PrintJobOutcome{
            PrintJobOutcome::StillPrinting,
            withServerWord(QStringLiteral("Le serveur d'impression ne dit plus rien du document envoyé à l'imprimante %1 : "
                                          "rien ne dit qu'il a été imprimé.")
                               .arg(queue),
                           frenchServerError(m_server.lastError()))};
    }
    const QString word = frenchJobWord(job);
    switch (job.state) {
    case IppJobCompleted:
        return PrintJobOutcome{PrintJobOutcome::Printed, {}};
    case IppJobCanceled:
        return PrintJobOutcome{
            PrintJobOutcome::Failed,
            withServerWord(
                QStringLiteral("Le document envoyé à l'imprimante %1 a été annulé : il n'a pas été imprimé.").arg(queue),
                word)};
    case IppJobAborted:
        return PrintJobOutcome{
            PrintJobOutcome::Failed,
            withServerWord(QStringLiteral("L'imprimante %1 a abandonné le document : il n'a pas été imprimé.").arg(queue),
                           word)};
    // A stopped job is cancelled, and the message says whether the cancellation went through.
    case IppJobStopped: {
        const bool removed = m_server.cancelJob(job.id);
        const QString sentence =
            removed ? QStringLiteral("L'imprimante %1 a arrêté le document en cours d'impression : il n'a pas été "
                                     "imprimé et a été retiré de sa file.")
                    : QStringLiteral("L'imprimante %1 a arrêté le document en cours d'impression : il n'a pas été "
                                     "imprimé et reste arrêté dans sa file.");
        return PrintJobOutcome{PrintJobOutcome::Failed, withServerWord(sentence.arg(queue), word)};
    }
    case IppJobPending:
    case IppJobHeld: {
        const PrintQueueState state = m_server.queueState(m_queue);
        // A queue known to be stopped fails at once, quoting the server's message for the queue,
        // without waiting out the bounds.
        if (state.known && state.stopped) {
            return PrintJobOutcome{
                PrintJobOutcome::Failed,
                withServerWord(QStringLiteral("L'imprimante %1 s'est arrêtée : le document attend dans sa file et "
                                              "n'est pas encore imprimé.")
                                   .arg(queue),
                               frenchServerWord(state.message))};
        }
        // Either bound ends the wait: with a pending bound of 5000, a job held for 5000 ms is told
        // as waiting even if the total bound is far off.
        if (pendingMs >= m_bounds.pendingMs || elapsedMs >= m_bounds.totalMs) {
            return PrintJobOutcome{
                PrintJobOutcome::Waiting,
                withServerWord(QStringLiteral("Le document attend dans la file de l'imprimante %1 : il n'est pas "
                                              "encore imprimé et le sera dès qu'elle sera prête.")
                                   .arg(queue),
                               word)};
        }
        return std::nullopt;
    }
    // Every other state counts as processing and is told only once the total bound is reached.
    default: // processing
        if (elapsedMs >= m_bounds.totalMs) {
            return PrintJobOutcome{
                PrintJobOutcome::StillPrinting,
                withServerWord(QStringLiteral("L'imprimante %1 n'a pas fini d'imprimer le document : il reste dans sa "
                                              "file jusqu'à la fin de l'impression.")
                                   .arg(queue),
                               word)};
        }
        return std::nullopt;
    }
}

PrintJobOutcome PrintJobFollower::follow(int jobId)
{
    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> pendingSince;
    std::optional<PrintJobOutcome> outcome;
    auto lookOnce = [&](bool last) {
        const PrintServerJob job = m_server.job(jobId);
        const qint64 now = clock.elapsed();
        // A missing job counts as not pending, so a later return to pending starts its pending
        // time afresh.
        const bool pending = job.id != 0 && (job.state == IppJobPending || job.state == IppJobHeld);
        if (!pending)
            pendingSince.reset();
        else if (!pendingSince)
            pendingSince = now;
        // The last look, when the wait was cut short, decides as if the bounds were reached.
        const qint64 pendingFor = pending ? (last ? m_bounds.pendingMs : now - *pendingSince) : 0;
        // On the last look every branch of look returns a value: pending states through the
        // pending bound, the others through the total one. So outcome is set when follow
        // dereferences it.
        outcome = look(job, pendingFor, last ? std::max<qint64>(now, m_bounds.totalMs) : now);
    };

    lookOnce(false);
    if (outcome)
        return *outcome;
    // Without a Qt application no event loop can run, so the thread sleeps between looks. The
    // total bound gives every state an outcome, which ends the loop.
    if (!QCoreApplication::instance()) {
        while (!outcome) {
            QThread::msleep(m_bounds.pollMs);
            lookOnce(false);
        }
        return *outcome;
    }
    // The first timer look comes one poll after the look already made, and user input events are
    // held back while the loop runs.
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(m_bounds.pollMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        lookOnce(false);
        if (outcome)
            loop.quit();
    });
    timer.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // The loop also ends when the program quits: the job is then told as it stands.
    if (!outcome)
        lookOnce(true);
    return *outcome;
}

} // namespace velmora
