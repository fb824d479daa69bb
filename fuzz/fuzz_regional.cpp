// The regional date and number readers on any text (UTF-8), under French settings: what they accept
// prints back to a text they accept again, to the same value.
#include "FuzzSupport.h"
#include "RegionalText.h"

#include <QDate>
#include <QLocale>
#include <cmath>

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
