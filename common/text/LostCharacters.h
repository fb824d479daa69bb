#pragma once
// What a Windows-1252 file would lose: the characters of a text that the code page lacks, found by
// place (a field's caption, or a row and its field), and the French text that names them for the
// user before they are written as "?".
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct LostCharacters
{
    QString place;          // "Réalisateur(s)", "ligne 3 (05/01/2005), Description"
    QStringList characters; // as charactersWindows1252Lacks gives them, never empty
};

// Appends the finding of one place when its text holds characters that Windows-1252 lacks.
void collectLostCharacters(QList<LostCharacters> &findings, const QString &place, const QString &text);

// A character as the user is shown it: « Ł »; a combining mark on a dotted circle, « ◌́ »; a character
// that shows nothing by itself (a control, format or blank character, an unassigned or private code,
// a lone surrogate) by its number, U+202F.
[[nodiscard]] QString lostCharacterName(const QString &character);

// One line per place, lines separated by CR LF: « Ł », « Ż » dans Réalisateur(s). A place names at
// most shownCharacters characters, then "et N autres caractères"; at most shownPlaces places are
// listed, then a last line "et N autres".
[[nodiscard]] QString describeLostCharacters(const QList<LostCharacters> &findings, int shownPlaces = 5,
                                             int shownCharacters = 8);

} // namespace velmora
