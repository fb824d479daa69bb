#pragma once
// The launcher's module catalogue. Every executable file "*.exe" in the Modules folder beside the
// launcher is a module, known by its file name less ".exe". A build lists the folder (by name,
// ignoring case), and for each file takes its last-modification date as text and its first icon,
// drawn at 32 and 16 pixels (times the window's interface scale and pixel ratio, see setIconSizes)
// over the window colour into two image lists keyed "Normal<n>" and "Small<n>" (n counted from 1 at
// every build). Nothing is cached between builds.

#include <QColor>
#include <QStringList>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

namespace velmora::launcher {

struct CatalogueItem
{
    QString text;     // the module name: the file name less its last four characters
    QString largeKey; // "Normal<n>"
    QString smallKey; // "Small<n>"
    QString dateText; // last modification, as the regional date-time text
};

class ModuleCatalogue
{
public:
    // launcherFolder: the folder of the launcher's executable, without a trailing separator.
    explicit ModuleCatalogue(QString launcherFolder);

    // The Modules folder as the listing reads it back: no trailing separator.
    [[nodiscard]] QString modulesFolder() const;

    // Points the listing at the Modules folder; false when the folder does not exist.
    [[nodiscard]] bool bindModulesFolder();

    // Rebuilds the catalogue from disk. False when the Modules folder no longer exists; the
    // catalogue is then empty.
    [[nodiscard]] bool BuildModuleList();

    // The colour under transparent icon pixels and of the blank picture of a file without icon.
    void setBackground(const QColor &color) { m_background = color; }

    // The sides of the large and small icon pictures in device pixels (32 and 16 unless set): the
    // list shows them at 32 and 16 pixels times the interface scale, on a screen of some pixel ratio.
    void setIconSizes(int large, int small)
    {
        m_largeSize = qMax(1, large);
        m_smallSize = qMax(1, small);
    }

    [[nodiscard]] const QList<CatalogueItem> &items() const { return m_items; }
    [[nodiscard]] const QHash<QString, QImage> &normalIconsList() const { return m_normalIcons; }
    [[nodiscard]] const QHash<QString, QImage> &smallIconsList() const { return m_smallIcons; }

    // The folder path with one separator appended when it does not end with one.
    [[nodiscard]] static QString SlashDir(const QString &folder);

    // The names of the files of a folder that the listing shows: "*.exe" regular files (or links to
    // them), not hidden, in ascending order of name regardless of case.
    [[nodiscard]] static QStringList listExecutables(const QString &folder);

    // The form of a name that the listing sorts by: without accents, case folded.
    [[nodiscard]] static QString sortKey(const QString &name);

private:
    QString m_launcherFolder;
    QColor m_background = Qt::white;
    int m_largeSize = 32;
    int m_smallSize = 16;
    QList<CatalogueItem> m_items;
    QHash<QString, QImage> m_normalIcons;
    QHash<QString, QImage> m_smallIcons;
};

} // namespace velmora::launcher
