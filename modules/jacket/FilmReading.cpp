/*
 * Turns the counts of a FilmReading into the French texts the window shows. fieldCaption names
 * each field by its line. keepsEverything tells whether anything was dropped. droppedItems lists
 * one item per affected field, then the extra lines, and openingNotice and rewriteQuestion each
 * wrap that list in their own sentence around the path.
 */
#include "FilmReading.h"

#include "FilmFile.h"

#include <QLocale>
#include <QStringList>

namespace velmora::jacket {

using namespace Qt::StringLiterals;

QString fieldCaption(int line)
{
    // The order follows the line order of the file. line must lie between 0 and FieldCount - 1.
    static const std::array<QString, JacketRecord::FieldCount> captions{
        u"Titre"_s, u"Réalisateur(s)"_s, u"Année"_s,  u"Nationalité(s)"_s, u"Genre(s)"_s,
        u"Durée"_s, u"Acteurs"_s,        u"Résumé"_s, u"Distributeur"_s};
    return captions[std::size_t(line)];
}

// True only when there are no extra lines and every field's overflow count is zero.
bool FilmReading::keepsEverything() const
{
    if (linesBeyond > 0)
        return false;
    for (const qint64 characters : charactersBeyond)
        if (characters > 0)
            return false;
    return true;
}

QString FilmReading::droppedItems() const
{
    const QLocale locale;
    QStringList items;
    for (int line = 0; line < JacketRecord::FieldCount; ++line) {
        const qint64 characters = charactersBeyond[std::size_t(line)];
        // Fields that lost nothing get no item.
        if (characters <= 0)
            continue;
        // For example, 5 bytes cut from the title give "- Titre : 5 caractères au-delà des 65 536
        // …", with digits grouped by the current locale.
        items.append(u"- "_s + fieldCaption(line) + u" : "_s + locale.toString(characters) +
                     (characters == 1 ? u" caractère"_s : u" caractères"_s) + u" au-delà des "_s +
                     locale.toString(LongestLine) + u" que ce champ peut contenir"_s);
    }
    // The count of extra lines always comes after the field items.
    if (linesBeyond > 0)
        items.append(u"- "_s + locale.toString(linesBeyond) +
                     (linesBeyond == 1 ? u" ligne"_s : u" lignes"_s) +
                     u" après les neuf lignes de la jaquette"_s);
    return items.join(u"\r\n"_s);
}

QString FilmReading::openingNotice(const QString &path) const
{
    // When droppedItems is empty the list is simply absent, so callers are expected to check
    // keepsEverything first.
    return u"Le fichier « %1 » a été ouvert, mais il contient ce que la jaquette ne peut pas garder :\r\n\r\n"_s
               .arg(path) +
           droppedItems() +
           u"\r\n\r\nCe contenu n'est pas affiché. Avant d'enregistrer la jaquette dans ce fichier, "
           u"CoverSmith vous demandera s'il faut le supprimer."_s;
}

QString FilmReading::rewriteQuestion(const QString &path) const
{
    return u"Le fichier « %1 » contient ce que la jaquette ne peut pas garder :\r\n\r\n"_s.arg(path) +
           droppedItems() +
           u"\r\n\r\nEnregistrer la jaquette supprimera ce contenu du fichier. Voulez-vous l'enregistrer "
           u"quand même ?"_s;
}

} // namespace velmora::jacket
