#include "OneLineText.h"

namespace velmora {

QString keepOneLine(const QString &text, int &cursor)
{
    QString kept = text;
    for (;;) {
        qsizetype lineBreak = -1;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i] == u'\r' || kept[i] == u'\n') {
                lineBreak = i;
                break;
            }
        }
        if (lineBreak < 0)
            return kept;
        // What the insertion brought from its line break on goes; what stood after the insertion
        // point stays. A line break after the cursor takes the rest of the text with it.
        kept = kept.left(lineBreak) + (cursor > lineBreak ? kept.mid(cursor) : QString());
        cursor = int(lineBreak);
    }
}

} // namespace velmora
