#include "CipherCommand.h"

#include "Module.h"
#include "WindowsText.h"

namespace velmora::cipher {

namespace {

CommandMessage information(const QString &text, FocusTarget focus)
{
    return {text, Severity::Information, focus};
}

QString errorText(const QString &message)
{
    return QStringLiteral("Erreur :\r\n\r\n") + message;
}

// A key character that Windows-1252 lacks would have to become another one: the key is refused
// instead, with the place of the character (the key itself stays hidden).
CommandMessage unusableKeyCharacter(Operation operation, const QString &key, qsizetype index)
{
    const qsizetype length = key.at(index).isHighSurrogate() && index + 1 < key.size() ? 2 : 1;
    const qsizetype position = key.left(index).toUcs4().size() + 1;
    const QString which =
        position == 1 ? QStringLiteral("Le 1er caractère") : QStringLiteral("Le %1e caractère").arg(position);
    const QString keyName = operation == Operation::Encrypt ? QStringLiteral("la clé de chiffrement")
                                                            : QStringLiteral("la clé de déchiffrement");
    CommandMessage message = information(which + QStringLiteral(" de ") + keyName +
                                             QStringLiteral(" ne peut pas être utilisé.\r\n\r\nVeuillez n'utiliser que "
                                                            "des lettres, des chiffres et des signes de l'alphabet "
                                                            "latin occidental."),
                                         FocusTarget::Key);
    message.keySelectionStart = index;
    message.keySelectionLength = length;
    return message;
}

} // namespace

CommandMessage checkCommand(Operation operation, const QString &key, const QString &sourceCaption,
                            const QString &destinationCaption)
{
    if (key.isEmpty())
        return information(operation == Operation::Encrypt ? QStringLiteral("Veuillez entrer la clé de chiffrement.")
                                                           : QStringLiteral("Veuillez entrer la clé de déchiffrement."),
                           FocusTarget::Key);
    qsizetype badIndex = -1;
    if (!toWindows1252(key, &badIndex))
        return unusableKeyCharacter(operation, key, badIndex);
    if (sourceCaption == NoFileCaption)
        return information(QStringLiteral("Veuillez sélectionner le fichier source."), FocusTarget::SelectSourceFile);
    if (destinationCaption == NoFileCaption)
        return information(QStringLiteral("Veuillez sélectionner le fichier de destination."),
                           FocusTarget::SelectDestinationFile);
    if (sourceCaption == destinationCaption || sameFile(sourceCaption, destinationCaption))
        return information(QStringLiteral("Le fichier source doit être différent du fichier de destination."),
                           FocusTarget::SelectSourceFile);
    return {};
}

CommandMessage runCommand(Operation operation, const QString &key, const QString &sourceCaption,
                          const QString &destinationCaption, ProgressReceiver *progress)
{
    if (CommandMessage refused = checkCommand(operation, key, sourceCaption, destinationCaption);
        !refused.text.isEmpty())
        return refused;

    const QByteArray codes = *toWindows1252(key);
    const bool encrypt = operation == Operation::Encrypt;
    const CipherResult result = encrypt ? EncryptFile(sourceCaption, destinationCaption, codes, progress)
                                        : DecryptFile(sourceCaption, destinationCaption, codes, progress);
    if (progress)
        progress->reset(); // after a failure too: no half-filled bar is left behind
    if (result)
        return information(encrypt ? QStringLiteral("Le chiffrement a été réalisé avec succès.")
                                   : QStringLiteral("Le déchiffrement a été réalisé avec succès."),
                           FocusTarget::Unchanged);
    if (result.failure == CipherFailure::SourceHoldsByte255)
        return {errorText(QStringLiteral("Le fichier source contient des octets (de valeur 255) que ce chiffrement ne "
                                         "peut pas restituer.\r\nLe fichier n'a pas été chiffré et le fichier de "
                                         "destination n'a pas été modifié.")),
                Severity::Error, FocusTarget::Unchanged};
    return {errorText(encrypt ? QStringLiteral("Une erreur s'est produite lors du chiffrement.")
                              : QStringLiteral("Une erreur s'est produite lors du déchiffrement.")),
            Severity::Error, FocusTarget::Unchanged};
}

} // namespace velmora::cipher
