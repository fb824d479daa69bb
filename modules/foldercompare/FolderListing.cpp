/*
 * Reads one folder's entries with opendir/readdir and splits them into files (every entry that is
 * not a real folder, links included) and sub-folders (real folders plus links whose target is a
 * folder). Each kept name is stored both as its raw bytes and as display text, then sorted with a
 * locale collator, using the bytes to break ties. read() also records whether readdir reached the
 * end without an error; subfolders() drops that flag.
 */
#include "FolderListing.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace velmora::folderlens {

namespace {

enum class Kind { Files, Folders };

bool isFolder(const QByteArray &folder, const dirent *entry)
{
    // d_type answers without a system call; only a file system that reports DT_UNKNOWN costs an
    // lstat. lstat does not follow links, so a link to a folder is never a folder here.
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    struct stat st;
    const QByteArray path = FolderListing::childPath(folder, QByteArray(entry->d_name));
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A symbolic link whose target, followed to the end, is a folder. A link that loops or dangles
// leads nowhere: stat() fails (ELOOP, ENOENT) and it is no folder.
bool isLinkToFolder(const QByteArray &folder, const dirent *entry)
{
    // A known type other than a link rules the entry out with no system call.
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    const QByteArray path = FolderListing::childPath(folder, QByteArray(entry->d_name));
    struct stat st;
    // With an unknown type, lstat must first confirm a link, so that only links reach the
    // following stat.
    if (entry->d_type == DT_UNKNOWN && (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)))
        return false;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QList<ListedName> readNames(const QByteArray &folder, Kind kind, bool *complete = nullptr)
{
    QList<ListedName> names;
    // Set false before opendir, so an unopenable folder reports an empty, incomplete listing.
    if (complete)
        *complete = false;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (complete)
                *complete = errno == 0;
            break;
        }
        const char *name = entry->d_name;
        // Skips only "." and ".."; other dot names such as ".profile" are kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // In Folders mode an entry is kept if it is a folder or a link to one; in Files mode only
        // real folders are dropped, so links to folders and dangling links stay as files.
        if (kind == Kind::Folders ? !isFolder(folder, entry) && !isLinkToFolder(folder, entry)
                                  : isFolder(folder, entry))
            continue;
        QByteArray raw(name);
        QString text = FolderListing::displayText(raw);
        names.append({std::move(raw), std::move(text)});
    }
    ::closedir(dir);
    FolderListing::sortNames(names);
    return names;
}

} // namespace

QString FolderListing::displayText(const QByteArray &raw)
{
    // Stateless, so each name is decoded alone, and a byte that is not valid UTF-8, such as a lone
    // 0xE9, becomes U+FFFD.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(raw);
    // Controls and line separators would break the line; the characters that reorder the text
    // around them (embeddings, overrides, isolates) would show a name other than the file's, as
    // "facture\u202Efdp.exe" shown as "facture" + "exe.pdf".
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QByteArray FolderListing::childPath(const QByteArray &folder, const QByteArray &name)
{
    // Avoids a doubled slash at the root: "/" with "etc" gives "/etc", while "/home" with "ann"
    // gives "/home/ann".
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

void FolderListing::sortNames(QList<ListedName> &names)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // With numeric mode off, digits compare as characters, so "a10" sorts before "a9".
    collator.setNumericMode(false);
    // Each sort key is built once per name instead of being collated again in every comparison;
    // the index leads back to the name.
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back({collator.sortKey(names[i].text), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
        const int order = a.key.compare(b.key);
        if (order != 0)
            return order < 0;
        // Names the collator ranks equal, such as "Readme" and "README", fall back to byte order,
        // so the result does not depend on readdir order.
        return names[a.index].raw < names[b.index].raw;
    });
    // Entries are moved out in key order; the old list is replaced whole, so its moved-from items
    // are never read.
    QList<ListedName> sorted;
    sorted.reserve(names.size());
    for (const Keyed &k : keyed)
        sorted.append(std::move(names[k.index]));
    names = std::move(sorted);
}

FolderListing FolderListing::read(const QByteArray &folder)
{
    FolderListing listing;
    listing.m_folder = folder;
    listing.m_names = readNames(folder, Kind::Files, &listing.m_complete);
    return listing;
}

QList<ListedName> FolderListing::subfolders(const QByteArray &folder)
{
    return readNames(folder, Kind::Folders);
}

} // namespace velmora::folderlens
