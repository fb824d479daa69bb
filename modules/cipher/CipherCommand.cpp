/*
 * Turns the two commands into messages. checkCommand runs the checks in a fixed order and returns
 * the first that fails. runCommand repeats them, picks the format with formatFor, calls either the
 * strong-format engine (AgeFile) or the byte cipher (EncryptFile/DecryptFile), clears the progress
 * receiver, and maps the result onto a CommandMessage with its text, severity and focus target.
 * formatFor is used by both functions, so a key that Windows-1252 cannot hold is refused for a
 * ".cfd" operation but accepted for the strong format. Every failure text but the byte-255 one
 * ends with the sentence saying that the destination was left unchanged.
 */
#include "CipherCommand.h"

#include "AgeFile.h"
#include "Module.h"
#include "WindowsText.h"

namespace velmora::cipher {

namespace {

// Only text, severity and focus are set; the key selection fields keep their defaults of -1 and 0,
// so no selection is made in the key.
CommandMessage information(const QString &text, FocusTarget focus)
{
    return {text, Severity::Information, focus};
}

// Every error text gets the same heading, followed by a blank line before the message itself.
QString errorText(const QString &message)
{
    return QStringLiteral("Erreur :\r\n\r\n") + message;
}

// A key character that Windows-1252 lacks would have to become another one: the key is refused
// instead, with the place of the character (the key itself stays hidden).
CommandMessage unusableKeyCharacter(Operation operation, const QString &key, qsizetype index)
{
    // A high surrogate followed by another unit is one character of two UTF-16 units, so the
    // selection must cover both; a high surrogate in the last place covers only itself.
    const qsizetype length = key.at(index).isHighSurrogate() && index + 1 < key.size() ? 2 : 1;
    // The position is counted in characters and starts at 1: toUcs4 counts each surrogate pair
    // once. For the key "a😀b" with index 1, left(1) is "a", its size is 1, the position is 2 and
    // the text reads "Le 2e caractère".
    const qsizetype position = key.left(index).toUcs4().size() + 1;
    // Only the first place takes the ordinal "1er"; every other place is written as the number
    // followed by "e".
    const QString which =
        position == 1 ? QStringLiteral("Le 1er caractère") : QStringLiteral("Le %1e caractère").arg(position);
    const QString keyName = operation == Operation::Encrypt ? QStringLiteral("la clé de chiffrement")
                                                            : QStringLiteral("la clé de déchiffrement");
    CommandMessage message = information(which + QStringLiteral(" de ") + keyName +
                                             QStringLiteral(" ne peut pas être utilisé.\r\n\r\nVeuillez n'utiliser que "
                                                            "des lettres, des chiffres et des signes de l'alphabet "
                                                            "latin occidental."),
                                         FocusTarget::Key);
    // Start and length are in UTF-16 units, so the window can pass them straight to the line
    // edit's selection.
    message.keySelectionStart = index;
    message.keySelectionLength = length;
    return message;
}

QString unchangedDestination()
{
    return QStringLiteral("\r\n\r\nLe fichier de destination n'a pas été modifié.");
}

// What a failure of the strong format says, in the user's words.
QString ageFailureText(AgeFailure failure, bool encrypt, const QString &detail)
{
    // None and Cancelled, like SourceUnreadable and DestinationUnwritable, leave the switch and
    // fall to the general text, which carries the engine's detail.
    switch (failure) {
    case AgeFailure::None:
    case AgeFailure::Cancelled:
        break;
    case AgeFailure::NotAgeFile:
        return QStringLiteral("Ce fichier n'est pas un fichier chiffré age.");
    case AgeFailure::UnsupportedVersion:
        return QStringLiteral("Ce fichier chiffré est d'une version du format age que CipherPad ne sait pas lire.");
    case AgeFailure::Armor:
        return QStringLiteral("L'enveloppe texte de ce fichier chiffré (« -----BEGIN AGE ENCRYPTED FILE----- ») a "
                              "été modifiée ou endommagée.");
    case AgeFailure::HeaderMalformed:
        return QStringLiteral("L'en-tête de ce fichier chiffré est mal formé : le fichier a été modifié ou "
                              "endommagé.");
    case AgeFailure::NotPassphraseFile:
        return QStringLiteral("Ce fichier a été chiffré pour des clés publiques, pas avec un mot de passe : "
                              "CipherPad ne peut pas le déchiffrer.");
    case AgeFailure::OtherStanzas:
        return QStringLiteral("Ce fichier peut aussi être ouvert par d'autres clés que le mot de passe : CipherPad "
                              "le refuse, car le mot de passe ne le protège pas seul.");
    case AgeFailure::WorkFactorTooLarge:
        return QStringLiteral("Ce fichier demande un calcul de clé trop lourd (facteur de travail supérieur à "
                              "2^22) : CipherPad le refuse.");
    case AgeFailure::WrongPassphrase:
        return QStringLiteral("Mot de passe incorrect : la clé de déchiffrement saisie n'est pas celle qui a servi "
                              "à chiffrer ce fichier.");
    case AgeFailure::HeaderChanged:
        return QStringLiteral("L'en-tête de ce fichier chiffré a été modifié : son code d'authentification ne "
                              "correspond plus.");
    case AgeFailure::PayloadChanged:
        return QStringLiteral("Le contenu de ce fichier chiffré a été modifié ou coupé : il ne correspond plus à "
                              "ce qui a été chiffré.");
    case AgeFailure::Truncated:
        return QStringLiteral("Ce fichier chiffré est incomplet : il a été coupé avant sa fin.");
    case AgeFailure::TrailingData:
        return QStringLiteral("Ce fichier chiffré a été modifié : des données ont été ajoutées après sa fin.");
    case AgeFailure::OutOfMemory:
        return QStringLiteral("La mémoire disponible ne suffit pas pour calculer la clé à partir du mot de passe.");
    case AgeFailure::SourceUnreadable:
    case AgeFailure::DestinationUnwritable:
        break;
    }
    // The detail goes on a line of its own and gets a final period unless it already ends with
    // one. For example, detail "Accès refusé" gives "…lors du chiffrement.\r\nAccès refusé.".
    QString text = encrypt ? QStringLiteral("Une erreur s'est produite lors du chiffrement.")
                           : QStringLiteral("Une erreur s'est produite lors du déchiffrement.");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n") + detail + (detail.endsWith(u'.') ? QString() : QStringLiteral("."));
    return text;
}

} // namespace

Format formatFor(Operation operation, const QString &sourceCaption, const QString &destinationCaption)
{
    // Encryption goes by the destination's name alone: a case-insensitive ".age" ending chooses
    // the strong format. So "notes.AGE" gives Age, while "notes.age.txt" gives Cfd.
    if (operation == Operation::Encrypt)
        return destinationCaption != NoFileCaption && destinationCaption.endsWith(QStringLiteral(".age"), Qt::CaseInsensitive)
                   ? Format::Age
                   : Format::Cfd;
    // Decryption goes by the source: AgeFile::recognise is asked about the file only when a source
    // has been chosen, and the "Aucun" caption always gives Cfd.
    return sourceCaption != NoFileCaption && AgeFile::recognise(sourceCaption) ? Format::Age : Format::Cfd;
}

CommandMessage checkCommand(Operation operation, const QString &key, const QString &sourceCaption,
                            const QString &destinationCaption)
{
    // The checks run in this order: empty key, key characters, source chosen, destination chosen,
    // and same file. Only the first failure is reported.
    if (key.isEmpty())
        return information(operation == Operation::Encrypt ? QStringLiteral("Veuillez entrer la clé de chiffrement.")
                                                           : QStringLiteral("Veuillez entrer la clé de déchiffrement."),
                           FocusTarget::Key);
    // A passphrase of the strong format is taken as UTF-8: any character serves.
    qsizetype badIndex = -1;
    // toWindows1252 reports the place of the first character it cannot convert through badIndex.
    // Because of the &&, formatFor is evaluated only when the conversion fails, and the key is
    // refused only for the Cfd format.
    if (!toWindows1252(key, &badIndex) && formatFor(operation, sourceCaption, destinationCaption) == Format::Cfd)
        return unusableKeyCharacter(operation, key, badIndex);
    if (sourceCaption == NoFileCaption)
        return information(QStringLiteral("Veuillez sélectionner le fichier source."), FocusTarget::SelectSourceFile);
    if (destinationCaption == NoFileCaption)
        return information(QStringLiteral("Veuillez sélectionner le fichier de destination."),
                           FocusTarget::SelectDestinationFile);
    // Equal captions are caught at once; sameFile catches different spellings that reach the same
    // file.
    if (sourceCaption == destinationCaption || sameFile(sourceCaption, destinationCaption))
        return information(QStringLiteral("Le fichier source doit être différent du fichier de destination."),
                           FocusTarget::SelectSourceFile);
    return {};
}

CommandMessage runCommand(Operation operation, const QString &key, const QString &sourceCaption,
                          const QString &destinationCaption, ProgressReceiver *progress)
{
    // The checks are repeated here so runCommand is complete when called on its own. A non-empty
    // text means the command is refused and no file is touched.
    if (CommandMessage refused = checkCommand(operation, key, sourceCaption, destinationCaption);
        !refused.text.isEmpty())
        return refused;

    const bool encrypt = operation == Operation::Encrypt;
    // The cancelled message is shared by both formats, and cancelling is reported as information,
    // not as an error.
    const auto cancelled = [&] {
        return information(encrypt ? QStringLiteral("Le chiffrement a été interrompu.") + unchangedDestination()
                                   : QStringLiteral("Le déchiffrement a été interrompu.") + unchangedDestination(),
                           FocusTarget::Unchanged);
    };
    if (formatFor(operation, sourceCaption, destinationCaption) == Format::Age) {
        const AgeControl control{progress, nullptr};
        const AgeFileResult result = encrypt ? AgeFile::encrypt(sourceCaption, destinationCaption, key, control)
                                             : AgeFile::decrypt(sourceCaption, destinationCaption, key, control);
        // The bar is cleared before the result is looked at, so success, cancellation and failure
        // all leave it empty.
        if (progress)
            progress->reset();
        if (result)
            return information(encrypt ? QStringLiteral("Le chiffrement a été réalisé avec succès.")
                                       : QStringLiteral("Le déchiffrement a été réalisé avec succès."),
                               FocusTarget::Unchanged);
        if (result.failure == AgeFailure::Cancelled)
            return cancelled();
        // Only a wrong passphrase sends the focus back to the key, so that it can be typed again;
        // every other failure leaves the focus where it was.
        return {errorText(ageFailureText(result.failure, encrypt, result.detail) + unchangedDestination()),
                Severity::Error,
                result.failure == AgeFailure::WrongPassphrase ? FocusTarget::Key : FocusTarget::Unchanged};
    }

    // The dereference holds because this branch runs only for Cfd, and checkCommand has already
    // refused any Cfd key without a Windows-1252 form.
    const QByteArray codes = *toWindows1252(key);
    const CipherResult result = encrypt ? EncryptFile(sourceCaption, destinationCaption, codes, progress)
                                        : DecryptFile(sourceCaption, destinationCaption, codes, progress);
    if (progress)
        progress->reset(); // after a failure too: no half-filled bar is left behind
    if (result)
        return information(encrypt ? QStringLiteral("Le chiffrement a été réalisé avec succès.")
                                   : QStringLiteral("Le déchiffrement a été réalisé avec succès."),
                           FocusTarget::Unchanged);
    if (result.failure == CipherFailure::Cancelled)
        return cancelled();
    // A source holding byte 255 gets its own text, which also says that nothing was encrypted.
    if (result.failure == CipherFailure::SourceHoldsByte255)
        return {errorText(QStringLiteral("Le fichier source contient des octets (de valeur 255) que ce chiffrement ne "
                                         "peut pas restituer.\r\nLe fichier n'a pas été chiffré et le fichier de "
                                         "destination n'a pas été modifié.")),
                Severity::Error, FocusTarget::Unchanged};
    // Every other failure of the byte cipher gives the general text, with no detail.
    return {errorText(encrypt ? QStringLiteral("Une erreur s'est produite lors du chiffrement.")
                              : QStringLiteral("Une erreur s'est produite lors du déchiffrement.")),
            Severity::Error, FocusTarget::Unchanged};
}

} // namespace velmora::cipher
