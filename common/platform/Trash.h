#pragma once
// The user's trash, as the freedesktop.org trash layout keeps it: the home trash
// ($XDG_DATA_HOME/Trash) and, on every mounted volume, $topdir/.Trash/$uid (only under a shared
// .Trash folder that is a real folder with its sticky bit) and $topdir/.Trash-$uid. Emptying a trash
// empties its files/ and info/ folders and removes its size cache; links are removed as links.
// Nothing is asked, and an empty trash is no error.
#include "TempFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace velmora {

// One item of a trash: the entry `name` of `trash`/files, with its description
// `trash`/info/`name`.trashinfo.
struct TrashItem
{
    QString trash;
    QString name;
    FileIdentity identity;
    qint64 bytes = 0; // the sizes of the files it holds, links not followed
    friend bool operator==(const TrashItem &, const TrashItem &) = default;
};

class Trash
{
public:
    virtual ~Trash() = default;
    virtual void emptyAll() = 0;
    // What the trash folders hold at this moment; nothing is changed.
    [[nodiscard]] virtual QList<TrashItem> items() const = 0;
    // Removes these items and their descriptions, each only while it is still the file listed:
    // what was put into the trash since stays.
    virtual void removeItems(const QList<TrashItem> &items) = 0;
};

class FreedesktopTrash : public Trash
{
public:
    // The user's data folder and the volumes mounted when the trash is emptied.
    FreedesktopTrash();
    // Given places, for tests and for a user other than the one running the program.
    FreedesktopTrash(QString dataFolder, QStringList volumeTops, uid_t user);

    void emptyAll() override;
    [[nodiscard]] QList<TrashItem> items() const override;
    void removeItems(const QList<TrashItem> &items) override;

    // The trash folders that exist and may be emptied, home trash first.
    [[nodiscard]] QStringList trashFolders() const;

private:
    QString m_dataFolder;
    QStringList m_volumeTops;
    bool m_mountedVolumes = false; // read the mounted volumes at each use instead of m_volumeTops
    uid_t m_user;
};

} // namespace velmora
