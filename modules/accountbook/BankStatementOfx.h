#pragma once
// OFX and QFX statements through libofx.
//
// libofx reads a file by its path and prints its parser's chatter on the standard streams; it is an
// old SGML parser, and a hostile file must not take the user's unsaved book down with it. So the
// program reads a statement in a child process of its own (readOfxFile): the child's standard
// output and error go to /dev/null, it hands the operations back through a pipe, and a child that
// crashes, or runs longer than OfxTimeLimitSeconds, gives a message instead of operations.
//
// Callers check the bytes first (checkOfxBytes): a statement whose end is missing is refused before
// libofx sees it. Each transaction needs an amount and a posting date (or, failing that, the date it
// was initiated), its day as libofx gives it (in UTC); its text is the payee's name, then " - " and the
// memo when the memo says more.
#include "BankStatement.h"

namespace velmora::accountbook {

inline constexpr int OfxTimeLimitSeconds = 60;

[[nodiscard]] StatementResult readOfxFile(const QString &path);
// libofx in this process (the child's part; the fuzz target's).
[[nodiscard]] StatementResult readOfxInProcess(const QString &path);

} // namespace velmora::accountbook
