#pragma once
// The seam for the open and save dialogs and the folder browser. A request carries what the
// classic dialogs take: title, filter ("Description|*.ext|..." pairs), filter index, initial name
// and folder, and option flags; the answer is a path, or nothing when the user cancels.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace velmora {

// Option flags of the classic file dialogs.
namespace FileDialogFlags {
inline constexpr quint32 OverwritePrompt = 0x2;
inline constexpr quint32 HideReadOnly = 0x4;
inline constexpr quint32 PathMustExist = 0x800;
inline constexpr quint32 FileMustExist = 0x1000;
inline constexpr quint32 NoReadOnlyReturn = 0x8000;
// Open dialogs: an existing file and path, no read-only box (6148).
inline constexpr quint32 Open = HideReadOnly | PathMustExist | FileMustExist;
// Save dialogs: ask before replacing, an existing path, no read-only file (34818).
inline constexpr quint32 Save = OverwritePrompt | PathMustExist | NoReadOnlyReturn;
} // namespace FileDialogFlags

struct FileDialogRequest
{
    QString title;
    QString filter; // "Comptes (*.ccp)|*.ccp|Tous les fichiers (*.*)|*.*"
    int filterIndex = 1;
    QString initialName;
    QString initialFolder;
    quint32 flags = 0;
    // Save dialogs: for each filter entry in order, the extension (without its dot) that a name
    // typed without one gets while that entry is selected; none when empty or missing.
    QStringList defaultSuffixes = {};
};

// The name the user typed, with the default extension of the selected filter entry (1-based) when
// it has none of its own.
[[nodiscard]] QString withDefaultSuffix(const QString &path, const FileDialogRequest &request, int selectedFilter);

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    [[nodiscard]] virtual std::optional<QString> openFile(QWidget *parent, const FileDialogRequest &request) = 0;
    [[nodiscard]] virtual std::optional<QString> saveFile(QWidget *parent, const FileDialogRequest &request) = 0;
    [[nodiscard]] virtual std::optional<QString> browseForFolder(QWidget *parent, const QString &title,
                                                                 const QString &initialFolder) = 0;
};

// The filter of a request in Qt's form: "Description (patterns)" entries separated by ";;".
[[nodiscard]] QString qtFilter(const QString &classicFilter);

class QtFileDialogs final : public FileDialogs
{
public:
    std::optional<QString> openFile(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> saveFile(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> browseForFolder(QWidget *parent, const QString &title, const QString &initialFolder) override;
};

} // namespace velmora
