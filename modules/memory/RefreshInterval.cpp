/*
 * Maps a slider position from 0 to 16 to a timer interval and its caption: 0 means every
 * millisecond, 16 stops the refresh, and 1 to 15 mean that many seconds.
 */
#include "RefreshInterval.h"

namespace velmora::memory {

int refreshInterval(int sliderValue)
{
    if (sliderValue <= 0)
        return 1;
    if (sliderValue >= SliderMaximum)
        return 0;
    // Example: slider 9 → 9000 ms.
    return sliderValue * 1000;
}

QString refreshText(int sliderValue)
{
    if (sliderValue <= 0)
        return QStringLiteral("Mise à jour des informations en temps réel.");
    // One second has its own singular wording.
    if (sliderValue == 1)
        return QStringLiteral("Mise à jour des informations au bout d'une seconde.");
    if (sliderValue >= SliderMaximum)
        return QStringLiteral("Mise à jour des informations désactivée.");
    return QStringLiteral("Mise à jour des informations au bout de ") + QString::number(sliderValue) +
           QStringLiteral(" secondes.");
}

} // namespace velmora::memory
