#pragma once
// The texts of a file's size and date as the lists show them: the size in decimal digits (64 bits,
// no grouping), the date as the suite's date and time text in local time (the short date, a blank
// and the time to the second; the date alone at exactly midnight).
//
// One formatter serves a whole list: the date text of each day is worked out once, and the time of
// day is written by the suite's own time text, which keeps the texts those of dateTimeText() at a
// fraction of the cost (the more so while a RegionalBatch lives, as during a list's building).
#include <QHash>
#include <QString>

#include <ctime>

namespace velmora::folderlens {

class EntryTexts
{
public:
    [[nodiscard]] static QString sizeText(qint64 size);
    // A moment in seconds since the epoch, in local time.
    [[nodiscard]] QString dateText(time_t seconds);

private:
    QHash<qint64, QString> m_days;
};

} // namespace velmora::folderlens
