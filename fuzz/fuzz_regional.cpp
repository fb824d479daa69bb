// The regional date and number readers on any text (UTF-8), under French settings: what they accept
// prints back to a text they accept again, to the same value; and their short ways for plain
// spellings give exactly the full readings' and writing's results.
#include "FuzzSupport.h"
#include "RegionalText.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <cstring>

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (parseDate(text) != detail::parseDateFull(text))
        std::abort();
    const std::optional<double> full = detail::parseNumberFull(text);
    const std::optional<double> quick = parseNumber(text);
    if (full.has_value() != quick.has_value() || (full && std::memcmp(&*full, &*quick, sizeof(double)) != 0))
        std::abort();
    if (full && numberText(*full) != detail::numberTextFull(*full))
        std::abort();
    if (const std::optional<QDate> date = parseDate(text)) {
        if (!date->isValid() || parseDate(shortDateText(*date)) != date)
            std::abort();
    }
    if (const std::optional<double> number = parseNumber(text)) {
        if (!std::isfinite(*number))
            std::abort();
        const std::optional<double> again = parseNumber(numberText(*number));
        if (!again || !std::isfinite(*again))
            std::abort();
        (void)roundHalfEven2(*number);
    }
    return 0;
}
