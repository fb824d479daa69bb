#include "OneLineText.h"

#include <algorithm>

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

QString keepOneLine(const QString &before, const QString &text, int &cursor)
{
    const qsizetype end = qBound(qsizetype(0), qsizetype(cursor), text.size());
    // What follows the cursor stood after the insertion point: the same characters end `before`.
    // The insertion begins where the text first differs from `before`, at most where that tail
    // begins in `before`.
    const qsizetype limit = std::min(end, before.size() - (text.size() - end));
    qsizetype start = 0;
    while (start < limit && before[start] == text[start])
        ++start;
    for (qsizetype i = start; i < end; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            cursor = int(i);
            return text.left(i) + text.mid(end);
        }
    }
    return text;
}

} // namespace velmora
