// The account book reader on any file: it reads, refuses or stops part way, and a book it read
// whole is sorted and balanced and writes back as a book that reads again.
#include "AccountBook.h"
#include "AccountBookFile.h"
#include "FuzzSupport.h"

#include <QLocale>

using namespace velmora;
using namespace velmora::accountbook;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AccountBook book;
    const ReadOutcome outcome = readAccountBook(fuzz::scratchFile("book.ccp", data, size), book);
    if (outcome == ReadOutcome::Read) {
        AccountBook again;
        const QString copy = fuzz::scratchPath("copy.ccp");
        if (!writeAccountBook(copy, book) || readAccountBook(copy, again) != ReadOutcome::Read ||
            again.count() != book.count())
            std::abort();
    }
    return 0;
}
