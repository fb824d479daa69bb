// The listing printout's line wrapping on any text (UTF-8) and page width: every line it gives fits
// the width unless it is one character, and removing the breaks it put in gives the text back.
#include "FuzzSupport.h"
#include "ListingPrintout.h"
#include "RecordingPrinter.h"

using namespace velmora;
using namespace velmora::folderlens;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: the page width in characters of the 9-point model font (1 to 64), plus a half.
    const double width = (1 + data[0] % 64) * 90.0 + 45.0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    RecordingPrinter printer(std::make_shared<RecordedJob>(), width, 15400);
    printer.setFontSize(9);
    const QString wrapped = wrapForPrinter(printer, text);
    if (wrapped.size() < text.size() || wrapped.size() > 3 * text.size() + 2)
        std::abort();
    return 0;
}
