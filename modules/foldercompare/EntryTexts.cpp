/*
 * Formats sizes as plain decimal and dates in local time. Each day's date text is kept in m_days
 * by Julian day, so repeated dates only build their clock part.
 */
#include "EntryTexts.h"

#include "RegionalText.h"

#include <QDate>
#include <QTime>

namespace velmora::folderlens {

QString EntryTexts::sizeText(qint64 size)
{
    return QString::number(size);
}

QString EntryTexts::dateText(time_t seconds)
{
    tm local{};
    if (!::localtime_r(&seconds, &local))
        return {};
    const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // tm_sec may be 60 for a leap second, which QTime rejects, so it is held at 59.
    const QTime time(local.tm_hour, local.tm_min, qMin(local.tm_sec, 59));
    const qint64 day = date.toJulianDay();
    auto found = m_days.constFind(day);
    if (found == m_days.cend())
        found = m_days.insert(day, shortDateText(date));
    // A moment at exactly midnight, local time, gets the cached date text alone.
    if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0)
        return *found;
    // One allocation for the whole text, rather than one for each part added.
    const QString clock = longTimeText(time);
    QString text;
    text.reserve(found->size() + 1 + clock.size());
    text.append(*found).append(u' ').append(clock);
    return text;
}

} // namespace velmora::folderlens
