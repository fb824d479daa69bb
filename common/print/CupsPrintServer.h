/*
 * Adapts the free print-server functions to the PrintServer interface: each override passes its
 * argument straight to one function and returns that result unchanged, keeping no state of its
 * own.
 */
#pragma once
// The print server that CUPS_SERVER names, else the desktop's.
#include "PrintServer.h"

namespace velmora {

class CupsPrintServer final : public PrintServer
{
public:
    [[nodiscard]] PrintQueueState queueState(const QString &queue) override { return printQueueState(queue); }
    [[nodiscard]] QList<PrintServerJob> jobs(const QString &queue) override { return printServerJobs(queue); }
    [[nodiscard]] PrintServerJob job(int id) override { return printServerJob(id); }
    [[nodiscard]] bool cancelJob(int id) override { return cancelPrintServerJob(id); }
    [[nodiscard]] PrintServerError lastError() override { return lastPrintServerStatus(); }
};

} // namespace velmora
