/*
 * Formats a byte count as French size text. Below 1024 it is a count of octets, singular for 0 and
 * 1 and with negative counts shown as 0. Above that it is a figure in units of 1024, up to Eo,
 * with a decimal comma kept only when the tenth is not zero and dropped once the figure rounds to
 * 100 or more.
 */
#include "SizeText.h"

namespace velmora::cleaner {

QString frenchSize(qint64 bytes)
{
    if (bytes < 0)
        bytes = 0;
    if (bytes < 1024)
        return QString::number(bytes) + (bytes < 2 ? QStringLiteral(" octet") : QStringLiteral(" octets"));
    static const char *const units[] = {"Ko", "Mo", "Go", "To", "Po", "Eo"};
    // The unit whose rounded figure stays under 1024.
    int unit = 0;
    long double scale = 1024.0L;
    // Moves up a unit while the figure would round to 1024 or more: 1048064 bytes is exactly
    // 1023.5 Ko, so it is shown in Mo, as 1 Mo.
    while (unit < 5 && static_cast<long double>(bytes) / scale >= 1023.5L) {
        scale *= 1024.0L;
        ++unit;
    }
    const long double value = static_cast<long double>(bytes) / scale;
    // The figure rounded to tenths: 1536 bytes gives 1.5 Ko, which is 15 tenths and the text 1,5
    // Ko. 102359 bytes gives 99.96 Ko, which is 1000 tenths, so the whole figure is used instead:
    // 100 Ko.
    const long long tenths = static_cast<long long>(value * 10.0L + 0.5L);
    QString figure;
    if (tenths < 1000) {
        figure = QString::number(tenths / 10);
        if (tenths % 10 != 0)
            figure += u',' + QString::number(tenths % 10);
    } else {
        figure = QString::number(static_cast<long long>(value + 0.5L));
    }
    return figure + u' ' + QString::fromLatin1(units[unit]);
}

} // namespace velmora::cleaner
