#pragma once
// Folders of files for FolderLens tests: files with a given modification time, links, and the
// raw path of a folder as the listing takes it.
#include "FileFixtures.h"

#include <QDateTime>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::folderlens::test {

inline QByteArray raw(const QString &path)
{
    return QFile::encodeName(path);
}

// A file of size bytes (holes, not data) last modified at the local time given.
inline void makeFile(const QString &path, qint64 size, const QDateTime &modified)
{
    const QByteArray name = raw(path);
    const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << name.constData();
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    const timespec times[] = {{modified.toSecsSinceEpoch(), 0}, {modified.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

inline void makeLink(const QString &target, const QString &path, const QDateTime &modified)
{
    const QByteArray name = raw(path);
    ASSERT_EQ(::symlink(raw(target).constData(), name.constData()), 0);
    const timespec times[] = {{modified.toSecsSinceEpoch(), 0}, {modified.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

inline QDateTime at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

} // namespace velmora::folderlens::test
