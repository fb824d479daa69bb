// Windows-1252 and line splitting on any bytes: every file survives a read and a write unchanged,
// and lines joined again split back the same.
#include "FuzzSupport.h"
#include "WindowsText.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString text = fromWindows1252(bytes);
    if (text.size() != bytes.size())
        std::abort();
    const std::optional<QByteArray> back = toWindows1252(text);
    if (!back || *back != bytes || toWindows1252Lossy(text) != bytes)
        std::abort();
    const QList<QByteArray> lines = splitLines(bytes);
    if (splitLines(joinCrLf(lines)) != lines)
        std::abort();
    // The same bytes read as UTF-8: encoding either refuses at a character it lacks or round trips.
    const QString utf8 = QString::fromUtf8(bytes);
    qsizetype bad = -1;
    const std::optional<QByteArray> encoded = toWindows1252(utf8, &bad);
    if (encoded ? fromWindows1252(*encoded) != utf8 : (bad < 0 || bad >= utf8.size()))
        std::abort();
    if (toWindows1252Lossy(utf8).isEmpty() != utf8.isEmpty())
        std::abort();
    return 0;
}
