/*
 * Puts text into capitals one character at a time, keeping a surrogate pair together as one
 * character.
 */
#include "FrenchCapitals.h"

#include "WindowsText.h"

#include <QStringView>

namespace velmora::jacket {

QString toFrenchCapitals(const QString &text)
{
    QString capitals;
    capitals.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = text.mid(i, pair ? 2 : 1);
        i += pair ? 2 : 1;
        const QString capital = character.toUpper();
        // A character already outside Windows-1252 is still put in capitals. Only a change from
        // inside the code page to outside it is refused.
        const bool leavesCodePage = toWindows1252(character).has_value() && !toWindows1252(capital).has_value();
        capitals += leavesCodePage ? character : capital;
    }
    return capitals;
}

} // namespace velmora::jacket
