#pragma once
// One entry of a built list, as its three columns read: name, size in bytes, date of last change.
#include <QString>

namespace velmora::folderlens {

struct FolderEntry
{
    QString name;
    QString size;
    QString date;

    bool operator==(const FolderEntry &) const = default;
};

// "Liste des fichiers du répertoire : <folder>", CR LF, "Nombre de fichiers : <count>".
[[nodiscard]] inline QString folderSummary(const QString &folder, qsizetype count)
{
    return QStringLiteral("Liste des fichiers du répertoire : ") + folder + QStringLiteral("\r\nNombre de fichiers : ") +
           QString::number(count);
}

} // namespace velmora::folderlens
