#pragma once
// Where an export goes: the path answered by a save dialog, with an extension added when the name
// typed has none. The dialog asked about replacing the file it was given; when the added extension
// names another file that exists, the user is asked here (Ledgerly's title, Yes and No, No
// preselected). nullopt when the user keeps that file.
#include <QString>
#include <optional>

class QWidget;

namespace velmora {
class FileDialogs;
class MessageBoxes;
}

namespace velmora::accountbook {

[[nodiscard]] std::optional<QString> exportPath(QWidget *owner, MessageBoxes &messages, const QString &chosen,
                                                const QString &extension);

// The save dialog of an export (title, filter, the book's name with the extension preset), then
// exportPath on its answer; nullopt when the user cancelled either step.
struct ExportRequest
{
    QString title;
    QString filter;
    QString bookTitle;
    QString unnamed; // the preset name's base for an unnamed book
    QString extension;
};
[[nodiscard]] std::optional<QString> askExportPath(QWidget *owner, FileDialogs &files, MessageBoxes &messages,
                                                   const ExportRequest &request);

// "Carnet de comptes.csv" for an unnamed book, "Comptes 2005.csv" for "Comptes 2005.ccp".
[[nodiscard]] QString exportName(const QString &bookTitle, const QString &unnamed, const QString &extension);

} // namespace velmora::accountbook
