/*
 * Turns a classic request into a Qt file dialog and reopens it until the chosen path meets the
 * request's flags or the user cancels. qtFilter rewrites the pipe-separated filter. runDialog
 * gives its entries to a SuffixFollowingDialog, which takes the extension of the entry selected at
 * acceptance. Each refusal shows a warning over the dialog before reopening it.
 */
#include "FileDialogs.h"

#include "FileOpeningProblem.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace velmora {

QString qtFilter(const QString &classicFilter)
{
    const QStringList parts = classicFilter.split(u'|');
    QStringList entries;
    // Parts are taken two by two, description then patterns; an odd last part is dropped. Example:
    // "Tous|*.a;*.b" gives "Tous (*.a *.b)", while "Comptes (*.ccp)|*.ccp" is kept as it is,
    // because its description already ends in "(*.ccp)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').simplified();
        const QString tail = QStringLiteral("(") + patterns + u')';
        entries.append(description.endsWith(tail) ? description : description + u' ' + tail);
    }
    return entries.join(QStringLiteral(";;"));
}

QString withDefaultSuffix(const QString &path, const FileDialogRequest &request, int selectedFilter)
{
    // selectedFilter is 1-based, and value() gives an empty string out of range, 0 included.
    // Example: with suffixes {"ccp","txt"} and entry 2, "compte" becomes "compte.txt" while
    // "compte.old" stays as it is.
    const QString suffix = request.defaultSuffixes.value(selectedFilter - 1);
    if (suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

namespace {

// A file dialog that, when accepted, gives a name typed without extension the one of the filter
// entry selected at that moment, before it checks for a file to replace.
class SuffixFollowingDialog final : public QFileDialog
{
public:
    SuffixFollowingDialog(QWidget *parent, const QString &title, const QStringList &filters, const QStringList &suffixes)
        : QFileDialog(parent, title), m_filters(filters), m_suffixes(suffixes)
    {
    }
    void accept() override
    {
        if (!m_suffixes.isEmpty())
            setDefaultSuffix(m_suffixes.value(m_filters.indexOf(selectedNameFilter())));
        QFileDialog::accept();
    }

private:
    QStringList m_filters;
    QStringList m_suffixes;
};

std::optional<QString> runDialog(QWidget *parent, const FileDialogRequest &request, bool save)
{
    const QStringList filters = qtFilter(request.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    SuffixFollowingDialog dialog(parent, request.title, filters, save ? request.defaultSuffixes : QStringList());
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = !save && (request.flags & FileDialogFlags::FileMustExist);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & FileDialogFlags::OverwritePrompt));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The 1-based filterIndex is clamped: 0 selects the first entry, and 5 among two entries
        // selects the second.
        dialog.selectNameFilter(filters.value(qBound(1, request.filterIndex, int(filters.size())) - 1));
    }
    // Without an initial folder, the initial name's folder is used. When neither is given the
    // dialog keeps its own starting folder, and a folder that does not exist becomes the home
    // folder.
    const QString folder = request.initialFolder.isEmpty()
                               ? QFileInfo(request.initialName).absolutePath()
                               : request.initialFolder;
    if (!request.initialName.isEmpty() || !request.initialFolder.isEmpty())
        dialog.setDirectory(QDir(folder).exists() ? folder : QDir::homePath());
    if (!request.initialName.isEmpty())
        dialog.selectFile(QFileInfo(request.initialName).fileName());

    for (;;) {
        // Cancelling, or accepting with no file, gives nothing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().first();
        const QFileInfo info(path);
        // A chosen path whose folder does not exist reopens the dialog with no message.
        if ((request.flags & FileDialogFlags::PathMustExist) && !info.absoluteDir().exists())
            continue;
        // Qt's own dialog already refuses a typed name that names no file; a desktop's dialog may not.
        if (!save && (request.flags & FileDialogFlags::FileMustExist)) {
            if (!info.isFile()) {
                QMessageBox::warning(&dialog, request.title,
                                     fileNotOpenedMessage(path, fileOpeningProblem(path)) +
                                         QStringLiteral("\nVérifiez le nom du fichier."));
                continue;
            }
        }
        // Only an existing file can be refused as read-only; a new name passes.
        if (save && (request.flags & FileDialogFlags::NoReadOnlyReturn) && info.exists() && !info.isWritable()) {
            QMessageBox::warning(&dialog, request.title,
                                 QStringLiteral("%1\nCe fichier est en lecture seule.\nEssayez avec un autre nom.")
                                     .arg(info.fileName()));
            continue;
        }
        return path;
    }
}

} // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget *parent, const FileDialogRequest &request)
{
    return runDialog(parent, request, false);
}

std::optional<QString> QtFileDialogs::saveFile(QWidget *parent, const FileDialogRequest &request)
{
    return runDialog(parent, request, true);
}

std::optional<QString> QtFileDialogs::browseForFolder(QWidget *parent, const QString &title, const QString &initialFolder)
{
    // An empty answer from Qt is taken as a cancel.
    const QString folder = QFileDialog::getExistingDirectory(parent, title, initialFolder);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace velmora
