// The OFX path on any bytes: the check that the statement's end is there, then libofx itself, in
// this process (the program runs it in a child process; here a crash inside libofx on bytes that
// passed the check is what the fuzzer looks for). The bytes go through a file of the scratch folder
// ($TMPDIR), since libofx reads by path.
#include "BankStatement.h"
#include "BankStatementOfx.h"
#include "FuzzSupport.h"

#include <cmath>

using namespace velmora;
using namespace velmora::accountbook;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (!checkOfxBytes(bytes).isEmpty())
        return 0;
    const StatementResult result = readOfxInProcess(fuzz::scratchFile("statement.ofx", data, size));
    if (result.ok() == result.operations.empty())
        std::abort();
    for (const StatementOperation &operation : result.operations)
        if (!operation.date.isValid() || !std::isfinite(operation.amount))
            std::abort();
    return 0;
}
