/*
 * Turns the chosen separator option into its text and cuts a key into parts with it. It also
 * builds the two French box texts used by the copy-and-paste run, one to hand a part over and one
 * for when the clipboard refused it.
 */
#include "KeySplit.h"

namespace velmora::keyfeeder {

QString separatorOf(SeparatorOption option, const QString &otherText)
{
    switch (option) {
    case SeparatorOption::Dash:
        return QStringLiteral("-");
    case SeparatorOption::Space:
        return QStringLiteral(" ");
    case SeparatorOption::Other:
        // Other falls through to the field's text; if that is empty, splitKey keeps the whole key
        // as one part.
        break;
    }
    return otherText;
}

QStringList splitKey(const QString &key, const QString &separator)
{
    // An empty key gives no parts, rather than the one empty part that QString::split would
    // return.
    if (key.isEmpty())
        return {};
    // An empty separator is kept away from split, which would otherwise cut between every
    // character and add empty parts at both ends.
    if (separator.isEmpty())
        return {key};
    return key.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString clipboardMessage(const QString &part)
{
    return QStringLiteral("La partie de la clé suivante a été placée dans le presse-papiers : \r\n\r\n") + part +
           QStringLiteral("\r\n\r\nVeuillez la coller dans le champ d'enregistrement adéquat de votre logiciel et "
                          "cliquer sur \"Ok\" pour continuer.");
}

QString clipboardFailureMessage(const QString &part)
{
    return QStringLiteral("La partie de la clé suivante n'a pas pu être placée dans le presse-papiers : \r\n\r\n") +
           part +
           QStringLiteral("\r\n\r\nCliquez sur \"Ok\" pour réessayer ou sur \"Annuler\" pour arrêter.");
}

} // namespace velmora::keyfeeder
