#include "PrintQueue.h"

#include <cups/cups.h>

#include <algorithm>

namespace velmora {

namespace {

QByteArray queueOf(const QString &name)
{
    return name.section(u'/', 0, 0).toLocal8Bit();
}

} // namespace

PrintQueueState printQueueState(const QString &name)
{
    PrintQueueState state;
    const QByteArray queue = queueOf(name);
    const QByteArray instance = name.section(u'/', 1).toLocal8Bit();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return state;
    state.known = true;
    const auto option = [dest](const char *key) {
        const char *value = cupsGetOption(key, dest->num_options, dest->options);
        return value ? QString::fromUtf8(value) : QString();
    };
    state.stopped = option("printer-state").toInt() == IPP_PSTATE_STOPPED;
    const QString accepting = option("printer-is-accepting-jobs");
    state.accepting = accepting.isEmpty() || accepting.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
                      accepting == QStringLiteral("1");
    const uint type = option("printer-type").toUInt();
    state.doesCopies = (type & CUPS_PRINTER_COPIES) != 0;
    if (type & CUPS_PRINTER_REJECTING)
        state.accepting = false;
    state.message = option("printer-state-message");
    cupsFreeDests(1, dest);
    return state;
}

QList<PrintServerJob> printServerJobs(const QString &name)
{
    QList<PrintServerJob> list;
    cups_job_t *jobs = nullptr;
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
        job.id = id;
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-name", IPP_TAG_NAME))
            job.title = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            job.state = ippGetInteger(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
            job.copies = ippGetInteger(a, 0);
    }
    ippDelete(response);
    return job;
}

QString lastPrintServerError()
{
    if (cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        return {};
    const char *message = cupsLastErrorString();
    return QString::fromUtf8(message && *message ? message : ippErrorString(cupsLastError()));
}

} // namespace velmora
