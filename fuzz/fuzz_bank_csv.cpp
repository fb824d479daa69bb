// The CSV statement reader on any bytes: the records, the columns guessed from the header and the
// operations under them, then under a mapping drawn from the input's first byte; each reads or
// refuses with a message. The amount and date spellings are tried on the text as well.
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

namespace {

void check(const StatementResult &result)
{
    if (!result.ok() && !result.operations.empty())
        std::abort();
    for (const StatementOperation &operation : result.operations)
        if (!operation.date.isValid() || operation.date.year() < 1900 || operation.date.year() > 2099 ||
            !std::isfinite(operation.amount))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = decodeStatementText(bytes);
    (void)parseStatementAmount(text);
    (void)parseStatementDate(text, size > 0 && (data[0] & 1));
    QString error;
    const std::optional<CsvStatement> csv = readCsv(bytes, &error);
    if (!csv) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (csv->records.isEmpty() || csv->records.size() != csv->lines.size() || csv->header.isEmpty())
        std::abort();
    check(csvOperations(*csv, csv->guessed));
    if (size > 0) {
        const int width = int(csv->header.size()) + 1;
        const auto pick = [&](int shift) { return int((data[0] >> shift) % unsigned(width)) - 1; };
        check(csvOperations(*csv, CsvColumns{pick(0), pick(1), pick(2), pick(3), pick(4)}));
    }
    return 0;
}
