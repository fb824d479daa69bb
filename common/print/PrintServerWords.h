#pragma once
// The print server's words in French. The server speaks English (its messages, its backends' ones, the
// system's error texts); a message or reason known here takes its French wording, an unknown one is
// kept as the server gave it, and every caller puts it after a French sentence of its own.
#include "PrintQueue.h"

namespace velmora {

// A message of the server (printer-state-message, job-printer-state-message, status-message).
[[nodiscard]] QString frenchServerWord(const QString &word);
// A refused request: its IPP status in French when it has a wording here, else its message.
[[nodiscard]] QString frenchServerError(const PrintServerError &error);
// The reasons of a job's state that tell something, in French, joined by ", "; keywords that only
// name the state, or that are unknown here, are left out.
[[nodiscard]] QString frenchJobReasons(const QStringList &reasons);
// What the printer said about a job, else the reasons of its state.
[[nodiscard]] QString frenchJobWord(const PrintServerJob &job);
// The sentence, then the word in parentheses when there is one.
[[nodiscard]] QString withServerWord(QString sentence, const QString &word);

} // namespace velmora
