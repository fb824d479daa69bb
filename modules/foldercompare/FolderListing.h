#pragma once
// The names a side lists: every entry of a folder that is not a folder (dot files, links, pipes,
// sockets and devices included), read once when the folder becomes current, without recursion.
//
// Names are kept as the bytes the file system gives, so that a name that is not UTF-8 still
// reaches its file, beside the text a user reads: the name decoded as UTF-8, where a byte that is
// not UTF-8, a control character (a line break, a tab...) and a line separator all read as
// U+FFFD, so that a listed name always stays on one line of a list, an export or a printout.
//
// Order: the user's locale, ignoring case, and the exact bytes when two names compare equal, so
// that both sides sort alike whatever order the file system returns.
#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::folderlens {

struct ListedName
{
    QByteArray raw;
    QString text;
};

class FolderListing
{
public:
    FolderListing() = default;

    // The files of the folder; an unreadable folder lists what could be read, or nothing, and is
    // not complete: a list built from it fails once those names are read.
    [[nodiscard]] static FolderListing read(const QByteArray &folder);
    [[nodiscard]] bool complete() const { return m_complete; }

    [[nodiscard]] const QByteArray &folder() const { return m_folder; }
    [[nodiscard]] const QList<ListedName> &names() const { return m_names; }
    [[nodiscard]] qsizetype count() const { return m_names.size(); }

    // The sub-folders and the links that lead to a folder (a link that loops or dangles leads
    // nowhere), in the same order as the files. A link to a folder is also one of the files: the
    // listing never follows a link by itself.
    [[nodiscard]] static QList<ListedName> subfolders(const QByteArray &folder);

    // The readable text of a name or path.
    [[nodiscard]] static QString displayText(const QByteArray &raw);
    // The path of a name in a folder ("/" + name at the root).
    [[nodiscard]] static QByteArray childPath(const QByteArray &folder, const QByteArray &name);
    // Sorts names in the listing order.
    static void sortNames(QList<ListedName> &names);

private:
    QByteArray m_folder;
    QList<ListedName> m_names;
    bool m_complete = true;
};

} // namespace velmora::folderlens
