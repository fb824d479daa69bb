/*
 * Turns a save dialog's answer into an export path. exportName builds the preset name,
 * askExportPath runs the dialog with it, and exportPath adds the extension to a typed name that
 * lacks one. The user is asked before a file named by that added extension is replaced.
 */
#include "ExportPath.h"

#include "FileDialogs.h"
#include "MainWindow.h"
#include "MessageBoxes.h"

#include <QFileInfo>

namespace velmora::accountbook {

std::optional<QString> exportPath(QWidget *owner, MessageBoxes &messages, const QString &chosen,
                                  const QString &extension)
{
    const QFileInfo typed(chosen);
    // A name with a suffix is used as typed, and so is a path with no file name part. For example,
    // "Comptes.txt" stays, while "Comptes" becomes "Comptes.csv".
    if (!typed.suffix().isEmpty() || typed.fileName().isEmpty())
        return chosen;
    QString path = chosen + u'.' + extension;
    if (QFileInfo::exists(path)) {
        const MessageAnswer answer = messages.show(
            owner, {QStringLiteral("Le fichier « %1 » existe déjà.\r\nVoulez-vous le remplacer ?")
                        .arg(QFileInfo(path).fileName()),
                    ProgramTitle, MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No});
        // Any answer but Yes, closing the box included, keeps the existing file.
        if (answer != MessageAnswer::Yes)
            return std::nullopt;
    }
    return path;
}

std::optional<QString> askExportPath(QWidget *owner, FileDialogs &files, MessageBoxes &messages,
                                     const ExportRequest &request)
{
    FileDialogRequest dialog;
    dialog.title = request.title;
    dialog.filter = request.filter;
    dialog.initialName = exportName(request.bookTitle, request.unnamed, request.extension);
    dialog.flags = FileDialogFlags::Save;
    const std::optional<QString> chosen = files.saveFile(owner, dialog);
    if (!chosen)
        return std::nullopt;
    return exportPath(owner, messages, *chosen, request.extension);
}

QString exportName(const QString &bookTitle, const QString &unnamed, const QString &extension)
{
    // completeBaseName drops only the last suffix, so "a.b.ccp" gives "a.b". For a title of ".ccp"
    // it is empty, and the whole title is kept, giving ".ccp.csv".
    QString base = bookTitle.isEmpty() ? unnamed : QFileInfo(bookTitle).completeBaseName();
    if (base.isEmpty())
        base = bookTitle; // ".ccp" alone
    return base + u'.' + extension;
}

} // namespace velmora::accountbook
