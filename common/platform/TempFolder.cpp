#include "TempFolder.h"

#include <QDir>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace velmora {

namespace {

void addStat(FileIdentities &held, const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        held.insert({quint64(st.st_dev), quint64(st.st_ino)});
}

// Lines of /proc/<pid>/maps: "start-end perms offset major:minor inode path".
void addMappedFiles(FileIdentities &held, const std::string &mapsPath)
{
    FILE *maps = std::fopen(mapsPath.c_str(), "re");
    if (!maps)
        return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // NOLINTNEXTLINE(cert-err34-c): kernel-written numbers; a line that does not match is skipped
        if (std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) == 3 && inode != 0)
            held.insert({quint64(makedev(major, minor)), quint64(inode)});
        if (!std::strchr(line, '\n')) { // a line longer than the buffer: skip its rest
            int c;
            while ((c = std::fgetc(maps)) != EOF && c != '\n') {
            }
        }
    }
    std::fclose(maps);
}

} // namespace

QString SystemTempFolder::path() const
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty()) {
        // Qt gives no path for a temporary folder that does not exist; the folder is still the one
        // TMPDIR (else /tmp) names, so that the cleaning creates it again.
        folder = qEnvironmentVariable("TMPDIR");
        if (folder.isEmpty())
            folder = QStringLiteral("/tmp");
        folder = QDir::cleanPath(QDir(folder).absolutePath());
    }
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder.size() > m_longestPath ? QString() : folder;
}

FileIdentities SystemTempFolder::filesInUse() const
{
    return filesHeldOpen();
}

FileIdentities filesHeldOpen(const QString &procRoot)
{
    FileIdentities held;
    const std::string root = QFile::encodeName(procRoot).toStdString();
    DIR *proc = ::opendir(root.c_str());
    if (!proc)
        return held;
    while (const dirent *entry = ::readdir(proc)) {
        const char *name = entry->d_name;
        if (!*name || std::strspn(name, "0123456789") != std::strlen(name))
            continue;
        const std::string process = root + '/' + name;
        addStat(held, process + "/cwd");
        addStat(held, process + "/exe");
        addMappedFiles(held, process + "/maps");
        const std::string fdFolder = process + "/fd";
        if (DIR *fds = ::opendir(fdFolder.c_str())) {
            while (const dirent *fd = ::readdir(fds)) {
                if (fd->d_name[0] != '.')
                    addStat(held, fdFolder + '/' + fd->d_name);
            }
            ::closedir(fds);
        }
    }
    ::closedir(proc);
    return held;
}

} // namespace velmora
