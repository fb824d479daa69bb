/*
 * Finds the texts of a book that hold characters its file cannot keep, and builds the two
 * questions asked about them: one about a description being entered, one before a save.
 * lostCharactersOfBook walks every row and then every column in order and hands each remaining
 * text to collectLostCharacters, so the findings come out in book order. The questions wrap the
 * describeLostCharacters text in fixed French sentences separated by blank lines.
 */
#include "BookCharacters.h"

namespace velmora::accountbook {

QList<LostCharacters> lostCharactersOfBook(const AccountBook &book, const QSet<QString> &accepted, int *firstRow)
{
    // Indexed by column and kept in the same order as the texts array below: date, description,
    // operation, balance.
    static const QString fieldNames[AccountBook::ColumnCount] = {
        QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Opération"), QStringLiteral("Solde")};
    QList<LostCharacters> findings;
    // Reset first, so the caller reads -1 when nothing is found.
    if (firstRow)
        *firstRow = -1;
    for (int k = 0; k < book.count(); ++k) {
        const OperationRow &row = book.row(k);
        const QString *texts[AccountBook::ColumnCount] = {&row.date, &row.description, &row.operation, &row.balance};
        for (int column = 0; column < AccountBook::ColumnCount; ++column) {
            const QString &text = *texts[column];
            // Most texts are plain ASCII: they are passed over without building anything.
            bool ascii = true;
            // The flag stays true only when every UTF-16 unit is below 0x80; an empty text counts
            // as ASCII and is skipped.
            for (const QChar c : text)
                ascii = ascii && c.unicode() < 0x80;
            // Texts the user already accepted are matched by their whole text, so any change to
            // the text brings the question back.
            if (ascii || accepted.contains(text))
                continue;
            // Compared after the call because a non-ASCII text need not add any finding; firstRow
            // is set only by a row that really produced one.
            const qsizetype before = findings.size();
            collectLostCharacters(findings,
                                  fieldNames[column] + QStringLiteral(", ligne %1 (%2)").arg(k + 1).arg(row.date),
                                  text);
            if (firstRow && *firstRow < 0 && findings.size() > before)
                *firstRow = k;
        }
    }
    return findings;
}

QString entryLossQuestion(const QString &description)
{
    QList<LostCharacters> findings;
    collectLostCharacters(findings, QStringLiteral("Description"), description);
    // Windows line ends, with a blank line around the list of characters.
    return QStringLiteral("Le carnet de comptes ne peut pas enregistrer certains caractères de la description :") +
           QStringLiteral("\r\n\r\n") + describeLostCharacters(findings) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Ils seraient enregistrés sous la forme « ? ». Voulez-vous garder ce texte ou le "
                          "corriger ?");
}

QString saveLossQuestion(const QList<LostCharacters> &findings)
{
    return QStringLiteral("Le carnet de comptes contient des caractères que son fichier ne peut pas enregistrer :") +
           QStringLiteral("\r\n\r\n") + describeLostCharacters(findings) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Si vous enregistrez quand même, chacun de ces caractères sera remplacé par « ? » dans "
                          "le fichier. Choisissez Annuler pour corriger le carnet avant de l'enregistrer.");
}

} // namespace velmora::accountbook
