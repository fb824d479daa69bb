/*
 * Turns a title into a jacket name in jacketName: it keeps only characters outside
 * ForbiddenCharacters, trims outer blanks with trimSpaces, and returns empty for a name of dots
 * only.
 */
#include "JacketName.h"

namespace velmora::jacket {

QString trimSpaces(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString jacketName(const QString &title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        if (!ForbiddenCharacters.contains(c))
            name.append(c);
    name = trimSpaces(name);
    // An empty name also leaves dotsOnly true, so it comes back empty as well.
    bool dotsOnly = true;
    for (const QChar c : std::as_const(name))
        dotsOnly = dotsOnly && c == u'.';
    return dotsOnly ? QString() : name;
}

} // namespace velmora::jacket
