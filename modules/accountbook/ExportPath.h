#pragma once
// Where an export goes: the path answered by a save dialog, with an extension added when the name
// typed has none. The dialog asked about replacing the file it was given; when the added extension
// names another file that exists, the user is asked here (Ledgerly's title, Yes and No, No
// preselected). nullopt when the user keeps that file.
#include <QString>
#include <optional>

class QWidget;

namespace velmora {
class MessageBoxes;
}

namespace velmora::accountbook {

[[nodiscard]] std::optional<QString> exportPath(QWidget *owner, MessageBoxes &messages, const QString &chosen,
                                                const QString &extension);

// "Carnet de comptes.csv" for an unnamed book, "Comptes 2005.csv" for "Comptes 2005.ccp".
[[nodiscard]] QString exportName(const QString &bookTitle, const QString &unnamed, const QString &extension);

} // namespace velmora::accountbook
