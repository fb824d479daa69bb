#pragma once
// Small file fixtures shared by the tests: fresh folders in the scratch area, whole-file reads and
// writes, and a limit on the size of written files that stops a write part way as a full disk would.
#include "ScratchEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <csignal>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora::test {

// An empty folder <scratch>/<area>/<name>; whatever an earlier run left there, permissions taken
// away included, is removed first.
inline QString freshFolder(const QString &area, const QString &name)
{
    QString path = scratchRoot() + u'/' + area + u'/' + name;
    if (QFileInfo::exists(path))
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwx"), path});
    QDir(path).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    return path;
}

// Root writes into read-only folders anyway: this drops the override from the calling thread's
// effective capabilities for the scope and restores them afterwards.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

    [[nodiscard]] bool effective() const { return ::geteuid() != 0 || m_dropped; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
};


inline void writeFile(const QString &path, const QByteArray &content = "données")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// The openers a program may find: none, an xdg-open that finds no program to hand over to (as
// Debian's does with no desktop and no file manager), or one that opens. The folder is emptied and
// the opener, if any, written into it; PATH is set to the folder alone while the object lives.
class OpenerOnPath
{
public:
    enum Kind { None, Failing, Opening };
    OpenerOnPath(const QString &folder, Kind kind) : m_previous(qgetenv("PATH"))
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        if (kind != None) {
            writeFile(folder + QStringLiteral("/xdg-open"),
                      kind == Failing
                          ? "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n"
                          : "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(folder + QStringLiteral("/xdg-open"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(folder));
    }
    ~OpenerOnPath() { qputenv("PATH", m_previous); }
    static const char *name(Kind kind)
    {
        return kind == None      ? "no opener on PATH"
               : kind == Failing ? "an xdg-open that finds nothing"
                                 : "an xdg-open that opens";
    }

private:
    QByteArray m_previous;
};

// Whether anything, a dangling link included, stands at the path.
inline bool pathExists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Limits the size of the files this process may write while it lives (root included).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace velmora::test
