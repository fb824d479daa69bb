#pragma once
// The characters of a book that its .ccp file cannot keep: the file is Windows-1252, and a character
// the code page lacks is written as "?". Before that happens the user is told which characters in
// which places, when entering an operation and at the latest before the save, and chooses between
// correcting the text and accepting the replacement. Texts the user accepted are not asked about
// again.
#include "AccountBook.h"
#include "LostCharacters.h"

#include <QSet>

namespace velmora::accountbook {

// The rows' texts that hold such characters and are not among the accepted ones, in book order, each
// placed by its field, row number (from 1) and date: "Description, ligne 3 (05/01/2005)". firstRow,
// when given, receives the index of the first row found (-1 when none).
[[nodiscard]] QList<LostCharacters> lostCharactersOfBook(const AccountBook &book, const QSet<QString> &accepted,
                                                         int *firstRow = nullptr);

// The question of the entry dialogs, about the description typed, and its two answers.
[[nodiscard]] QString entryLossQuestion(const QString &description);
inline const QString KeepTextCaption = QStringLiteral("&Garder le texte");
inline const QString CorrectTextCaption = QStringLiteral("&Corriger");

// The question before a save, and its two answers.
[[nodiscard]] QString saveLossQuestion(const QList<LostCharacters> &findings);
inline const QString SaveAnywayCaption = QStringLiteral("&Enregistrer quand même");
inline const QString CancelSaveCaption = QStringLiteral("Annuler");

} // namespace velmora::accountbook
