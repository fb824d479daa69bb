// The QIF statement reader on any bytes: it reads or refuses with a message, and every operation it
// gives has a date of 1900–2099 and a finite amount.
#include "BankStatement.h"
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
    const StatementResult result = readQif(fuzz::bytesOf(data, size));
    if (result.ok() == result.operations.empty())
        std::abort();
    for (const StatementOperation &operation : result.operations)
        if (!operation.date.isValid() || operation.date.year() < 1900 || operation.date.year() > 2099 ||
            !std::isfinite(operation.amount))
            std::abort();
    return 0;
}
