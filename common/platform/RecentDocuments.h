#pragma once
// The desktop's lists of recently used documents in the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share): the shared recently-used.xbel, and the files of RecentDocuments/.
#include <QByteArray>
#include <QString>

namespace velmora {

class RecentDocuments
{
public:
    virtual ~RecentDocuments() = default;
    // Empties the lists; failures are passed over.
    virtual void clear() = 0;
    // How many documents the lists name at this moment; nothing is changed.
    [[nodiscard]] virtual qsizetype count() const = 0;
};

class FreedesktopRecentDocuments : public RecentDocuments
{
public:
    // The user's data folder.
    FreedesktopRecentDocuments();
    explicit FreedesktopRecentDocuments(QString dataFolder);

    // recently-used.xbel, when it exists as a file, becomes a valid empty list (a link is left as
    // it is); the entries of RecentDocuments/ that are not folders are removed, links as links.
    void clear() override;
    // The bookmarks of recently-used.xbel and the entries of RecentDocuments/ that clear() removes
    // (a folder counts as one).
    [[nodiscard]] qsizetype count() const override;

private:
    QString m_dataFolder;
};

// The text of an empty list of recently used documents.
[[nodiscard]] QByteArray emptyRecentList();

} // namespace velmora
