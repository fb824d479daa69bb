/*
 * Asks the CUPS server about one queue and the calling user's jobs on it, cancels a job, and reads
 * back the status of the last request. Each query builds an IPP request or calls a libcups helper
 * on the default connection, then copies what it needs into the plain structs of PrintQueue.h and
 * frees the reply. A missing reply or a failing status leaves the struct at its defaults, and
 * lastPrintServerStatus() then tells why.
 */
#include "PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// Drops the instance part of a name: "office/draft" gives "office", and a name without a slash
// comes back whole.
QByteArray queueOf(const QString &name)
{
    return name.section(u'/', 0, 0).toLocal8Bit();
}

} // namespace

PrintQueueState printQueueState(const QString &name)
{
    PrintQueueState state;
    const QByteArray queue = queueOf(name);
    char uri[HTTP_MAX_URI];
    // The queue's URI names localhost and the client's IPP port; the request itself goes over the
    // default connection.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs", "printer-type",
                                         "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    // cupsDoRequest takes ownership of the request; without a reply, known stays false.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return state;
    // Statuses up to OK_CONFLICTING are the successful ones; any other status leaves known false
    // even though the server answered.
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        state.known = true;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state.accepting = ippGetBoolean(a, 0) != 0;
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-type", IPP_TAG_ENUM)) {
            const int type = ippGetInteger(a, 0);
            state.doesCopies = (type & CUPS_PRINTER_COPIES) != 0;
            // The rejecting bit in printer-type overrides an accepting flag read just before it.
            if (type & CUPS_PRINTER_REJECTING)
                state.accepting = false;
        }
        if (ipp_attribute_t *a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            state.message = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(response);
    return state;
}

QList<PrintServerJob> printServerJobs(const QString &name)
{
    QList<PrintServerJob> list;
    cups_job_t *jobs = nullptr;
    // Only this user's jobs (the 1), finished ones included; on error the count is not positive,
    // so the loop adds nothing and nothing is freed.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueOf(name).constData(), 1, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        PrintServerJob job;
        job.id = jobs[i].id;
        job.title = QString::fromUtf8(jobs[i].title ? jobs[i].title : "");
        job.state = int(jobs[i].state);
        list.append(job);
    }
    if (count > 0)
        cupsFreeJobs(count, jobs);
    // Sorted by id so the last entry is the newest job, which QtPrinter takes as its mark before a
    // submission.
    std::sort(list.begin(), list.end(), [](const PrintServerJob &a, const PrintServerJob &b) { return a.id < b.id; });
    return list;
}

PrintServerJob printServerJob(int id)
{
    PrintServerJob job;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return job;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        // The id is set only on a successful answer, so id 0 is how callers recognise an unknown
        // job.
        job.id = id;
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-name", IPP_TAG_NAME))
            job.title = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            job.state = ippGetInteger(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
            job.copies = ippGetInteger(a, 0);
        // Every keyword of the multi-valued attribute is kept, in the server's order.
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(a); ++i)
                job.reasons.append(QString::fromUtf8(ippGetString(a, i, nullptr)));
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
            job.printerMessage = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
    }
    ippDelete(response);
    return job;
}

bool cancelPrintServerJob(int id)
{
    // Only a plain OK counts; any other status, even a successful one, is reported as a refusal.
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, nullptr, id, 0) == IPP_STATUS_OK;
}

PrintServerError lastPrintServerStatus()
{
    PrintServerError error;
    error.status = int(cupsLastError());
    // The message is read only for failures, so a success leaves it empty.
    if (error.failed()) {
        const char *message = cupsLastErrorString();
        error.message = QString::fromUtf8(message ? message : "").trimmed();
    }
    return error;
}

} // namespace velmora
